#pragma once
// The tool order screen: the editor's tools in two sections, "Active Tools" in
// tool bar order and "Disabled Tools". Rows always show their move handles, so
// a tool can be dragged to another place or into the other section at any time;
// "Edit" adds a remove control to each active tool (it goes to the end of the
// disabled ones) and an add control to each disabled tool (it goes to the end of
// the active ones). Every change is stored at once ("TOOLORDERS"); the editor
// builds its tool bar from it at its next opening.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableViewController.h"

namespace lv {

class BarButtonItem;

class ToolOrderViewController : public TableViewController {
 public:
  static constexpr double kHeaderHeight = 30;
  static constexpr const char* kCellIdentifier = "ToolOrderIdentifier";

  // One section: its header, which is also the key of its list in the stored
  // order, and the tool names it holds.
  struct ToolList {
    std::string key;
    std::vector<std::string> toolNames;
    bool operator==(const ToolList&) const = default;
  };

  ToolOrderViewController();
  ~ToolOrderViewController() override;

  // The working copy of the stored order: active tools, then disabled tools.
  const std::vector<ToolList>& toolOrders() const { return toolOrders_; }
  // While on, active rows show remove controls and disabled rows add controls.
  bool isEditingOn() const { return isEditingOn_; }
  void onClickEdit();

  void viewDidLoad() override;

  // ---- Table ----
  std::optional<int> numberOfSectionsInTableView(TableView& tableView) override;
  int tableViewNumberOfRowsInSection(TableView& tableView, int section) override;
  std::optional<double> tableViewHeightForHeaderInSection(TableView& tableView, int section) override;
  std::optional<std::string> tableViewTitleForHeaderInSection(TableView& tableView, int section) override;
  std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
  std::optional<bool> tableViewCanEditRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
  std::optional<bool> tableViewShouldIndentWhileEditingRowAtIndexPath(TableView& tableView,
                                                                      IndexPath indexPath) override;
  std::optional<bool> tableViewCanMoveRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
  std::optional<TableViewCellEditingStyle> tableViewEditingStyleForRowAtIndexPath(TableView& tableView,
                                                                                  IndexPath indexPath) override;
  void tableViewCommitEditingStyleForRowAtIndexPath(TableView& tableView, TableViewCellEditingStyle style,
                                                    IndexPath indexPath) override;
  void tableViewMoveRowAtIndexPathToIndexPath(TableView& tableView, IndexPath from, IndexPath to) override;

 private:
  // Takes the tool at `row` of list `from` and appends it to list `to`.
  void moveToEnd(std::size_t from, std::size_t row, std::size_t to);
  // Reloads the table and stores the working copy under "TOOLORDERS".
  void save();

  std::vector<ToolList> toolOrders_;
  bool isEditingOn_ = false;
  std::shared_ptr<BarButtonItem> editButton_;
};

}  // namespace lv
