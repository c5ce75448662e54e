/*
 * Implements a scrolling grid that holds cells only for the items inside its bounds. prepareLayout
 * reads the section and item counts from the data source into counts_ and hands them to the flow
 * layout. placeCells asks the layout for the frames inside the bounds, keeps the cells in visible_
 * keyed by index path, asks the data source for any that are missing, and sends the rest to
 * per-identifier pools through recycle. The four update calls collect edits in batch_. The
 * outermost performBatchUpdates applies them once: it re-keys visible_ to the new index paths,
 * then places cells with animation. placing_ stops placeCells from re-entering itself through
 * setBounds.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <set>

#include "platform/ui/TapGestureRecognizer.h"

namespace lv {

CollectionView::CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame), layout_(std::move(layout)) {
  // With no layout given, a default flow layout is used, so layout_ is never null after
  // construction.
  if (!layout_) layout_ = std::make_shared<CollectionViewFlowLayout>();
  tap_ = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& g) {
    // Selection fires only once the tap has ended, not when it is first recognised.
    if (g.state() == GestureRecognizer::State::Ended) handleTap();
  });
  // A tap selects; the cell under the finger still sees its touches.
  tap_->setCancelsTouchesInView(false);
  addGestureRecognizer(tap_);
}

CollectionView::~CollectionView() = default;

void CollectionView::setDelegate(CollectionViewDelegateFlowLayout* delegate) {
  delegate_ = delegate;
  // The one pointer serves twice: delegate_ for grid callbacks, and the base class for scroll
  // callbacks.
  ScrollView::setDelegate(delegate);
}

void CollectionView::registerCellForReuseIdentifier(const std::string& identifier, CellFactory factory) {
  factories_[identifier] = std::move(factory);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& identifier, const IndexPath&) {
  // operator[] creates an empty pool for an unknown identifier, so the factory lookup below
  // decides unknown identifiers. Only pooled cells get prepareForReuse; fresh cells come straight
  // from the factory, and the index path is ignored.
  auto& pool = reusable_[identifier];
  if (!pool.empty()) {
    auto cell = std::move(pool.back());
    pool.pop_back();
    cell->prepareForReuse();
    return cell;
  }
  auto factory = factories_.find(identifier);
  if (factory == factories_.end()) return nullptr;
  auto cell = factory->second();
  // The identifier is stamped on the cell here so that recycle returns it to this pool later. A
  // factory that returns nullptr makes this call return nullptr.
  if (cell) cell->reuseIdentifier_ = identifier;
  return cell;
}

void CollectionView::recycle(std::shared_ptr<CollectionViewCell> cell) {
  // Undoes what the fades and slides may have left, so a pooled cell comes back opaque and
  // untransformed.
  cell->removeAllAnimations();
  cell->removeFromSuperview();
  cell->setAlpha(1);
  cell->setTransform({});
  reusable_[cell->reuseIdentifier_].push_back(std::move(cell));
}

int64_t CollectionView::numberOfItemsInSection(int64_t section) const {
  // A section outside the counts read at the last layout has zero items.
  if (section < 0 || section >= static_cast<int64_t>(counts_.size())) return 0;
  return counts_[static_cast<size_t>(section)];
}

void CollectionView::prepareLayout() {
  counts_.clear();
  if (dataSource_) {
    const int64_t sections = dataSource_->numberOfSectionsInCollectionView(*this);
    // A negative count from the data source is clamped to zero, so the layout never loops over a
    // negative range.
    for (int64_t s = 0; s < sections; ++s)
      counts_.push_back(std::max<int64_t>(0, dataSource_->collectionViewNumberOfItemsInSection(*this, s)));
  }
  CollectionViewFlowLayout::Input input;
  input.width = bounds().width();
  input.itemCounts = counts_;
  // Without a delegate the input functions stay empty, and the layout uses its own item size and
  // section inset.
  if (delegate_) {
    input.sizeForItem = [this](const IndexPath& p) {
      return delegate_->collectionViewLayoutSizeForItemAtIndexPath(*this, p).value_or(layout_->itemSize());
    };
    input.insetForSection = [this](int64_t s) {
      return delegate_->collectionViewLayoutInsetForSectionAtIndex(*this, s).value_or(layout_->sectionInset());
    };
  }
  layout_->prepare(input);
  layoutValid_ = true;
  setContentSize(layout_->collectionViewContentSize());
}

// Every cell in sight goes to the pools first, so placement asks the data source for each item
// afresh. Marking the layout invalid makes it re-read the counts.
void CollectionView::reloadData() {
  for (auto& [path, cell] : visible_) recycle(cell);
  visible_.clear();
  layoutValid_ = false;
  setNeedsLayout();
  layoutIfNeeded();
}

void CollectionView::setBounds(const Rect& b) {
  const Size old = bounds().size;
  ScrollView::setBounds(b);
  // Only the width feeds the layout, so scrolling (an origin change) and height changes reuse the
  // computed frames and just place cells.
  if (b.size.width != old.width) layoutValid_ = false;
  if (!placing_) placeCells(false);
}

void CollectionView::layoutSubviews() {
  ScrollView::layoutSubviews();
  placeCells(false);
}

void CollectionView::placeCells(bool animated) {
  // A bounds change made during placement reaches this method through setBounds and returns here
  // at once.
  if (placing_) return;
  placing_ = true;
  if (!layoutValid_) prepareLayout();
  const Rect shown = bounds();
  std::map<IndexPath, std::shared_ptr<CollectionViewCell>> keep;
  std::vector<std::pair<IndexPath, CollectionViewCell*>> appearing;
  // Each matching cell is taken out of visible_, so whatever is left there after the loop has
  // moved out of the bounds.
  for (const CollectionViewLayoutAttributes& a : layout_->layoutAttributesForElementsInRect(shown)) {
    auto it = visible_.find(a.indexPath);
    if (it != visible_.end()) {
      auto cell = it->second;
      visible_.erase(it);
      // Slides happen only for batch updates; otherwise a changed frame is set straight away.
      if (animated && cell->frame() != a.frame)
        View::animate(kUpdateAnimationDuration, [cell, f = a.frame] { cell->setFrame(f); });
      else if (cell->frame() != a.frame)
        cell->setFrame(a.frame);
      keep[a.indexPath] = std::move(cell);
      continue;
    }
    if (!dataSource_) continue;
    auto cell = dataSource_->collectionViewCellForItemAtIndexPath(*this, a.indexPath);
    // An item gets no cell without a data source, or when the data source returns null. It is
    // simply left empty.
    if (!cell) continue;
    cell->setFrame(a.frame);
    addSubview(cell);
    if (animated) {
      cell->setAlpha(0);
      View::animate(kUpdateAnimationDuration, [cell] { cell->setAlpha(1); });
    }
    appearing.emplace_back(a.indexPath, cell.get());
    keep[a.indexPath] = std::move(cell);
  }
  // These are the cells whose items left the bounds.
  for (auto& [path, cell] : visible_) recycle(cell);
  visible_ = std::move(keep);
  placing_ = false;
  // willDisplay runs only after visible_ holds the new cells and placing_ is cleared, so the
  // delegate sees a settled grid and may trigger placement itself.
  if (delegate_)
    for (auto& [path, cell] : appearing) delegate_->collectionViewWillDisplayCellForItemAtIndexPath(*this, *cell, path);
}

void CollectionView::deleteItemsAtIndexPaths(const std::vector<IndexPath>& paths) {
  if (batch_) {
    batch_->deleted.insert(batch_->deleted.end(), paths.begin(), paths.end());
    return;
  }
  // Outside a batch, the call wraps itself in a one-call batch. batch_ is then set, so the inner
  // call records the paths, and the outer performBatchUpdates applies them.
  performBatchUpdates([&] { deleteItemsAtIndexPaths(paths); });
}

void CollectionView::insertItemsAtIndexPaths(const std::vector<IndexPath>& paths) {
  if (batch_) {
    batch_->inserted.insert(batch_->inserted.end(), paths.begin(), paths.end());
    return;
  }
  performBatchUpdates([&] { insertItemsAtIndexPaths(paths); });
}

void CollectionView::reloadItemsAtIndexPaths(const std::vector<IndexPath>& paths) {
  if (batch_) {
    batch_->reloaded.insert(batch_->reloaded.end(), paths.begin(), paths.end());
    return;
  }
  performBatchUpdates([&] { reloadItemsAtIndexPaths(paths); });
}

void CollectionView::moveItemAtIndexPath(const IndexPath& from, const IndexPath& to) {
  if (batch_) {
    batch_->moved.emplace_back(from, to);
    return;
  }
  performBatchUpdates([&] { moveItemAtIndexPath(from, to); });
}

void CollectionView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion) {
  // A nested call only runs its updates into the open batch; the outermost call applies
  // everything. batch_ is cleared before the layout is rebuilt, so update calls made later start a
  // new batch.
  const bool outer = !batch_;
  if (outer) batch_.emplace();
  if (updates) updates();
  if (!outer) return;
  Batch b = std::move(*batch_);
  batch_.reset();

  const std::vector<int64_t> oldCounts = counts_;
  layoutValid_ = false;
  prepareLayout();

  // Where each old item goes, section by section: deleted and reloaded items
  // leave, moved ones land at their destinations, inserted ones take their
  // places, and the rest keep their order in the slots left over.
  bool consistent = oldCounts.size() == counts_.size();
  // Maps each old index path that survives to its new one. Deleted and reloaded items are left out
  // of this map.
  std::map<IndexPath, IndexPath> newPlace;
  for (size_t s = 0; consistent && s < counts_.size(); ++s) {
    const auto sec = static_cast<int64_t>(s);
    std::set<int64_t> gone, taken;
    for (const IndexPath& p : b.deleted)
      if (p.section == sec) gone.insert(p.row);
    for (const auto& [from, to] : b.moved) {
      if (from.section == sec) gone.insert(from.row);
      if (to.section == sec) taken.insert(to.row);
    }
    for (const IndexPath& p : b.inserted)
      if (p.section == sec) taken.insert(p.row);
    const int64_t oldCount = oldCounts[s];
    const int64_t newCount = counts_[s];
    int64_t stayed = 0;
    // Reloaded rows are not in gone, so they count as staying and keep their slot.
    for (int64_t i = 0; i < oldCount; ++i) stayed += gone.count(i) ? 0 : 1;
    bool inRange = true;
    for (int64_t g : gone) inRange = inRange && g >= 0 && g < oldCount;
    for (int64_t t : taken) inRange = inRange && t >= 0 && t < newCount;
    // A worked case: old count 5, rows 1 and 3 deleted, row 0 inserted. Then 3 stay and 1 is
    // taken, so the data source must now report 4. Any other count, or a row out of range, sends
    // the batch to a full reload.
    if (!inRange || stayed + static_cast<int64_t>(taken.size()) != newCount) {
      consistent = false;
      break;
    }
    // Surviving rows fill the free new slots in order. For the case above, old row 0 goes to 1,
    // row 2 to 2 and row 4 to 3, with slot 0 left for the insertion.
    int64_t slot = 0;
    for (int64_t i = 0; i < oldCount; ++i) {
      if (gone.count(i)) continue;
      while (taken.count(slot)) ++slot;
      newPlace[{sec, i}] = {sec, slot++};
    }
  }
  // Move sources were put in gone, so the loop above gave them no slot; they get their destination
  // here.
  for (const auto& [from, to] : b.moved) newPlace[from] = to;
  for (const IndexPath& p : b.reloaded) newPlace.erase(p);
  for (const IndexPath& p : b.deleted) newPlace.erase(p);

  if (!consistent) {
    // The data source disagrees with the batch: show what it says now.
    reloadData();
    // Called at once with false. The reload has already shown the data source's current state.
    if (completion) completion(false);
    return;
  }

  std::map<IndexPath, std::shared_ptr<CollectionViewCell>> moved;
  // Re-keys the visible cells under their new index paths. Any cell with no new place fades out.
  for (auto& [path, cell] : visible_) {
    auto to = newPlace.find(path);
    if (to == newPlace.end()) {
      // A deleted or reloaded item's cell fades out, then goes back to the pool.
      std::shared_ptr<CollectionViewCell> leaving = cell;
      View::animate(
          kUpdateAnimationDuration, [leaving] { leaving->setAlpha(0); },
          [this, leaving](bool) {
            // Only a cell still in this view when the fade ends is pooled.
            if (leaving->superview() == this) recycle(leaving);
          });
      continue;
    }
    moved[to->second] = std::move(cell);
  }
  visible_ = std::move(moved);
  // Kept cells slide to their new frames, and inserted or reloaded items fade in with new cells.
  // Cells that now fall outside the bounds are recycled at once, without a fade.
  placeCells(true);
  // An empty animation of the same duration runs the completion after the update animations, and
  // passes on that animation's finished flag.
  if (completion)
    View::animate(
        kUpdateAnimationDuration, [] {}, std::move(completion));
}

CollectionViewCell* CollectionView::cellForItemAtIndexPath(const IndexPath& path) const {
  auto it = visible_.find(path);
  // Only items in sight have cells; any other path gives nullptr.
  return it == visible_.end() ? nullptr : it->second.get();
}

std::vector<CollectionViewCell*> CollectionView::visibleCells() const {
  std::vector<CollectionViewCell*> cells;
  for (const auto& [path, cell] : visible_) cells.push_back(cell.get());
  return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
  std::vector<IndexPath> paths;
  for (const auto& [path, cell] : visible_) paths.push_back(path);
  return paths;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point) const {
  for (const CollectionViewLayoutAttributes& a : layout_->layoutAttributesForElementsInRect({point.x, point.y, 1, 1}))
    if (a.frame.contains(point)) return a.indexPath;
  return std::nullopt;
}

std::vector<IndexPath> CollectionView::indexPathsForElementsInRect(const Rect& rect) const {
  std::vector<IndexPath> paths;
  for (const CollectionViewLayoutAttributes& a : layout_->layoutAttributesForElementsInRect(rect))
    paths.push_back(a.indexPath);
  return paths;
}

void CollectionView::handleTap() {
  if (!delegate_) return;
  // placeCells treats bounds() as layout coordinates, so a point in this view can be matched
  // against the layout frames directly.
  const Point p = tap_->locationInView(this);
  if (auto path = indexPathForItemAtPoint(p)) delegate_->collectionViewDidSelectItemAtIndexPath(*this, *path);
}

}  // namespace lv
