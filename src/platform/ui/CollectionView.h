#pragma once
// A scrolling grid of cells placed by a flow layout. Only the cells in sight
// exist: a cell that scrolls out is kept for reuse under its identifier and
// handed out again by dequeueReusableCell. The data source says how many items
// there are and fills each cell; the delegate hears about cells coming into
// sight, taps on items and, as a scroll view delegate, scrolling.
//
// Batched updates (delete, insert, reload, move) change the items without a full
// reload: the cells that stay slide to their new places, new ones fade in. When
// the counts after the batch do not add up, the grid reloads as a whole.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"

namespace lv {

class CollectionView;
class TapGestureRecognizer;

class CollectionViewDataSource {
 public:
  virtual ~CollectionViewDataSource() = default;
  virtual int64_t numberOfSectionsInCollectionView(CollectionView& collectionView) {
    (void)collectionView;
    return 1;
  }
  virtual int64_t collectionViewNumberOfItemsInSection(CollectionView& collectionView, int64_t section) = 0;
  virtual std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& collectionView,
                                                                                   const IndexPath& path) = 0;
};

// Every operation is optional; a size or inset of nullopt means the layout's own.
class CollectionViewDelegateFlowLayout : public ScrollViewDelegate {
 public:
  virtual void collectionViewDidSelectItemAtIndexPath(CollectionView& collectionView, const IndexPath& path) {
    (void)collectionView;
    (void)path;
  }
  virtual void collectionViewWillDisplayCellForItemAtIndexPath(CollectionView& collectionView, CollectionViewCell& cell,
                                                               const IndexPath& path) {
    (void)collectionView;
    (void)cell;
    (void)path;
  }
  virtual std::optional<Size> collectionViewLayoutSizeForItemAtIndexPath(CollectionView& collectionView,
                                                                         const IndexPath& path) {
    (void)collectionView;
    (void)path;
    return std::nullopt;
  }
  virtual std::optional<EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(CollectionView& collectionView,
                                                                               int64_t section) {
    (void)collectionView;
    (void)section;
    return std::nullopt;
  }
};

class CollectionView : public ScrollView {
 public:
  using CellFactory = std::function<std::shared_ptr<CollectionViewCell>()>;
  static constexpr double kUpdateAnimationDuration = 0.3;

  CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout);
  ~CollectionView() override;
  static std::shared_ptr<CollectionView> create(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout) {
    return std::make_shared<CollectionView>(frame, std::move(layout));
  }
  std::string kindName() const override { return "CollectionView"; }

  CollectionViewFlowLayout& collectionViewLayout() const { return *layout_; }

  // Not owned; the owner clears them before going away.
  CollectionViewDataSource* dataSource() const { return dataSource_; }
  void setDataSource(CollectionViewDataSource* source) { dataSource_ = source; }
  CollectionViewDelegateFlowLayout* collectionDelegate() const { return delegate_; }
  // Also the scroll view delegate.
  void setDelegate(CollectionViewDelegateFlowLayout* delegate);

  void registerCellForReuseIdentifier(const std::string& identifier, CellFactory factory);
  // A kept cell of that identifier, or a new one; nullptr for an unknown identifier.
  std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                             const IndexPath& path);

  // Asks the data source afresh for everything; cells in sight are rebuilt.
  void reloadData();
  // Runs `updates` (calls of the four operations below, in old indexes for
  // deletions, reloads and move sources, new ones for insertions and move
  // destinations) and animates the grid to the result.
  void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = {});
  void deleteItemsAtIndexPaths(const std::vector<IndexPath>& paths);
  void insertItemsAtIndexPaths(const std::vector<IndexPath>& paths);
  void reloadItemsAtIndexPaths(const std::vector<IndexPath>& paths);
  void moveItemAtIndexPath(const IndexPath& from, const IndexPath& to);

  int64_t numberOfItemsInSection(int64_t section) const;
  // The cell in sight for the item, or nullptr.
  CollectionViewCell* cellForItemAtIndexPath(const IndexPath& path) const;
  std::vector<CollectionViewCell*> visibleCells() const;
  std::vector<IndexPath> indexPathsForVisibleItems() const;
  std::optional<IndexPath> indexPathForItemAtPoint(Point point) const;
  // The layout's elements in `rect` (content coordinates), in layout order.
  std::vector<IndexPath> indexPathsForElementsInRect(const Rect& rect) const;

  void layoutSubviews() override;
  void setBounds(const Rect& bounds) override;

 private:
  void prepareLayout();
  void placeCells(bool animated);
  void recycle(std::shared_ptr<CollectionViewCell> cell);
  void handleTap();

  std::shared_ptr<CollectionViewFlowLayout> layout_;
  CollectionViewDataSource* dataSource_ = nullptr;
  CollectionViewDelegateFlowLayout* delegate_ = nullptr;
  std::map<std::string, CellFactory> factories_;
  std::map<std::string, std::vector<std::shared_ptr<CollectionViewCell>>> reusable_;
  std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visible_;
  std::vector<int64_t> counts_;
  bool layoutValid_ = false;
  bool placing_ = false;
  std::shared_ptr<TapGestureRecognizer> tap_;

  // The batch being gathered.
  struct Batch {
    std::vector<IndexPath> deleted, inserted, reloaded;
    std::vector<std::pair<IndexPath, IndexPath>> moved;
  };
  std::optional<Batch> batch_;
};

}  // namespace lv
