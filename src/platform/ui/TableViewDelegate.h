#pragma once
// What a table view tells and asks the screen that shows it, besides its
// scrolling (TableViewDelegate is a ScrollViewDelegate): row and section
// heights, rows about to show, selection, and how rows look while editing.
//
// Optional operations follow the convention written at TextFieldDelegate.

#include <optional>
#include <string>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"

namespace lv {

class TableView;
class TableViewCell;
enum class TableViewCellEditingStyle;

class TableViewDelegate : public ScrollViewDelegate {
 public:
  // ---- Heights (the table's rowHeight, sectionHeaderHeight and
  // sectionFooterHeight when not implemented) ----
  virtual std::optional<double> tableViewHeightForRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    (void)tableView;
    (void)indexPath;
    return std::nullopt;
  }
  virtual std::optional<double> tableViewHeightForHeaderInSection(TableView& tableView, int section) {
    (void)tableView;
    (void)section;
    return std::nullopt;
  }
  virtual std::optional<double> tableViewHeightForFooterInSection(TableView& tableView, int section) {
    (void)tableView;
    (void)section;
    return std::nullopt;
  }

  // The cell is about to show in its row (after the table has set it up).
  virtual void tableViewWillDisplayCellForRowAtIndexPath(TableView& tableView, TableViewCell& cell,
                                                         IndexPath indexPath) {
    (void)tableView;
    (void)cell;
    (void)indexPath;
  }

  // ---- Selection ----
  // Whether a touch on the row highlights it (and may select it); yes when not
  // implemented.
  virtual std::optional<bool> tableViewShouldHighlightRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    (void)tableView;
    (void)indexPath;
    return std::nullopt;
  }
  // The user tapped the row, which is now the selected row.
  virtual void tableViewDidSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    (void)tableView;
    (void)indexPath;
  }
  // A tap on another row took the selection from this one.
  virtual void tableViewDidDeselectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    (void)tableView;
    (void)indexPath;
  }

  // ---- Editing ----
  // The control a row shows while editing; delete for editable rows when not
  // implemented.
  virtual std::optional<TableViewCellEditingStyle> tableViewEditingStyleForRowAtIndexPath(TableView& tableView,
                                                                                          IndexPath indexPath) {
    (void)tableView;
    (void)indexPath;
    return std::nullopt;
  }
  // Whether the row's content moves right while editing (yes when not
  // implemented). A row that shows an editing control always makes room for it.
  virtual std::optional<bool> tableViewShouldIndentWhileEditingRowAtIndexPath(TableView& tableView,
                                                                              IndexPath indexPath) {
    (void)tableView;
    (void)indexPath;
    return std::nullopt;
  }
  // The title of the button that confirms a removal ("Delete" when not implemented).
  virtual std::optional<std::string> tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(TableView& tableView,
                                                                                                IndexPath indexPath) {
    (void)tableView;
    (void)indexPath;
    return std::nullopt;
  }
  // Where a dragged row may go when the finger proposes `proposed`; the proposed
  // place when not implemented.
  virtual std::optional<IndexPath> tableViewTargetIndexPathForMoveFromRowAtIndexPathToProposedIndexPath(
      TableView& tableView, IndexPath from, IndexPath proposed) {
    (void)tableView;
    (void)from;
    (void)proposed;
    return std::nullopt;
  }
};

}  // namespace lv
