/*
 * Tests TableView with a ListModel that acts as both data source and delegate. The model hands out
 * reused "Row" cells, answers the editing and move questions, and applies each delete, insert or
 * move to its rows before calling reloadData. It logs every change and selection. The fixture
 * places the table 64 points down a 375-wide window and provides helpers to find cells, their
 * centres and move handles, and to drag frame by frame. The tests cover layout, margins,
 * self-sizing rows, cell reuse, sticky headers, selection, editing controls and reordering,
 * including auto-scroll near the edge.
 */
#include "platform/ui/TableView.h"

#include <sstream>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/controls/ControlsFixture.h"

namespace lv::test {
namespace {

// Sections of named rows that the user may edit and reorder; every change goes
// into the model and a reload, as a screen's data source does.
class ListModel : public TableViewDataSource, public TableViewDelegate {
 public:
  // Header titles; sections past the end of this list get no header.
  std::vector<std::string> titles;
  // One list of row names per section; its size is the section count.
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> log;
  // Counts cells created rather than dequeued, for the reuse test.
  int cellsMade = 0;
  bool movable = true;
  // Rows of section 0 are removed, rows of other sections added (to section 0).
  bool insertInLaterSections = false;

  std::optional<int> numberOfSectionsInTableView(TableView&) override { return static_cast<int>(rows.size()); }
  int tableViewNumberOfRowsInSection(TableView&, int s) override { return static_cast<int>(rows[s].size()); }
  std::optional<std::string> tableViewTitleForHeaderInSection(TableView&, int s) override {
    if (s >= static_cast<int>(titles.size())) return std::nullopt;
    return titles[s];
  }
  std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, IndexPath p) override {
    // A free cell with the "Row" identifier is dequeued first. Only when none is free is a new
    // cell made, set to unlimited lines so long titles wrap.
    auto cell = table.dequeueReusableCellWithIdentifier("Row");
    if (!cell) {
      ++cellsMade;
      cell = TableViewCell::create(TableViewCellStyle::Default, "Row");
      cell->textLabel()->setNumberOfLines(0);
    }
    cell->textLabel()->setText(rows[p.section][p.row]);
    return cell;
  }
  std::optional<bool> tableViewCanMoveRowAtIndexPath(TableView&, IndexPath) override { return movable; }
  std::optional<TableViewCellEditingStyle> tableViewEditingStyleForRowAtIndexPath(TableView&, IndexPath p) override {
    if (insertInLaterSections && p.section > 0) return TableViewCellEditingStyle::Insert;
    return TableViewCellEditingStyle::Delete;
  }
  void tableViewCommitEditingStyleForRowAtIndexPath(TableView& table, TableViewCellEditingStyle style,
                                                    IndexPath p) override {
    // The name is copied before the erase because it is still logged and, for inserts, re-added
    // afterwards.
    const std::string name = rows[p.section][p.row];
    log.push_back((style == TableViewCellEditingStyle::Delete ? "delete " : "insert ") + name);
    rows[p.section].erase(rows[p.section].begin() + p.row);
    // An insert moves the row to the end of section 0 rather than creating a new name, so the
    // total row count stays the same.
    if (style == TableViewCellEditingStyle::Insert) rows[0].push_back(name);
    table.reloadData();
  }
  void tableViewMoveRowAtIndexPathToIndexPath(TableView& table, IndexPath from, IndexPath to) override {
    const std::string name = rows[from.section][from.row];
    std::ostringstream os;
    os << "move " << name << " " << from << " " << to;
    log.push_back(os.str());
    // to.row counts positions after the row has been removed. For example, moving (0, 3) to (0, 0)
    // in Row 0..4 gives Row 3, Row 0, Row 1, Row 2, Row 4.
    rows[from.section].erase(rows[from.section].begin() + from.row);
    rows[to.section].insert(rows[to.section].begin() + to.row, name);
    table.reloadData();
  }
  void tableViewDidSelectRowAtIndexPath(TableView&, IndexPath p) override {
    log.push_back("select " + rows[p.section][p.row]);
  }
};

// For example, names(3, "Other ") gives Other 0, Other 1, Other 2.
std::vector<std::string> names(int count, const char* prefix = "Row ") {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

// The line under a row: its one hairline-high subview.
const View* separatorOf(const TableViewCell& cell) {
  // Returns null when no subview is under one point high.
  for (const auto& sub : cell.subviews())
    if (sub->frame().height() < 1) return sub.get();
  return nullptr;
}

class TableViewTest : public ControlsTest {
 protected:
  // The default frame starts 64 points down and runs 603 points to y 667. reloadData comes after
  // the data source and delegate are wired, so the first layout uses the model.
  void show(TableViewStyle style, Rect frame = {0, 64, 375, 603}) {
    root = View::create(window().bounds());
    window().setRootView(root);
    table = TableView::create(frame, style);
    table->setDataSource(&model);
    table->setDelegate(&model);
    root->addSubview(table);
    table->reloadData();
  }
  TableViewCell* cell(int section, int row) { return table->cellForRowAtIndexPath({section, row}); }
  // Both helpers dereference cellForRowAtIndexPath, which returns null for rows out of view, so
  // they only work on rows that currently have a cell.
  Point centerOf(int section, int row) { return centerInWindow(*cell(section, row)); }
  // Where the move handle of a row is, in the window.
  Point handleOf(int section, int row) { return centerInWindow(*cell(section, row)->reorderControl()); }
  // Moves in equal steps with a 1/60-second wait before each step and one before lifting, so the
  // table sees a drag spread over frames rather than a jump.
  void dragSlowly(Point from, Point to, int steps = 20) {
    window().touchDown(0, from);
    for (int i = 1; i <= steps; ++i) {
      wait(1.0 / 60);
      window().touchMove(0, from + (to - from) * (static_cast<double>(i) / steps));
    }
    wait(1.0 / 60);
    window().touchUp(0);
  }

  ListModel model;
  std::shared_ptr<View> root;
  std::shared_ptr<TableView> table;
};

TEST_F(TableViewTest, GroupedSectionsStackHeadersRowsAndGaps) {
  model.titles = {"First", "Second"};
  model.rows = {names(2), names(3, "Other ")};
  show(TableViewStyle::Grouped);
  table->setSectionHeaderHeight(30);
  // Header 30, two rows of 44, gap 12, header 30, three rows.
  EXPECT_EQ(table->rectForHeaderInSection(0), Rect(0, 0, 375, 30));
  // Row 1 starts after the 30-point header and one 44-point row: 30 + 44 = 74.
  EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), Rect(0, 74, 375, 44));
  // Section 0 ends at 30 + 2 x 44 = 118, and a 12-point gap brings the next header to 130.
  EXPECT_EQ(table->rectForHeaderInSection(1), Rect(0, 130, 375, 30));
  // Section 1's rows start at 160, so row 2 is at 160 + 2 x 44 = 248.
  EXPECT_EQ(table->rectForRowAtIndexPath({1, 2}), Rect(0, 248, 375, 44));
  // 248 + 44 = 292, and a final 12-point gap brings the content to 304.
  EXPECT_EQ(table->contentSize().height, 304);
  EXPECT_EQ(cell(1, 2)->accessibilityLabel(), "Other 2");
  EXPECT_EQ(table->headerViewForSection(1)->accessibilityLabel(), "Second");
  // No line under the last row of a grouped section.
  EXPECT_FALSE(separatorOf(*cell(0, 0))->isHidden());
  EXPECT_TRUE(separatorOf(*cell(0, 1))->isHidden());
}

TEST_F(TableViewTest, MarginsInsetsAndIndentationPlaceTheContent) {
  model.rows = {{"Pen"}};
  show(TableViewStyle::Plain);
  TableViewCell& c = *cell(0, 0);
  // By default the line starts where the title does.
  EXPECT_EQ(c.textLabel()->frame().x(), 16);
  EXPECT_EQ(separatorOf(c)->frame().x(), 16);
  c.setSeparatorInset({0, 0, 0, 0});
  // With a zero inset the hairline spans the full width and sits at the row's bottom: 44 - 0.5 =
  // 43.5.
  EXPECT_EQ(separatorOf(c)->frame(), Rect(0, 43.5, 375, 0.5));
  // Margins below the platform's minimum keep the minimum; wider ones move the title.
  c.setLayoutMargins({});
  EXPECT_EQ(c.textLabel()->frame().x(), 16);
  c.setLayoutMargins({0, 40, 0, 40});
  EXPECT_EQ(c.textLabel()->frame().x(), 40);
  // Both 40-point margins come off the 375 width, leaving 295.
  EXPECT_EQ(c.textLabel()->frame().width(), 375 - 80);

  // While editing, a row without an editing control moves right only when it indents.
  struct Case {
    bool indent;
    double contentX;
  };
  class NoControls : public ListModel {
   public:
    bool indent = true;
    std::optional<TableViewCellEditingStyle> tableViewEditingStyleForRowAtIndexPath(TableView&, IndexPath) override {
      return TableViewCellEditingStyle::None;
    }
    std::optional<bool> tableViewShouldIndentWhileEditingRowAtIndexPath(TableView&, IndexPath) override {
      return indent;
    }
  };
  // In the indent case the content shifts by kEditingIndent; otherwise it does not shift. Each
  // pass swaps in a local model and turns editing off and then on around a reload. It points the
  // table back at model before noControls is destroyed at the end of the pass.
  for (const Case& k : {Case{true, TableViewCell::kEditingIndent}, Case{false, 0}}) {
    NoControls noControls;
    noControls.rows = {{"Pen"}};
    noControls.indent = k.indent;
    table->setDataSource(&noControls);
    table->setDelegate(&noControls);
    table->setEditing(false);
    table->reloadData();
    table->setEditing(true);
    EXPECT_EQ(cell(0, 0)->editingControl(), nullptr);
    EXPECT_EQ(cell(0, 0)->contentView()->frame().x(), k.contentX) << k.indent;
    table->setDataSource(&model);
    table->setDelegate(&model);
  }
}

TEST_F(TableViewTest, LongTitlesMakeTallerRowsAndNarrowTablesTallerStill) {
  model.rows = {{"Short", "A title long enough to need a second line on a phone held upright, and a third"}};
  show(TableViewStyle::Plain);
  const double oneLine = table->rectForRowAtIndexPath({0, 0}).height();
  const double wrapped = table->rectForRowAtIndexPath({0, 1}).height();
  // A one-line title gets exactly the minimum height, and the three-line title gets more than 15
  // points extra.
  EXPECT_EQ(oneLine, TableViewCell::kMinimumHeight);
  EXPECT_GT(wrapped, oneLine + 15);
  Label& label = *cell(0, 1)->textLabel();
  // The wrapped label is at least as tall as its text needs at its laid-out width.
  EXPECT_GE(label.frame().height(), label.sizeThatFits(label.frame().width()).height);

  table->setFrame({0, 64, 200, 603});  // narrower: measured again
  EXPECT_GT(table->rectForRowAtIndexPath({0, 1}).height(), wrapped);
}

TEST_F(TableViewTest, OnlyRowsInViewHaveCellsAndScrollingReusesThem) {
  model.rows = {names(100)};
  show(TableViewStyle::Plain);
  const int shownAtOnce = static_cast<int>(table->visibleCells().size());
  EXPECT_EQ(shownAtOnce, 14);  // 603 / 44, rounded up
  // Row 20 starts at y 880, well below the 603-point view, so it has no cell.
  EXPECT_EQ(cell(0, 20), nullptr);

  const int madeBefore = model.cellsMade;
  // Steps of 300 end at offset 2700, whose view spans rows 61 to 75 (2700 / 44 and 3303 / 44), so
  // row 65 is on screen and row 0 is not.
  for (int i = 0; i < 10; ++i) table->setContentOffset({0, 300.0 * i});
  ASSERT_NE(cell(0, 65), nullptr);
  EXPECT_EQ(cell(0, 65)->textLabel()->text(), "Row 65");
  EXPECT_EQ(cell(0, 0), nullptr);
  EXPECT_LE(model.cellsMade - madeBefore, 2) << "cells that leave the screen come back for new rows";
  std::size_t inTree = 0;
  // Cells that scrolled away are no longer subviews, so the number of cells in the tree matches
  // the visible list.
  for (const auto& sub : table->subviews()) inTree += dynamic_cast<TableViewCell*>(sub.get()) != nullptr;
  EXPECT_EQ(inTree, table->visibleCells().size());
}

TEST_F(TableViewTest, PlainHeadersStayAtTheTopWhileTheirSectionScrolls) {
  model.titles = {"A", "B"};
  model.rows = {names(20), names(20)};
  show(TableViewStyle::Plain);
  // At offset 300 the first section, 20 rows of 44, still fills the top, so its header is pinned
  // at the visible top, y 300 in content coordinates.
  table->setContentOffset({0, 300});
  EXPECT_EQ(table->headerViewForSection(0)->frame().y(), 300);
  // Pushed up by the next section's header once the first section runs out.
  const Rect second = table->rectForHeaderInSection(1);
  // Ten points above the second header, the first header would overlap it. It is pushed up until
  // its bottom meets the second header's top, and the second header stays in place.
  table->setContentOffset({0, second.y() - 10});
  EXPECT_EQ(table->headerViewForSection(0)->frame().maxY(), second.y());
  EXPECT_EQ(table->headerViewForSection(1)->frame().y(), second.y());
}

TEST_F(TableViewTest, TapSelectsTheRowAndASlideOffItDoesNot) {
  model.rows = {names(5)};
  show(TableViewStyle::Plain);
  // Touch down highlights the row at once; the selection and the delegate call come on touch up.
  window().touchDown(0, centerOf(0, 2));
  EXPECT_TRUE(cell(0, 2)->isHighlighted());
  window().touchUp(0);
  EXPECT_EQ(model.log, (std::vector<std::string>{"select Row 2"}));
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
  EXPECT_TRUE(cell(0, 2)->isSelected());

  // Sliding off the row (the table cannot scroll) neither highlights nor selects it.
  const Point p = centerOf(0, 3);
  // Five 44-point rows fit in the 603-point table, so it cannot scroll, and moving 60 down carries
  // the finger off row 3.
  drag(p, {p.x, p.y + 60});
  EXPECT_EQ(model.log.size(), 1u);
  EXPECT_FALSE(cell(0, 3)->isHighlighted());

  tap(centerOf(0, 4));
  EXPECT_FALSE(cell(0, 2)->isSelected()) << "one selected row at a time";
  // After deselecting there is no selected row, so the optional index path is empty.
  table->deselectRowAtIndexPath({0, 4}, true);
  EXPECT_FALSE(table->indexPathForSelectedRow());
  EXPECT_FALSE(cell(0, 4)->isSelected());
}

TEST_F(TableViewTest, RemoveAsksForConfirmationAndAddCommitsAtOnce) {
  model.titles = {"On", "Off"};
  model.rows = {{"Pen", "Brush"}, {"Rotate"}};
  model.insertInLaterSections = true;
  show(TableViewStyle::Grouped);
  EXPECT_EQ(cell(0, 0)->editingControl(), nullptr) << "no controls outside editing mode";
  table->setEditing(true);
  ASSERT_NE(cell(0, 0)->editingControl(), nullptr);
  // Labels join the action word to the row title. Section 0 rows delete, and section 1 rows insert
  // because insertInLaterSections is set.
  EXPECT_EQ(cell(0, 0)->editingControl()->accessibilityLabel(), "Delete Pen");
  EXPECT_EQ(cell(1, 0)->editingControl()->accessibilityLabel(), "Insert Rotate");
  EXPECT_EQ(cell(0, 1)->reorderControl()->accessibilityLabel(), "Move Brush");
  EXPECT_GT(cell(0, 0)->contentView()->frame().x(), 0) << "content makes room for the control";

  // Tapping the delete control only opens a confirmation; nothing is committed until its button is
  // tapped.
  tap(centerInWindow(*cell(0, 0)->editingControl()));
  ASSERT_TRUE(cell(0, 0)->isShowingDeleteConfirmation());
  Button& confirm = *cell(0, 0)->deleteConfirmationButton();
  EXPECT_EQ(confirm.accessibilityLabel(), "Delete");
  EXPECT_TRUE(model.log.empty());

  // A tap on another row closes the confirmation and does nothing else.
  tap(centerOf(0, 1));
  EXPECT_FALSE(cell(0, 0)->isShowingDeleteConfirmation());
  EXPECT_TRUE(model.log.empty());

  tap(centerInWindow(*cell(0, 0)->editingControl()));
  wait(0.5);
  tap(centerInWindow(*cell(0, 0)->deleteConfirmationButton()));
  // After Pen is deleted, Rotate is still at (1, 0). Its insert control commits at once and moves
  // it to the end of section 0.
  tap(centerInWindow(*cell(1, 0)->editingControl()));
  EXPECT_EQ(model.log, (std::vector<std::string>{"delete Pen", "insert Rotate"}));
  EXPECT_EQ(model.rows, (std::vector<std::vector<std::string>>{{"Brush", "Rotate"}, {}}));
  EXPECT_EQ(cell(0, 1)->textLabel()->text(), "Rotate");
}

TEST_F(TableViewTest, DraggingTheMoveHandleMovesRowsWithinAndBetweenSections) {
  model.titles = {"Active", "Disabled"};
  model.rows = {names(5), {}};
  show(TableViewStyle::Grouped);
  table->setEditing(true);
  // Row 3 to the top of its section.
  dragSlowly(handleOf(0, 3), {handleOf(0, 3).x, handleOf(0, 0).y - 10});
  // Row 0 (was Row 1) into the empty second section.
  const Rect empty = table->convertRectToView(table->rectForHeaderInSection(1), nullptr);
  dragSlowly(handleOf(0, 1), {handleOf(0, 1).x, empty.maxY() + 22});
  // Index paths are logged as the model received them. The second move picks Row 0, which the
  // first move had shifted to index 1.
  EXPECT_EQ(model.log, (std::vector<std::string>{"move Row 3 (0, 3) (0, 0)", "move Row 0 (0, 1) (1, 0)"}));
  EXPECT_EQ(model.rows, (std::vector<std::vector<std::string>>{{"Row 3", "Row 1", "Row 2", "Row 4"}, {"Row 0"}}));
  EXPECT_EQ(cell(1, 0)->textLabel()->text(), "Row 0");
  EXPECT_FALSE(table->isReordering());
  EXPECT_EQ(table->contentOffset(), Point(0, 0)) << "dragging a row does not scroll the table";

  // A drag that ends where it started moves nothing.
  dragSlowly(handleOf(0, 2), handleOf(0, 2) + Point(0, 8));
  // Still two entries, because an 8-point drag does not leave the row's slot.
  EXPECT_EQ(model.log.size(), 2u);
}

TEST_F(TableViewTest, ADraggedRowScrollsTheTableNearItsEdge) {
  model.titles = {"Active", "Disabled"};
  model.rows = {names(30), {}};
  show(TableViewStyle::Grouped);
  table->setEditing(true);
  // Hold the first row near the bottom edge until the table has scrolled to its end.
  const Point handle = handleOf(0, 0);
  // Five points above the table's bottom in the window: 64 + 603 - 5 = 662.
  const Point nearBottom(handle.x, 64 + 603 - 5);
  window().touchDown(0, handle);
  for (int i = 1; i <= 10; ++i) {
    wait(1.0 / 60);
    window().touchMove(0, handle + (nearBottom - handle) * (i / 10.0));
  }
  // Holding still for four seconds lets the edge scroll run until it stops at the maximum offset.
  wait(4);
  EXPECT_EQ(table->contentOffset().y, table->maximumContentOffset().y);
  window().touchUp(0);
  ASSERT_EQ(model.log.size(), 1u);
  // Released at the end of the content, the row lands in the empty trailing section.
  EXPECT_EQ(model.rows[1], (std::vector<std::string>{"Row 0"})) << model.log[0];
}

}  // namespace
}  // namespace lv::test
