#pragma once
// A screen that is a table: it makes its table view in the style it was given,
// is the table's data source and delegate, lays the table out below the
// navigation bar (and above the home indicator), loads the rows when the screen
// first appears and, unless told otherwise, clears the selection each time it
// appears again.

#include <memory>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace lv {

class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
 public:
  explicit TableViewController(TableViewStyle style = TableViewStyle::Plain);
  ~TableViewController() override;

  // Loads the view when it is not loaded yet.
  TableView* tableView();
  TableViewStyle tableViewStyle() const { return style_; }

  bool clearsSelectionOnViewWillAppear() const { return clearsSelection_; }
  void setClearsSelectionOnViewWillAppear(bool clears) { clearsSelection_ = clears; }

  bool isEditing() const { return editing_; }
  // Puts the table in editing mode or takes it out.
  virtual void setEditing(bool editing, bool animated);

  void loadView() override;
  void viewWillAppear(bool animated) override;
  void viewWillLayoutSubviews() override;

  // ---- TableViewDataSource: an empty table until a screen says otherwise ----
  int tableViewNumberOfRowsInSection(TableView& tableView, int section) override;
  std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

 private:
  // The table's frame: the view's bounds below the navigation bar and above the
  // bottom safe area where they cover it.
  void placeTable();

  TableViewStyle style_;
  std::shared_ptr<TableView> table_;
  bool clearsSelection_ = true;
  bool editing_ = false;
  bool loadedOnce_ = false;
};

}  // namespace lv
