#pragma once
// Lays the items of a vertical collection view out in rows: each section starts
// after the previous one, inside its section insets; as many items as fit go in
// a row, at least the minimum item spacing apart, and the spare width of a full
// row is spread evenly between its items (a last, shorter row keeps the columns
// of the full rows; a row of one item sits in the middle). Rows are at least the
// minimum line spacing apart.

#include <functional>
#include <optional>
#include <vector>

#include "platform/geometry/Geometry.h"
#include "platform/ui/IndexPath.h"

namespace lv {

struct CollectionViewLayoutAttributes {
  IndexPath indexPath;
  Rect frame;
};

class CollectionViewFlowLayout {
 public:
  double minimumLineSpacing() const { return minimumLineSpacing_; }
  void setMinimumLineSpacing(double v) { minimumLineSpacing_ = v; }
  double minimumInteritemSpacing() const { return minimumInteritemSpacing_; }
  void setMinimumInteritemSpacing(double v) { minimumInteritemSpacing_ = v; }
  // Used where the delegate gives no size of its own (50 × 50 by default).
  Size itemSize() const { return itemSize_; }
  void setItemSize(Size s) { itemSize_ = s; }
  EdgeInsets sectionInset() const { return sectionInset_; }
  void setSectionInset(const EdgeInsets& e) { sectionInset_ = e; }

  // What the collection view tells the layout when it prepares it.
  struct Input {
    double width = 0;
    std::vector<int64_t> itemCounts;  // per section
    std::function<Size(const IndexPath&)> sizeForItem;
    std::function<EdgeInsets(int64_t section)> insetForSection;
  };
  void prepare(const Input& input);

  Size collectionViewContentSize() const { return contentSize_; }
  // Elements whose frames meet `rect`, in layout order.
  std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& rect) const;
  std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& path) const;

 private:
  double minimumLineSpacing_ = 10;
  double minimumInteritemSpacing_ = 10;
  Size itemSize_{50, 50};
  EdgeInsets sectionInset_;
  std::vector<CollectionViewLayoutAttributes> attributes_;
  Size contentSize_;
};

}  // namespace lv
