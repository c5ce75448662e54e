/*
 * Edits the stored tool order through a working copy of two lists, active and then disabled, read
 * once in viewDidLoad; every table callback reads section and row straight from it. The table
 * stays in editing mode so move handles always show. isEditingOn_, flipped by the Edit button,
 * decides whether rows also get remove or add controls. Each change, whether a commit or a drag,
 * edits the working copy and then calls save, which reloads the table and writes both lists back
 * at once.
 */
#include "settings/ToolOrderViewController.h"

#include <algorithm>

#include "base/InitialSetupHelper.h"
#include "platform/core/Translate.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"

namespace lv {

namespace {
// These untranslated texts are the section keys; they are translated only when shown as headers.
constexpr const char* kActiveTools = N_("Active Tools");
constexpr const char* kDisabledTools = N_("Disabled Tools");
}  // namespace

ToolOrderViewController::ToolOrderViewController() : TableViewController(TableViewStyle::Grouped) {}

ToolOrderViewController::~ToolOrderViewController() { toolOrders_.clear(); }

void ToolOrderViewController::viewDidLoad() {
  TableViewController::viewDidLoad();
  setTitle(_("Tool Order"));
  const ToolOrder stored = InitialSetupHelper::getToolOrder();
  // Section 0 is the active list and section 1 the disabled one. moveToEnd, the editing styles and
  // save all rely on that order.
  toolOrders_ = {{kActiveTools, stored.activeTools}, {kDisabledTools, stored.disabledTools}};
  // Rows show their move handles for the screen's whole life.
  setEditing(true, false);
  setClearsSelectionOnViewWillAppear(false);
  std::weak_ptr<ViewController> weak = weak_from_this();
  // This is a weak capture, so the bar button does not keep the screen alive.
  editButton_ = BarButtonItem::withTitle(_("Edit"), BarButtonItemStyle::Done, [weak](BarButtonItem&) {
    if (auto self = std::static_pointer_cast<ToolOrderViewController>(weak.lock())) self->onClickEdit();
  });
  navigationItem().setRightBarButtonItem(editButton_);
}

void ToolOrderViewController::onClickEdit() {
  isEditingOn_ = !isEditingOn_;
  // The reload makes the table ask for every row's editing style again, so the controls appear or
  // vanish at once.
  tableView()->reloadData();
  editButton_->setTitle(isEditingOn_ ? _("Done") : _("Edit"));
}

// ---- Table ----

std::optional<int> ToolOrderViewController::numberOfSectionsInTableView(TableView&) {
  return static_cast<int>(toolOrders_.size());
}

int ToolOrderViewController::tableViewNumberOfRowsInSection(TableView&, int section) {
  return static_cast<int>(toolOrders_.at(static_cast<std::size_t>(section)).toolNames.size());
}

std::optional<double> ToolOrderViewController::tableViewHeightForHeaderInSection(TableView&, int) {
  return kHeaderHeight;
}

std::optional<std::string> ToolOrderViewController::tableViewTitleForHeaderInSection(TableView&, int section) {
  return _(toolOrders_.at(static_cast<std::size_t>(section)).key);
}

std::shared_ptr<TableViewCell> ToolOrderViewController::tableViewCellForRowAtIndexPath(TableView& table,
                                                                                       IndexPath indexPath) {
  std::shared_ptr<TableViewCell> cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) cell = TableViewCell::create(TableViewCellStyle::Default, kCellIdentifier);
  const auto& names = toolOrders_.at(static_cast<std::size_t>(indexPath.section)).toolNames;
  cell->textLabel()->setText(_(names.at(static_cast<std::size_t>(indexPath.row))));
  return cell;
}

std::optional<bool> ToolOrderViewController::tableViewCanEditRowAtIndexPath(TableView&, IndexPath) { return true; }

// Rows keep their place instead of shifting right to make room for the editing control.
std::optional<bool> ToolOrderViewController::tableViewShouldIndentWhileEditingRowAtIndexPath(TableView&, IndexPath) {
  return false;
}

std::optional<bool> ToolOrderViewController::tableViewCanMoveRowAtIndexPath(TableView&, IndexPath) { return true; }

std::optional<TableViewCellEditingStyle> ToolOrderViewController::tableViewEditingStyleForRowAtIndexPath(
    TableView&, IndexPath indexPath) {
  // With editing off, rows show only their move handles.
  if (!isEditingOn_) return TableViewCellEditingStyle::None;
  return indexPath.section == 0 ? TableViewCellEditingStyle::Delete : TableViewCellEditingStyle::Insert;
}

void ToolOrderViewController::tableViewCommitEditingStyleForRowAtIndexPath(TableView&, TableViewCellEditingStyle style,
                                                                           IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  // A commit acts only when style and section agree; any other pair changes nothing.
  if (style == TableViewCellEditingStyle::Delete && indexPath.section == 0)
    moveToEnd(0, row, 1);
  else if (style == TableViewCellEditingStyle::Insert && indexPath.section == 1)
    moveToEnd(1, row, 0);
}

void ToolOrderViewController::moveToEnd(std::size_t from, std::size_t row, std::size_t to) {
  std::vector<std::string>& source = toolOrders_.at(from).toolNames;
  // A row past the end of its list is ignored, and nothing is stored.
  if (row >= source.size()) return;
  const std::string name = source[row];
  // std::erase removes every entry equal to the name. A name listed twice in the source therefore
  // leaves entirely and is appended only once.
  std::erase(source, name);
  toolOrders_.at(to).toolNames.push_back(name);
  save();
}

void ToolOrderViewController::tableViewMoveRowAtIndexPathToIndexPath(TableView&, IndexPath from, IndexPath to) {
  std::vector<std::string>& source = toolOrders_.at(static_cast<std::size_t>(from.section)).toolNames;
  if (static_cast<std::size_t>(from.row) >= source.size()) return;
  const std::string name = source[static_cast<std::size_t>(from.row)];
  std::erase(source, name);
  // Read after the removal, so that a move inside one list sees it.
  std::vector<std::string>& target = toolOrders_.at(static_cast<std::size_t>(to.section)).toolNames;
  // The destination row is clamped to the list. With 3 names left, a row of 7 appends at position
  // 3, and a negative row inserts at 0.
  const auto at = std::min(static_cast<std::size_t>(std::max<int64_t>(0, to.row)), target.size());
  target.insert(target.begin() + static_cast<std::ptrdiff_t>(at), name);
  save();
}

void ToolOrderViewController::save() {
  tableView()->reloadData();
  // The working copy is stored with the active list first and the disabled list second.
  InitialSetupHelper::setToolOrder({toolOrders_.at(0).toolNames, toolOrders_.at(1).toolNames});
}

}  // namespace lv
