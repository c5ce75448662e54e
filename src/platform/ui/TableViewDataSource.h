#pragma once
// What a table view asks of the model it shows: how many sections and rows, the
// cell of each row, the section titles, which rows may be edited and moved, and
// what to do when the user removes, adds or moves a row.
//
// Optional operations follow the convention written at TextFieldDelegate.
// Editing operations report a change the user made; the data source changes its
// model and calls reloadData so that the table shows the new rows.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/IndexPath.h"

namespace lv {

class TableView;
class TableViewCell;
enum class TableViewCellEditingStyle;

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;

  // One section when not implemented.
  virtual std::optional<int> numberOfSectionsInTableView(TableView& tableView) {
    (void)tableView;
    return std::nullopt;
  }
  virtual int tableViewNumberOfRowsInSection(TableView& tableView, int section) = 0;
  // Usually a cell from dequeueReusableCellWithIdentifier, else a new one. A
  // data source that gives nothing gets an empty cell in that row.
  virtual std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) = 0;
  // No header text when not implemented.
  virtual std::optional<std::string> tableViewTitleForHeaderInSection(TableView& tableView, int section) {
    (void)tableView;
    (void)section;
    return std::nullopt;
  }

  // ---- Editing ----
  // Every row may be edited when not implemented.
  virtual std::optional<bool> tableViewCanEditRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    (void)tableView;
    (void)indexPath;
    return std::nullopt;
  }
  // Rows show their move handle in editing mode only where this answers true.
  virtual std::optional<bool> tableViewCanMoveRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    (void)tableView;
    (void)indexPath;
    return std::nullopt;
  }
  // The user confirmed the removal of a row (delete style) or tapped its add
  // control (insert style).
  virtual void tableViewCommitEditingStyleForRowAtIndexPath(TableView& tableView, TableViewCellEditingStyle style,
                                                            IndexPath indexPath) {
    (void)tableView;
    (void)style;
    (void)indexPath;
  }
  // The user dragged the row at `from` to `to`: `to` is its place once the move
  // is done (within one section or into another).
  virtual void tableViewMoveRowAtIndexPathToIndexPath(TableView& tableView, IndexPath from, IndexPath to) {
    (void)tableView;
    (void)from;
    (void)to;
  }
};

}  // namespace lv
