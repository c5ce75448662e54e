/*
 * Builds the table in loadView with this controller as its data source and delegate, then refits
 * the table's frame in placeTable on every appear and layout pass. The first viewWillAppear loads
 * the rows; later ones may deselect the selected row. The destructor detaches the controller from
 * a table that something else may still hold.
 */
#include "platform/ui/TableViewController.h"

#include <algorithm>

#include "platform/runtime/Device.h"
#include "platform/ui/NavigationController.h"

namespace lv {

TableViewController::TableViewController(TableViewStyle style) : style_(style) {}

TableViewController::~TableViewController() {
  if (table_) {
    table_->setDataSource(nullptr);
    table_->setDelegate(nullptr);
  }
}

TableView* TableViewController::tableView() {
  // view() loads the view when needed, which runs loadView and creates table_.
  view();
  return table_.get();
}

void TableViewController::loadView() {
  ViewController::loadView();
  View& root = *view();
  table_ = TableView::create(root.bounds(), style_);
  table_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  table_->setDataSource(this);
  table_->setDelegate(this);
  root.setBackgroundColor(table_->backgroundColor());
  root.addSubview(table_);
}

void TableViewController::placeTable() {
  if (!table_) return;
  View& root = *view();
  const Rect b = root.bounds();
  double top = 0;
  NavigationController* nav = navigationController();
  if (nav && !nav->isNavigationBarHidden()) {
    NavigationBar* bar = nav->navigationBar();
    // The top is the bar's bottom edge in root coordinates: a bar ending at 88 gives top 88.
    if (root.isDescendantOfView(nav->viewIfLoaded())) top = bar->convertRectToView(bar->bounds(), &root).maxY();
  }
  double bottom = 0;
  if (root.window()) {
    // A screen that reaches the bottom of the screen keeps its rows above the home indicator.
    const Rect inWindow = root.convertRectToView(b, nullptr);
    const Rect screen = Device::current().screenBounds();
    // Half a point of slack lets fractional frames still count as reaching the bottom.
    if (inWindow.maxY() >= screen.maxY() - 0.5) bottom = Device::current().safeAreaInsets().bottom;
  }
  // Clamping top, and max(0.0, …) below, keep the frame height non-negative.
  top = std::clamp(top, 0.0, b.height());
  const Rect frame(0, top, b.width(), std::max(0.0, b.height() - top - bottom));
  // Set only when it changed, and without animation, so layout passes never animate the table into
  // place.
  if (frame != table_->frame()) View::performWithoutAnimation([&] { table_->setFrame(frame); });
}

void TableViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  placeTable();
  if (!loadedOnce_) {
    loadedOnce_ = true;
    table_->reloadData();
    // The first appearance skips deselection, since reloadData has just built the rows.
    return;
  }
  if (clearsSelection_)
    if (auto selected = table_->indexPathForSelectedRow()) table_->deselectRowAtIndexPath(*selected, animated);
}

void TableViewController::viewWillLayoutSubviews() {
  ViewController::viewWillLayoutSubviews();
  placeTable();
}

void TableViewController::setEditing(bool editing, bool animated) {
  editing_ = editing;
  tableView()->setEditing(editing, animated);
}

int TableViewController::tableViewNumberOfRowsInSection(TableView&, int) { return 0; }

std::shared_ptr<TableViewCell> TableViewController::tableViewCellForRowAtIndexPath(TableView&, IndexPath) {
  return nullptr;
}

}  // namespace lv
