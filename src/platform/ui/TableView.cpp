/*
 * Implements a scrolling list of sections and rows on top of ScrollView. loadSections asks the
 * data source and the delegate for counts, titles and heights. computeGeometry stacks headers,
 * rows and footers into row frames, following order_, which reorders the rows while one is
 * dragged. updateVisibleRows keeps cells only for the rows that meet the bounds, takes new ones
 * from the data source and returns the others to a reuse pool by identifier. reloadData rebuilds
 * everything, relayout re-measures while keeping cells, and nothing loads until the first layout
 * or window attachment sets loaded_. Cell callbacks drive highlighting, selection, delete
 * confirmations and row dragging. The dragging state lives in reorder_, along with an autoscroll
 * timer on the main run loop.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "platform/core/Translate.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewLook.h"
#include "platform/ui/Touch.h"

namespace lv {

namespace {

constexpr double kShiftDuration = 0.2;   // rows making room for a dragged row, and its drop
constexpr double kGroupedHeaderGap = 6;  // between a grouped header's title and the rows
constexpr double kAutoscrollInterval = 1.0 / 60.0;

const AnimationOptions kInteractive{AnimationCurve::EaseInOut, true};

// Only ASCII a–z are raised; every other byte, including multi-byte UTF-8, is left unchanged.
std::string upperCased(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

// Grouped tables default to 38-point headers and 12-point footers. Plain tables default to
// 28-point headers and no footers.
TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame),
      style_(style),
      sectionHeaderHeight_(style == TableViewStyle::Grouped ? 38 : 28),
      sectionFooterHeight_(style == TableViewStyle::Grouped ? 12 : 0) {
  setBackgroundColor(style == TableViewStyle::Grouped ? TableViewLook::groupedBackground()
                                                      : TableViewLook::plainBackground());
  setClipsToBounds(true);
  setShowsHorizontalScrollIndicator(false);
}

TableView::~TableView() {
  // A pending autoscroll tick is cancelled along with the table.
  if (reorder_ && reorder_->autoscrollTimer) RunLoop::main().cancel(reorder_->autoscrollTimer);
}

// This needs the table to be owned by a shared_ptr.
std::shared_ptr<TableView> TableView::self() { return std::static_pointer_cast<TableView>(shared_from_this()); }

void TableView::setDelegate(TableViewDelegate* delegate) {
  delegate_ = delegate;
  // The same object is given to the scroll view, so scroll and zoom callbacks reach it as well.
  ScrollView::setDelegate(delegate);
}

void TableView::setRowHeight(double height) {
  rowHeight_ = height;
  // A row height change only re-measures rows. Header and footer heights are fixed in
  // loadSections, so the two setters below need a full reload.
  if (loaded_) relayout(false);
}

void TableView::setSectionHeaderHeight(double height) {
  sectionHeaderHeight_ = height;
  if (loaded_) reloadData();
}

void TableView::setSectionFooterHeight(double height) {
  sectionFooterHeight_ = height;
  if (loaded_) reloadData();
}

// ---- Data ----

void TableView::reloadData() {
  auto keep = self();
  // The counter lets reorderEnded see whether the data source reloaded during its move callback.
  ++reloads_;
  // A drag in progress is dropped without telling the data source.
  if (reorder_) {
    if (reorder_->autoscrollTimer) RunLoop::main().cancel(reorder_->autoscrollTimer);
    reorder_->cell->setLifted(false);
    reorder_.reset();
  }
  hideDeleteConfirmation(false);
  if (auto pressed = pressed_.lock()) pressed->setHighlighted(false);
  pressed_.reset();
  selected_.reset();
  // Shown cells go back to the reuse pool, not away.
  for (auto& [indexPath, cell] : visible_) enqueue(cell);
  visible_.clear();
  for (Section& section : sections_)
    if (section.header) section.header->removeFromSuperview();

  loaded_ = true;
  loadSections();
  // The rows return to their natural order, with no move shown.
  setShownOrder(std::nullopt);
  computeGeometry();
  updateVisibleRows();
}

void TableView::loadSections() {
  sections_.clear();
  if (!dataSource_) return;
  measuredWidth_ = bounds().width();
  // A data source that gives no count gets one section, and a negative count gives none.
  const int count = std::max(0, dataSource_->numberOfSectionsInTableView(*this).value_or(1));
  sections_.resize(static_cast<std::size_t>(count));
  for (int s = 0; s < count; ++s) {
    Section& section = sections_[static_cast<std::size_t>(s)];
    section.title = dataSource_->tableViewTitleForHeaderInSection(*this, s);
    // A delegate height of zero or more wins. Otherwise the default header height applies only to
    // a titled section or a grouped table. So a plain table's untitled section gets a 0-point
    // header.
    const bool gap = section.title.has_value() || style_ == TableViewStyle::Grouped;
    std::optional<double> header = delegate_ ? delegate_->tableViewHeightForHeaderInSection(*this, s) : std::nullopt;
    section.headerHeight = header && *header >= 0 ? *header : (gap ? sectionHeaderHeight_ : 0);
    std::optional<double> footer = delegate_ ? delegate_->tableViewHeightForFooterInSection(*this, s) : std::nullopt;
    section.footerHeight = footer && *footer >= 0 ? *footer : sectionFooterHeight_;
    const int rows = std::max(0, dataSource_->tableViewNumberOfRowsInSection(*this, s));
    // Rows start at the minimum height until measureRows sets each one.
    section.rowHeights.assign(static_cast<std::size_t>(rows), TableViewCell::kMinimumHeight);
    if (section.title) section.header = makeHeader(*section.title);
    measureRows(section, s);
  }
}

void TableView::measureRows(Section& section, int s) {
  for (std::size_t r = 0; r < section.rowHeights.size(); ++r)
    section.rowHeights[r] = rowHeightFor({s, static_cast<int>(r)});
}

// The height comes from the delegate's answer if it is zero or more, then from rowHeight_ if it is
// zero or more. A negative rowHeight_ selects automatic measuring.
double TableView::rowHeightFor(IndexPath indexPath) {
  if (delegate_)
    if (std::optional<double> h = delegate_->tableViewHeightForRowAtIndexPath(*this, indexPath); h && *h >= 0)
      return *h;
  if (rowHeight_ >= 0) return rowHeight_;
  // Automatic: the cell measures its content at the table's width.
  std::shared_ptr<TableViewCell> cell = cellFromDataSource(indexPath);
  View::performWithoutAnimation([&] { cell->setFrame(Rect(0, 0, bounds().width(), TableViewCell::kMinimumHeight)); });
  configureCell(*cell, indexPath);
  const double height = cell->heightThatFits(bounds().width());
  enqueue(cell);
  return height;
}

std::shared_ptr<TableViewCell> TableView::cellFromDataSource(IndexPath indexPath) {
  std::shared_ptr<TableViewCell> cell =
      dataSource_ ? dataSource_->tableViewCellForRowAtIndexPath(*this, indexPath) : nullptr;
  if (!cell) cell = TableViewCell::create(TableViewCellStyle::Default, "");
  cell->setTableView(self());
  return cell;
}

// The pool hands back the most recently enqueued cell, reset by prepareForReuse. An unknown or
// empty identifier gives nullptr.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
  auto it = reusePool_.find(identifier);
  if (it == reusePool_.end() || it->second.empty()) return nullptr;
  std::shared_ptr<TableViewCell> cell = std::move(it->second.back());
  it->second.pop_back();
  cell->prepareForReuse();
  return cell;
}

void TableView::enqueue(std::shared_ptr<TableViewCell> cell) {
  if (!cell) return;
  cell->removeFromSuperview();
  auto& pool = reusePool_[cell->reuseIdentifier()];
  // A cell already in its pool is not added a second time.
  if (std::find(pool.begin(), pool.end(), cell) == pool.end()) pool.push_back(std::move(cell));
}

std::shared_ptr<View> TableView::makeHeader(const std::string& title) const {
  auto header = View::create(Rect());
  header->setUserInteractionEnabled(false);
  header->setAccessibilityLabel(title);
  auto label = Label::create(Rect());
  // Grouped titles are upper-cased in small secondary text on the table background. Plain titles
  // are bold on a header band.
  if (style_ == TableViewStyle::Grouped) {
    label->setText(upperCased(title));
    label->setFont(Font::systemFont(13));
    label->setTextColor(TableViewLook::secondaryText());
  } else {
    header->setBackgroundColor(TableViewLook::plainHeaderBackground());
    label->setText(title);
    label->setFont(Font::boldSystemFont(17));
  }
  header->addSubview(label);
  return header;
}

int TableView::numberOfRowsInSection(int section) const {
  // Sections out of range count as empty.
  if (section < 0 || section >= numberOfSections()) return 0;
  return static_cast<int>(sections_[static_cast<std::size_t>(section)].rowHeights.size());
}

// ---- Rows and their state ----

TableViewCellEditingStyle TableView::editingStyleFor(IndexPath indexPath) {
  // Rows are editable unless the data source says no. Without a data source no row is editable.
  // The delegate may then replace the default Delete style.
  const bool editable =
      dataSource_ ? dataSource_->tableViewCanEditRowAtIndexPath(*this, indexPath).value_or(true) : false;
  if (!editable) return TableViewCellEditingStyle::None;
  if (delegate_)
    if (auto style = delegate_->tableViewEditingStyleForRowAtIndexPath(*this, indexPath)) return *style;
  return TableViewCellEditingStyle::Delete;
}

bool TableView::canMove(IndexPath indexPath) {
  return dataSource_ && dataSource_->tableViewCanMoveRowAtIndexPath(*this, indexPath).value_or(false);
}

void TableView::configureCell(TableViewCell& cell, IndexPath indexPath) {
  // Outside editing mode every cell shows no editing control and no reorder handle.
  const TableViewCellEditingStyle style = editing_ ? editingStyleFor(indexPath) : TableViewCellEditingStyle::None;
  const bool movable = editing_ && canMove(indexPath);
  bool indent = cell.shouldIndentWhileEditing();
  if (editing_ && delegate_)
    indent = delegate_->tableViewShouldIndentWhileEditingRowAtIndexPath(*this, indexPath).value_or(indent);
  cell.setEditingState(editing_, style, movable, indent);
  const int rows = numberOfRowsInSection(static_cast<int>(indexPath.section));
  // In grouped tables the last row of each section shows no separator. With 3 rows, rows 0 and 1
  // show one and row 2 does not.
  cell.setShowsSeparator(style_ == TableViewStyle::Plain || indexPath.row + 1 < rows);
  cell.setStyleBackground(style_ == TableViewStyle::Grouped ? TableViewLook::groupedCellBackground() : Color::clear());
  cell.setSelected(selected_ == indexPath);
  cell.updateAccessibilityLabels();
}

// ---- Geometry ----

std::vector<std::vector<IndexPath>> TableView::orderWithout(IndexPath left) const {
  // This returns every row in natural order except `left`. {-1, -1} matches no row, so it leaves
  // all rows in.
  std::vector<std::vector<IndexPath>> order(sections_.size());
  for (std::size_t s = 0; s < sections_.size(); ++s)
    for (std::size_t r = 0; r < sections_[s].rowHeights.size(); ++r) {
      const IndexPath p{static_cast<int>(s), static_cast<int>(r)};
      if (p != left) order[s].push_back(p);
    }
  return order;
}

void TableView::setShownOrder(std::optional<std::pair<IndexPath, IndexPath>> move) {
  // A move takes the dragged row out and inserts it at the target's index, pinned to the list
  // size. For example, moving (0,1) to (0,3) among rows 0–3 gives [0,2,3] and then [0,2,3,1].
  order_ = orderWithout(move ? move->first : IndexPath{-1, -1});
  if (!move) return;
  const IndexPath to = move->second;
  auto& list = order_[static_cast<std::size_t>(to.section)];
  list.insert(list.begin() + std::clamp<std::ptrdiff_t>(to.row, 0, static_cast<std::ptrdiff_t>(list.size())),
              move->first);
}

void TableView::computeGeometry() {
  const double width = bounds().width();
  rowFrames_.clear();
  sectionTops_.assign(sections_.size(), 0);
  sectionBottoms_.assign(sections_.size(), 0);
  double y = 0;
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    const Section& section = sections_[s];
    sectionTops_[s] = y;
    y += section.headerHeight;
    // Frames are keyed by each row's data index path but stacked in shown order. A dragged-over
    // row therefore keeps its key while its place changes.
    for (const IndexPath& p : order_[s]) {
      // The height is looked up in the row's own section, since a row dragged across sections
      // stays listed in another section's order.
      const double h = sections_[static_cast<std::size_t>(p.section)].rowHeights[static_cast<std::size_t>(p.row)];
      rowFrames_[p] = Rect(0, y, width, h);
      y += h;
    }
    sectionBottoms_[s] = y;
    y += section.footerHeight;
  }
  // While placing_ is set, setBounds skips its row update if setContentSize clamps the offset. The
  // callers update the rows themselves afterwards.
  placing_ = true;
  setContentSize({width, y});
  placing_ = false;
}

Rect TableView::rectForRowAtIndexPath(IndexPath indexPath) const {
  auto it = rowFrames_.find(indexPath);
  return it == rowFrames_.end() ? Rect() : it->second;
}

Rect TableView::rectForHeaderInSection(int section) const {
  if (section < 0 || section >= numberOfSections()) return Rect();
  return Rect(0, sectionTops_[static_cast<std::size_t>(section)], bounds().width(),
              sections_[static_cast<std::size_t>(section)].headerHeight);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) const {
  for (const auto& [indexPath, frame] : rowFrames_)
    if (frame.contains(point)) return indexPath;
  return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
  for (const auto& [indexPath, shown] : visible_)
    if (shown.get() == &cell) return indexPath;
  return std::nullopt;
}

TableViewCell* TableView::cellForRowAtIndexPath(IndexPath indexPath) const {
  auto it = visible_.find(indexPath);
  return it == visible_.end() ? nullptr : it->second.get();
}

std::vector<TableViewCell*> TableView::visibleCells() const {
  std::vector<TableViewCell*> cells;
  for (const auto& [indexPath, cell] : visible_) cells.push_back(cell.get());
  return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
  std::vector<IndexPath> rows;
  for (const auto& [indexPath, cell] : visible_) rows.push_back(indexPath);
  return rows;
}

View* TableView::headerViewForSection(int section) const {
  if (section < 0 || section >= numberOfSections()) return nullptr;
  return sections_[static_cast<std::size_t>(section)].header.get();
}

void TableView::scrollToRowAtIndexPath(IndexPath indexPath, TableViewScrollPosition position, bool animated) {
  const Rect row = rectForRowAtIndexPath(indexPath);
  // A row with no frame, returned as an empty Rect, leaves the offset as it is.
  if (row.isEmpty()) return;
  const Rect b = bounds();
  double y = b.y();
  // For a row at y 500 with height 44 in bounds 400 high, Top gives 500, Middle gives 522 - 200 =
  // 322 and Bottom gives 544 - 400 = 144. None scrolls only when the row sticks out, and
  // setContentOffset clamps each result.
  switch (position) {
    case TableViewScrollPosition::Top:
      y = row.y();
      break;
    case TableViewScrollPosition::Middle:
      y = row.midY() - b.height() / 2;
      break;
    case TableViewScrollPosition::Bottom:
      y = row.maxY() - b.height();
      break;
    case TableViewScrollPosition::None:
      if (row.y() < b.y())
        y = row.y();
      else if (row.maxY() > b.maxY())
        y = row.maxY() - b.height();
      break;
  }
  setContentOffset({b.x(), y}, animated);
}

// ---- Placing rows ----

void TableView::updateVisibleRows() {
  if (!loaded_) return;
  auto keep = self();
  const Rect shown = bounds();
  std::set<IndexPath> wanted;
  for (const auto& [indexPath, frame] : rowFrames_)
    if (frame.maxY() > shown.y() && frame.y() < shown.maxY()) wanted.insert(indexPath);

  const TableViewCell* dragged = reorder_ ? reorder_->cell.get() : nullptr;
  for (auto it = visible_.begin(); it != visible_.end();) {
    // The dragged cell is kept even when its row has scrolled out of view.
    if (wanted.count(it->first) || it->second.get() == dragged) {
      ++it;
      continue;
    }
    enqueue(it->second);
    it = visible_.erase(it);
  }
  for (const IndexPath& indexPath : wanted) {
    if (visible_.count(indexPath)) continue;
    std::shared_ptr<TableViewCell> cell = cellFromDataSource(indexPath);
    configureCell(*cell, indexPath);
    const Rect frame = rowFrames_[indexPath];
    // The frame is set without animation so a new cell does not animate in from an empty frame
    // inside an enclosing animation block.
    View::performWithoutAnimation([&] { cell->setFrame(frame); });
    cell->applyLayout();
    // New cells go to the back, below headers and the dragged row.
    insertSubviewAtIndex(cell, 0);
    visible_[indexPath] = cell;
    if (delegate_) delegate_->tableViewWillDisplayCellForRowAtIndexPath(*this, *cell, indexPath);
  }
  placeHeaders();
  if (dragged) bringSubviewToFront(dragged);
}

void TableView::placeHeaders() {
  const Rect shown = bounds();
  const double margin = TableViewLook::minimumContentMargin();
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    Section& section = sections_[s];
    if (!section.header) continue;
    double y = sectionTops_[s];
    if (style_ == TableViewStyle::Plain && shown.y() > y) {
      // A plain header stays at the top while its section scrolls under it.
      y = std::min(shown.y(), sectionBottoms_[s] - section.headerHeight);
      y = std::max(y, sectionTops_[s]);
    }
    View::performWithoutAnimation([&] {
      section.header->setFrame(Rect(0, y, shown.width(), section.headerHeight));
      // The header's first subview is expected to be the label makeHeader added.
      if (auto* label = dynamic_cast<Label*>(section.header->subviews().front().get())) {
        const double width = std::max(0.0, shown.width() - 2 * margin);
        const double h = label->sizeThatFits(width).height;
        // A grouped label's bottom sits 6 points above the rows, while a plain one is centred. For
        // a 38-point grouped header and a 16-point label, the top is 38 - 6 - 16 = 16.
        const double top = style_ == TableViewStyle::Grouped ? section.headerHeight - kGroupedHeaderGap - h
                                                             : (section.headerHeight - h) / 2;
        label->setFrame(Rect(margin, std::round(top), width, h));
      }
    });
    if (section.header->superview() != this) addSubview(section.header);
    // Plain headers lie over the cells that scroll beneath them.
    if (style_ == TableViewStyle::Plain) bringSubviewToFront(section.header.get());
  }
}

void TableView::relayout(bool animated) {
  if (!loaded_) return;
  auto keep = self();
  // Recording the width lets boundsSizeDidChange tell when the rows need measuring again.
  measuredWidth_ = bounds().width();
  for (std::size_t s = 0; s < sections_.size(); ++s) measureRows(sections_[s], static_cast<int>(s));
  computeGeometry();
  auto apply = [this] {
    for (auto& [indexPath, cell] : visible_) {
      configureCell(*cell, indexPath);
      // The dragged cell keeps the frame that follows the finger.
      if (!reorder_ || cell != reorder_->cell) cell->setFrame(rowFrames_[indexPath]);
      cell->applyLayout();
    }
  };
  if (animated)
    View::animate(TableViewCell::kAnimationDuration, 0, kInteractive, apply);
  else
    View::performWithoutAnimation(apply);
  updateVisibleRows();
}

void TableView::layoutSubviews() {
  // The first layout loads the data if nothing has yet.
  if (!loaded_) reloadData();
}

void TableView::didMoveToWindow() {
  if (!loaded_ && window()) reloadData();
}

void TableView::boundsSizeDidChange(Size oldSize) {
  ScrollView::boundsSizeDidChange(oldSize);
  if (!loaded_) return;
  // Automatic heights depend on the width, so a width change ends any drag as cancelled and
  // re-measures. A height-only change just refreshes which rows are shown.
  if (bounds().width() != measuredWidth_) {
    if (reorder_) reorderEnded(*reorder_->cell, true);
    relayout(false);
  } else {
    updateVisibleRows();
  }
}

void TableView::setBounds(const Rect& bounds) {
  ScrollView::setBounds(bounds);
  // Offset changes made by computeGeometry are skipped here, since its callers update the rows.
  if (!loaded_ || placing_) return;
  updateVisibleRows();
  // While dragging, scrolling moves the lifted row so it stays under the finger.
  if (reorder_) updateDraggedRow();
}

// ---- Selection ----

void TableView::selectRowAtIndexPath(std::optional<IndexPath> indexPath, bool animated,
                                     TableViewScrollPosition position) {
  // Selecting in code updates the cells but calls no delegate.
  if (selected_)
    if (TableViewCell* old = cellForRowAtIndexPath(*selected_)) old->setSelected(false, animated);
  selected_ = indexPath;
  if (!indexPath) return;
  if (TableViewCell* cell = cellForRowAtIndexPath(*indexPath)) cell->setSelected(true, animated);
  if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath indexPath, bool animated) {
  if (selected_ != indexPath) return;
  selected_.reset();
  if (TableViewCell* cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(false, animated);
}

void TableView::cellTouchesBegan(TableViewCell& cell, const Touch&) {
  if (reorder_) return;
  // While a delete confirmation is open, the first touch on a row only closes it.
  if (confirming_.lock()) {
    // The first touch anywhere else only closes the confirmation.
    hideDeleteConfirmation(true);
    return;
  }
  if (!allowsSelection_ || (editing_ && !allowsSelectionDuringEditing_)) return;
  const std::optional<IndexPath> indexPath = indexPathForCell(cell);
  if (!indexPath) return;
  if (delegate_ && !delegate_->tableViewShouldHighlightRowAtIndexPath(*this, *indexPath).value_or(true)) return;
  // The pressed cell is held weakly, and it becomes a selection only if the touch ends on the same
  // cell.
  pressed_ = std::static_pointer_cast<TableViewCell>(cell.shared_from_this());
  cell.setHighlighted(true);
}

void TableView::cellTouchesMoved(TableViewCell& cell, const Touch& touch) {
  if (pressed_.lock().get() != &cell) return;
  // A finger still inside the cell keeps the highlight.
  if (cell.bounds().contains(touch.locationInView(&cell))) return;
  // A finger that slides off the row does not tap it.
  cell.setHighlighted(false);
  pressed_.reset();
}

void TableView::cellTouchesEnded(TableViewCell& cell, const Touch&) {
  if (pressed_.lock().get() != &cell) return;
  // The reference keeps the table alive through the delegate calls below.
  auto keep = self();
  pressed_.reset();
  cell.setHighlighted(false);
  const std::optional<IndexPath> indexPath = indexPathForCell(cell);
  if (!indexPath) return;
  const std::optional<IndexPath> old = selected_;
  // The old row is deselected before the new one is marked. The delegate hears the deselect first.
  // Tapping the selected row again reports only a select.
  if (old && *old != *indexPath)
    if (TableViewCell* oldCell = cellForRowAtIndexPath(*old)) oldCell->setSelected(false);
  selected_ = indexPath;
  cell.setSelected(true);
  if (!delegate_) return;
  if (old && *old != *indexPath) delegate_->tableViewDidDeselectRowAtIndexPath(*this, *old);
  delegate_->tableViewDidSelectRowAtIndexPath(*this, *indexPath);
}

void TableView::cellTouchesCancelled(TableViewCell& cell) {
  if (pressed_.lock().get() != &cell) return;
  pressed_.reset();
  cell.setHighlighted(false);
}

void TableView::touchesBegan(const TouchSet& touches, const TouchEvent& event) {
  // A touch on the table outside any cell also only closes an open confirmation.
  if (confirming_.lock()) {
    hideDeleteConfirmation(true);
    return;
  }
  ScrollView::touchesBegan(touches, event);
}

// ---- Editing ----

void TableView::setEditing(bool editing, bool animated) {
  if (editing == editing_) return;
  // Switching modes cancels a drag and closes any confirmation before the cells are reconfigured.
  if (reorder_) reorderEnded(*reorder_->cell, true);
  hideDeleteConfirmation(false);
  editing_ = editing;
  relayout(animated);
}

std::optional<IndexPath> TableView::indexPathForDeleteConfirmation() const {
  auto cell = confirming_.lock();
  return cell ? indexPathForCell(*cell) : std::nullopt;
}

void TableView::hideDeleteConfirmation(bool animated) {
  if (auto cell = confirming_.lock()) cell->hideDeleteConfirmation(animated);
  confirming_.reset();
}

void TableView::editingControlTapped(TableViewCell& cell) {
  if (reorder_) return;
  auto keep = self();
  // Tapping an editing control while a confirmation is open only closes that confirmation.
  if (confirming_.lock()) {
    hideDeleteConfirmation(true);
    return;
  }
  const std::optional<IndexPath> indexPath = indexPathForCell(cell);
  if (!indexPath) return;
  if (cell.editingStyle() == TableViewCellEditingStyle::Delete) {
    // The delegate may replace the translated default title.
    std::string title = _("Delete");
    if (delegate_)
      title = delegate_->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(*this, *indexPath).value_or(title);
    cell.showDeleteConfirmation(title, true);
    confirming_ = std::static_pointer_cast<TableViewCell>(cell.shared_from_this());
  } else if (cell.editingStyle() == TableViewCellEditingStyle::Insert && dataSource_) {
    dataSource_->tableViewCommitEditingStyleForRowAtIndexPath(*this, TableViewCellEditingStyle::Insert, *indexPath);
  }
}

void TableView::deleteConfirmationTapped(TableViewCell& cell) {
  auto keep = self();
  const std::optional<IndexPath> indexPath = indexPathForCell(cell);
  // The confirmation is closed before the commit, so the data source may reload or delete rows
  // freely.
  hideDeleteConfirmation(false);
  if (indexPath && dataSource_)
    dataSource_->tableViewCommitEditingStyleForRowAtIndexPath(*this, TableViewCellEditingStyle::Delete, *indexPath);
}

// ---- Moving rows ----

void TableView::reorderBegan(TableViewCell& cell, const Touch& touch) {
  // Only one drag runs at a time, and only in editing mode.
  if (reorder_ || !editing_) return;
  const std::optional<IndexPath> indexPath = indexPathForCell(cell);
  if (!indexPath) return;
  hideDeleteConfirmation(true);
  if (auto pressed = pressed_.lock()) pressed->setHighlighted(false);
  pressed_.reset();
  Reorder r;
  r.from = r.to = *indexPath;
  r.cell = std::static_pointer_cast<TableViewCell>(cell.shared_from_this());
  r.windowPoint = touch.windowLocation();
  // The grab offset keeps the cell from jumping under the finger. A finger at y 230 on a cell
  // whose top is at 200 gives 30.
  r.grabOffset = convertPointFromView(r.windowPoint, nullptr).y - cell.frame().y();
  reorder_ = std::move(r);
  cell.setLifted(true);
  bringSubviewToFront(&cell);
}

void TableView::reorderMoved(TableViewCell& cell, const Touch& touch) {
  if (!reorder_ || reorder_->cell.get() != &cell) return;
  reorder_->windowPoint = touch.windowLocation();
  updateDraggedRow();
  scheduleAutoscroll();
}

// This walks the gaps between the rows that remain, section by section, and picks the gap whose y
// is nearest to the dragged row's top. For example, with no header and 44-point rows, the gaps are
// at 0, 44 and 88, so a top of 50 gives row index 1. On a tie the earlier gap wins.
IndexPath TableView::proposedDestination(double top) const {
  const std::vector<std::vector<IndexPath>> rest = orderWithout(reorder_->from);
  IndexPath best = reorder_->from;
  double bestDistance = std::numeric_limits<double>::infinity();
  double y = 0;
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    y += sections_[s].headerHeight;
    for (std::size_t j = 0; j <= rest[s].size(); ++j) {
      if (std::abs(y - top) < bestDistance) {
        bestDistance = std::abs(y - top);
        best = {static_cast<int>(s), static_cast<int>(j)};
      }
      if (j == rest[s].size()) break;
      const IndexPath p = rest[s][j];
      y += sections_[static_cast<std::size_t>(p.section)].rowHeights[static_cast<std::size_t>(p.row)];
    }
    y += sections_[s].footerHeight;
  }
  return best;
}

void TableView::updateDraggedRow() {
  auto keep = self();
  TableViewCell& cell = *reorder_->cell;
  const Point finger = convertPointFromView(reorder_->windowPoint, nullptr);
  const double h = cell.bounds().height();
  // The dragged row stays inside the content: with content 1000 high and a 44-point row, its top
  // stays between 0 and 956.
  const double top = std::clamp(finger.y - reorder_->grabOffset, 0.0, std::max(0.0, contentSize().height - h));
  View::performWithoutAnimation([&] { cell.setFrame(Rect(0, top, bounds().width(), h)); });

  IndexPath proposed = proposedDestination(top);
  if (delegate_) {
    const IndexPath target =
        delegate_->tableViewTargetIndexPathForMoveFromRowAtIndexPathToProposedIndexPath(*this, reorder_->from, proposed)
            .value_or(proposed);
    // Only a place that exists once the row is lifted out.
    const std::vector<std::vector<IndexPath>> rest = orderWithout(reorder_->from);
    // The delegate's target is accepted only if it exists once the dragged row is lifted out. The
    // slot just after the last row is allowed.
    if (target.section >= 0 && target.section < numberOfSections() && target.row >= 0 &&
        target.row <= static_cast<int>(rest[static_cast<std::size_t>(target.section)].size()))
      proposed = target;
  }
  // reorder_ is checked again after the delegate call, since reloadData clears it. An unchanged
  // destination needs no shifting.
  if (!reorder_ || proposed == reorder_->to) return;
  reorder_->to = proposed;
  setShownOrder(std::pair{reorder_->from, proposed});
  computeGeometry();
  const TableViewCell* dragged = reorder_->cell.get();
  // Only the other rows slide into their new places; the dragged row stays under the finger.
  View::animate(kShiftDuration, 0, kInteractive, [this, dragged] {
    for (auto& [indexPath, shown] : visible_)
      if (shown.get() != dragged) shown->setFrame(rowFrames_[indexPath]);
  });
  updateVisibleRows();
}

void TableView::reorderEnded(TableViewCell& cell, bool cancelled) {
  if (!reorder_ || reorder_->cell.get() != &cell) return;
  auto keep = self();
  // The drag state is cleared before the data source is called, so any reentrant call sees no drag
  // in progress.
  Reorder r = std::move(*reorder_);
  reorder_.reset();
  if (r.autoscrollTimer) RunLoop::main().cancel(r.autoscrollTimer);
  // A cancelled drag drops the row back where it started, and no move is reported.
  const IndexPath to = cancelled ? r.from : r.to;
  const Rect dropped = r.cell->frame();
  r.cell->setLifted(false);

  if (to != r.from && dataSource_) {
    const unsigned before = reloads_;
    dataSource_->tableViewMoveRowAtIndexPathToIndexPath(*this, r.from, to);
    // The data source has the rows in their new order: show them so.
    if (reloads_ == before) reloadData();
    // The row slides from where the finger left it into its place.
    if (TableViewCell* moved = cellForRowAtIndexPath(to)) {
      const Rect place = moved->frame();
      // After the reload the cell at the destination is freshly placed. It is moved to where the
      // finger left the dragged row and then slides into its place.
      View::performWithoutAnimation([&] { moved->setFrame(dropped); });
      View::animate(kShiftDuration, 0, kInteractive, [moved, place] { moved->setFrame(place); });
    }
    return;
  }
  // Without a move the natural order returns and the shifted rows slide back.
  setShownOrder(std::nullopt);
  computeGeometry();
  View::animate(kShiftDuration, 0, kInteractive, [this] {
    for (auto& [indexPath, shown] : visible_) shown->setFrame(rowFrames_[indexPath]);
  });
  updateVisibleRows();
}

void TableView::scheduleAutoscroll() {
  if (!reorder_ || reorder_->autoscrollTimer) return;
  const Point finger = convertPointFromView(reorder_->windowPoint, nullptr);
  const Rect b = bounds();
  // Autoscroll starts only within the zone of an edge, and only if there is room to scroll that
  // way.
  const bool nearTop = finger.y - b.y() < kAutoscrollZone && b.y() > 0;
  const bool nearBottom = b.maxY() - finger.y < kAutoscrollZone && b.y() < maximumContentOffset().y;
  if (!nearTop && !nearBottom) return;
  // The timer fires once and holds the table only as a weak_ptr. Each tick calls
  // scheduleAutoscroll again, which arms the next tick while the finger stays near an edge.
  reorder_->autoscrollTimer = RunLoop::main().after(kAutoscrollInterval, std::weak_ptr<TableView>(self()),
                                                    [](TableView& t) { t.autoscrollTick(); });
}

void TableView::autoscrollTick() {
  if (!reorder_) return;
  // The timer id is cleared first so that scheduleAutoscroll can arm the next tick.
  reorder_->autoscrollTimer = 0;
  const Point finger = convertPointFromView(reorder_->windowPoint, nullptr);
  const Rect b = bounds();
  const double fromTop = std::max(0.0, finger.y - b.y());
  const double fromBottom = std::max(0.0, b.maxY() - finger.y);
  double step = 0;
  // Speed grows linearly toward the edge: a finger at the edge scrolls at full kAutoscrollSpeed,
  // and one halfway into the zone at half of it. Each tick moves by that speed times 1/60.
  if (fromTop < kAutoscrollZone)
    step = -kAutoscrollSpeed * (1 - fromTop / kAutoscrollZone);
  else if (fromBottom < kAutoscrollZone)
    step = kAutoscrollSpeed * (1 - fromBottom / kAutoscrollZone);
  step *= kAutoscrollInterval;
  // setContentOffset clamps the new offset, and setBounds then moves the dragged row with the
  // content.
  if (step != 0) setContentOffset({b.x(), b.y() + step});
  scheduleAutoscroll();
}

bool TableView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
  if (&recognizer == &panGestureRecognizer()) {
    // A dragged row keeps the finger; scrolling closes a confirmation.
    if (reorder_) return false;
    hideDeleteConfirmation(true);
  }
  return ScrollView::gestureRecognizerShouldBegin(recognizer);
}

}  // namespace lv
