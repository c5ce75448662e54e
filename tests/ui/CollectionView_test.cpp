// The collection view: flow layout geometry, cells made only for what shows and
// reused, batched updates that keep each cell with its item, and tap selection.

#include "platform/ui/CollectionView.h"

#include <gtest/gtest.h>

#include <map>

#include "ui/UiFixture.h"

namespace lv::test {
namespace {

// Items named by number; cells carry their item's name as label.
class Items : public CollectionViewDataSource, public CollectionViewDelegateFlowLayout {
 public:
  std::vector<int> items;
  // Counts calls to the cell factory registered in build, that is, the cells actually created
  // rather than reused.
  int cellsMade = 0;
  std::vector<int64_t> selected;
  // One entry per will-display callback, so items that scroll back into view appear again.
  std::vector<int64_t> displayed;
  // Every item is a square of this side: 87, which fits four to a row at width 375.
  double side = 87;

  int64_t collectionViewNumberOfItemsInSection(CollectionView&, int64_t) override {
    return static_cast<int64_t>(items.size());
  }
  std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& cv,
                                                                           const IndexPath& p) override {
    // Dequeuing either reuses a cell that has left sight or calls the factory from build; either
    // way the label is reset here to the item now at this index.
    auto cell = cv.dequeueReusableCellWithReuseIdentifier("cell", p);
    cell->setAccessibilityLabel(std::to_string(items[static_cast<size_t>(p.row)]));
    return cell;
  }
  void collectionViewDidSelectItemAtIndexPath(CollectionView&, const IndexPath& p) override {
    selected.push_back(p.row);
  }
  void collectionViewWillDisplayCellForItemAtIndexPath(CollectionView&, CollectionViewCell&,
                                                       const IndexPath& p) override {
    displayed.push_back(p.row);
  }
  std::optional<Size> collectionViewLayoutSizeForItemAtIndexPath(CollectionView&, const IndexPath&) override {
    return Size{side, side};
  }
};

class CollectionViewTest : public UiTest {
 protected:
  // Builds a flow layout with 5.5 line spacing, no minimum interitem spacing and a 5-point inset.
  // It registers the cell factory before attaching the data source and delegate, then reloads once
  // the grid is in the window.
  void build(int count, double width = 375, double height = 667) {
    for (int i = 0; i < count; ++i) items.items.push_back(i);
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->setMinimumLineSpacing(5.5);
    layout->setMinimumInteritemSpacing(0);
    layout->setSectionInset({5, 5, 5, 5});
    grid = CollectionView::create({0, 0, width, height}, layout);
    // The factory captures the fixture by reference to count the cells it makes.
    grid->registerCellForReuseIdentifier("cell", [&] {
      ++items.cellsMade;
      return std::make_shared<CollectionViewCell>();
    });
    grid->setDataSource(&items);
    grid->setDelegate(&items);
    window->addSubview(grid);
    grid->reloadData();
  }
  // Item number shown by each visible cell, by index path.
  std::map<int64_t, std::string> shown() const {
    std::map<int64_t, std::string> out;
    for (const IndexPath& p : grid->indexPathsForVisibleItems())
      out[p.row] = grid->cellForItemAtIndexPath(p)->accessibilityLabel();
    return out;
  }
  Items items;
  std::shared_ptr<CollectionView> grid;
};

// The spare width of a row is shared equally among the gaps. At 375: 365 − 4 × 87 = 17 spare, so
// each of the 3 gaps is about 5.67. At 768: 23 / 4 = 5.75. At 1024: 30 / 5 = 6.
TEST_F(CollectionViewTest, FlowLayoutSpreadsTheSpareWidthOfARowEvenly) {
  struct Case {
    double width, side;
    int columns;
  };
  for (const Case c : {Case{375, 87, 4}, Case{768, 147, 5}, Case{1024, 164, 6}}) {
    CollectionViewFlowLayout layout;
    layout.setMinimumLineSpacing(5.5);
    layout.setMinimumInteritemSpacing(0);
    layout.setSectionInset({5, 5, 5, 5});
    layout.setItemSize({c.side, c.side});
    // The layout is prepared with one item more than a row holds, so exactly one item falls on the
    // second row.
    layout.prepare({c.width, {static_cast<int64_t>(c.columns) + 1}, nullptr, nullptr});
    const auto row = layout.layoutAttributesForElementsInRect({0, 0, c.width, c.side + 5});
    ASSERT_EQ(row.size(), static_cast<size_t>(c.columns)) << c.width;
    EXPECT_DOUBLE_EQ(row.front().frame.minX(), 5);
    EXPECT_NEAR(row.back().frame.maxX(), c.width - 5, 1e-9) << c.width;
    const double gap = row[1].frame.minX() - row[0].frame.maxX();
    for (size_t i = 1; i < row.size(); ++i) EXPECT_NEAR(row[i].frame.minX() - row[i - 1].frame.maxX(), gap, 1e-9);
    // The second row starts one line spacing lower and keeps the columns.
    const auto next = layout.layoutAttributesForItemAtIndexPath({0, c.columns});
    ASSERT_TRUE(next);
    EXPECT_DOUBLE_EQ(next->frame.minY(), 5 + c.side + 5.5);
    EXPECT_DOUBLE_EQ(next->frame.minX(), 5);
    // Two rows give a content height of top inset + 2 sides + one line spacing + bottom inset.
    EXPECT_DOUBLE_EQ(layout.collectionViewContentSize().height, 5 + 2 * c.side + 5.5 + 5);
  }
}

TEST_F(CollectionViewTest, OnlyCellsInSightExistAndScrolledOutCellsAreReused) {
  build(400);
  // Rows start every 87 + 5.5 = 92.5 points from y 5. The eighth row starts at 5 + 7 × 92.5 =
  // 652.5, still inside 667, so 4 × 8 cells show.
  const size_t firstScreen = grid->visibleCells().size();
  EXPECT_EQ(firstScreen, 4u * 8u);  // rows at 5, 97.5, … up to 667
  for (double y = 0; y < 20000; y += 300) grid->setContentOffset({0, y});
  // The cap of 4 × 13 = 52 cells allows a few rows beyond one screen.
  EXPECT_LE(items.cellsMade, 4 * 13) << "cells must be reused, not made for each item";
  for (const auto& [item, label] : shown()) EXPECT_EQ(label, std::to_string(item));
  // Scrolling through the list fires will-display for most of the 400 items.
  EXPECT_GT(items.displayed.size(), 300u);
}

TEST_F(CollectionViewTest, BatchUpdatesKeepEachCellWithItsItem) {
  build(10);
  // Remove items 1 and 3, insert a new one first, move item 9 (old) to the end.
  items.items = {100, 0, 2, 4, 5, 6, 7, 8, 9};
  grid->performBatchUpdates([&] {
    grid->deleteItemsAtIndexPaths({{0, 1}, {0, 3}});
    grid->insertItemsAtIndexPaths({{0, 0}});
  });
  // The wait lets the batch's animations finish before anything is checked.
  wait(1);
  ASSERT_EQ(grid->numberOfItemsInSection(0), 9);
  for (const auto& [item, label] : shown())
    EXPECT_EQ(label, std::to_string(items.items[static_cast<size_t>(item)])) << item;
  // The cells of removed items faded out and are gone from the grid.
  EXPECT_EQ(grid->subviews().size(), 9u);
  for (const auto& [item, label] : shown()) {
    const Rect cell = grid->cellForItemAtIndexPath({0, item})->frame();
    const Rect laid = grid->collectionViewLayout().layoutAttributesForItemAtIndexPath({0, item})->frame;
    EXPECT_NEAR(cell.x(), laid.x(), 1e-6) << item;
    EXPECT_NEAR(cell.y(), laid.y(), 1e-6) << item;
  }
}

TEST_F(CollectionViewTest, ABatchThatDoesNotAddUpReloadsEverything) {
  build(6);
  items.items = {7, 8};
  // 6 − 1 = 5 items disagree with the 2 the source now reports, so the grid falls back to a full
  // reload.
  grid->deleteItemsAtIndexPaths({{0, 0}});  // claims 5 remain; the source says 2
  wait(1);
  EXPECT_EQ(grid->numberOfItemsInSection(0), 2);
  EXPECT_EQ(shown(), (std::map<int64_t, std::string>{{0, "7"}, {1, "8"}}));
}

TEST_F(CollectionViewTest, ATapSelectsTheItemUnderTheFingerAndADragDoesNot) {
  build(100);
  window->touchDown(1, {150, 200});
  window->touchUp(1);
  wait(0.5);
  // y 200 lies in the third row (190 to 277), x 150 in the second column.
  EXPECT_EQ(items.selected, (std::vector<int64_t>{9}));
  // A 200-point drag over ten frames scrolls the grid instead of selecting, so the list of
  // selections still holds one item.
  window->touchDown(1, {150, 400});
  for (int i = 1; i <= 10; ++i) {
    window->touchMove(1, {150, 400.0 - 20 * i});
    wait(1.0 / 60);
  }
  window->touchUp(1);
  wait(0.5);
  EXPECT_EQ(items.selected.size(), 1u);
  EXPECT_GT(grid->contentOffset().y, 100);
}

}  // namespace
}  // namespace lv::test
