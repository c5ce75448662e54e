#pragma once
// A scrolling list of rows in sections, each section with an optional header
// title: the grouped style (rows on raised panels, small grey headers, as a
// settings screen) or the plain style (rows on the page, headers on a band that
// stays at the top while its section scrolls under it).
//
// The data source gives the counts and the cells; the delegate the heights and
// what selection and editing do. Row heights come from the delegate, else from
// rowHeight, else (automatic, the default) from each cell's content, so a title
// that wraps makes its row taller. Only the rows in view have cells in the view
// tree; cells that leave it wait for reuse by identifier.
//
// A tap on a row highlights it while the finger is down and selects it when the
// finger lifts inside (one selected row at a time); the delegate hears
// tableViewDidSelectRowAtIndexPath. In editing mode rows show their editing
// controls and move handles: a tap on a remove control shows the confirming
// button ("Delete"), a tap on that or on an add control commits the change to the
// data source, and dragging a move handle moves the row within its section or into
// another one, scrolling the table when the finger nears its top or bottom edge.
//
//   auto table = TableView::create(frame, TableViewStyle::Grouped);
//   table->setDataSource(this);
//   table->setDelegate(this);
//   table->reloadData();

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/RunLoop.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace lv {

class Touch;

enum class TableViewStyle { Plain = 0, Grouped = 1 };
enum class TableViewScrollPosition { None = 0, Top = 1, Middle = 2, Bottom = 3 };

class TableView : public ScrollView {
 public:
  // A height that the rows (or sections) take from their content.
  static constexpr double kAutomaticDimension = -1;
  // How close to the top or bottom edge a dragged row makes the table scroll,
  // and the fastest it scrolls then (points per second).
  static constexpr double kAutoscrollZone = 44;
  static constexpr double kAutoscrollSpeed = 600;

  TableView(const Rect& frame, TableViewStyle style);
  ~TableView() override;

  static std::shared_ptr<TableView> create(const Rect& frame, TableViewStyle style = TableViewStyle::Plain) {
    return std::make_shared<TableView>(frame, style);
  }
  std::string kindName() const override { return "TableView"; }
  TableViewStyle style() const { return style_; }

  // Not owned; the owner clears them before going away.
  TableViewDataSource* dataSource() const { return dataSource_; }
  void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
  TableViewDelegate* delegate() const { return delegate_; }
  void setDelegate(TableViewDelegate* delegate);

  // ---- Sizes ----
  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double height);
  // Of sections with a header title (grouped: also the gap above a section
  // without one), and of the gap under each section.
  double sectionHeaderHeight() const { return sectionHeaderHeight_; }
  void setSectionHeaderHeight(double height);
  double sectionFooterHeight() const { return sectionFooterHeight_; }
  void setSectionFooterHeight(double height);

  // ---- Data ----
  // Asks the data source and the delegate for everything again; ends a drag, a
  // removal being confirmed and the selection.
  void reloadData();
  // A cell that left the screen with that identifier, made ready for reuse, or
  // nullptr when none waits.
  std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
  int numberOfSections() const { return static_cast<int>(sections_.size()); }
  int numberOfRowsInSection(int section) const;

  // ---- Geometry (the table's content coordinates) ----
  Rect rectForRowAtIndexPath(IndexPath indexPath) const;
  Rect rectForHeaderInSection(int section) const;
  std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;
  std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
  // The cell of a row in view, else nullptr.
  TableViewCell* cellForRowAtIndexPath(IndexPath indexPath) const;
  std::vector<TableViewCell*> visibleCells() const;
  std::vector<IndexPath> indexPathsForVisibleRows() const;
  // The header of a section with a title (nullptr for one without).
  View* headerViewForSection(int section) const;
  void scrollToRowAtIndexPath(IndexPath indexPath, TableViewScrollPosition position, bool animated);

  // ---- Selection ----
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
  // Off by default, as on the platform.
  bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
  void setAllowsSelectionDuringEditing(bool allows) { allowsSelectionDuringEditing_ = allows; }
  std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
  // Selects in code (the delegate hears nothing); nothing deselects.
  void selectRowAtIndexPath(std::optional<IndexPath> indexPath, bool animated, TableViewScrollPosition position);
  void deselectRowAtIndexPath(IndexPath indexPath, bool animated);

  // ---- Editing ----
  bool isEditing() const { return editing_; }
  void setEditing(bool editing, bool animated = false);
  // A row is being dragged by its move handle.
  bool isReordering() const { return reorder_.has_value(); }
  // The row whose removal waits for its "Delete" button, if any.
  std::optional<IndexPath> indexPathForDeleteConfirmation() const;

  // ---- Called by the rows and their controls ----
  void cellTouchesBegan(TableViewCell& cell, const Touch& touch);
  void cellTouchesMoved(TableViewCell& cell, const Touch& touch);
  void cellTouchesEnded(TableViewCell& cell, const Touch& touch);
  void cellTouchesCancelled(TableViewCell& cell);
  void editingControlTapped(TableViewCell& cell);
  void deleteConfirmationTapped(TableViewCell& cell);
  void reorderBegan(TableViewCell& cell, const Touch& touch);
  void reorderMoved(TableViewCell& cell, const Touch& touch);
  void reorderEnded(TableViewCell& cell, bool cancelled);

  // ---- View ----
  void setBounds(const Rect& bounds) override;
  bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;
  // A touch on the table outside its rows closes a removal being confirmed.
  void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;

 protected:
  void layoutSubviews() override;
  void boundsSizeDidChange(Size oldSize) override;
  void didMoveToWindow() override;

 private:
  struct Section {
    std::optional<std::string> title;
    double headerHeight = 0;
    double footerHeight = 0;
    // By data-source row.
    std::vector<double> rowHeights;
    std::shared_ptr<View> header;
  };
  struct Reorder {
    IndexPath from;
    IndexPath to;
    std::shared_ptr<TableViewCell> cell;
    double grabOffset = 0;  // finger y minus the row's top, when lifted
    Point windowPoint;      // where the finger is, in window coordinates
    RunLoop::TimerId autoscrollTimer = 0;
  };

  // ---- Building ----
  void loadSections();
  void measureRows(Section& section, int s);
  std::shared_ptr<TableView> self();
  double rowHeightFor(IndexPath indexPath);
  std::shared_ptr<TableViewCell> cellFromDataSource(IndexPath indexPath);
  std::shared_ptr<View> makeHeader(const std::string& title) const;
  void configureCell(TableViewCell& cell, IndexPath indexPath);
  TableViewCellEditingStyle editingStyleFor(IndexPath indexPath);
  bool canMove(IndexPath indexPath);
  void enqueue(std::shared_ptr<TableViewCell> cell);

  // ---- Placing ----
  // Row frames and section tops from the heights and the shown order.
  void computeGeometry();
  // Cells for the rows in view, reused cells for those out of it, headers placed.
  void updateVisibleRows();
  void placeHeaders();
  // Heights measured again (editing or the width changed) and every row placed.
  void relayout(bool animated);

  // ---- Editing and moving ----
  void hideDeleteConfirmation(bool animated);
  // The place a dragged row with its top at `top` would drop into.
  IndexPath proposedDestination(double top) const;
  // The shown order with the dragged row moved to `to`.
  void setShownOrder(std::optional<std::pair<IndexPath, IndexPath>> move);
  void updateDraggedRow();
  void scheduleAutoscroll();
  void autoscrollTick();

  TableViewStyle style_;
  TableViewDataSource* dataSource_ = nullptr;
  TableViewDelegate* delegate_ = nullptr;
  double rowHeight_ = kAutomaticDimension;
  double sectionHeaderHeight_;
  double sectionFooterHeight_;

  bool loaded_ = false;
  std::vector<Section> sections_;
  // Which data-source row shows at each place of each section: the rows in
  // order, except while a row is dragged.
  std::vector<std::vector<IndexPath>> order_;
  // The rows in data-source order with the dragged row left out.
  std::vector<std::vector<IndexPath>> orderWithout(IndexPath left) const;
  std::vector<double> sectionTops_;
  std::vector<double> sectionBottoms_;  // under the last row
  std::map<IndexPath, Rect> rowFrames_;

  std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusePool_;

  bool allowsSelection_ = true;
  bool allowsSelectionDuringEditing_ = false;
  std::optional<IndexPath> selected_;
  // The row a finger went down on, while it may still become a tap.
  std::weak_ptr<TableViewCell> pressed_;

  bool editing_ = false;
  std::weak_ptr<TableViewCell> confirming_;
  std::optional<Reorder> reorder_;
  // Moves up on every reload, so a reload inside a data-source call is seen.
  unsigned reloads_ = 0;
  double measuredWidth_ = -1;
  // Set while the table moves its own bounds (content size changes), so that
  // the rows are not placed twice.
  bool placing_ = false;
};

}  // namespace lv
