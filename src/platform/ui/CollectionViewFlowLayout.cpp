/*
 * Computes one frame per item into attributes_, section after section and row after row. The
 * resulting order is by index path and also by row top. Both queries binary-search this vector, so
 * they depend on prepare keeping that order; they must be called after prepare.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>

namespace lv {

void CollectionViewFlowLayout::prepare(const Input& in) {
  attributes_.clear();
  double y = 0;
  for (int64_t section = 0; section < static_cast<int64_t>(in.itemCounts.size()); ++section) {
    const EdgeInsets inset = in.insetForSection ? in.insetForSection(section) : sectionInset_;
    // With no room left, available is 0, and each row still takes its first item, so every row
    // holds exactly one item.
    const double available = std::max(0.0, in.width - inset.left - inset.right);
    const int64_t count = in.itemCounts[static_cast<size_t>(section)];
    y += inset.top;
    int64_t i = 0;
    // Items per full row and their even spacing, from the first row's sizes.
    double gap = minimumInteritemSpacing_;
    bool gapKnown = false;
    while (i < count) {
      std::vector<Size> row;
      double used = 0;
      for (int64_t j = i; j < count; ++j) {
        const Size s = in.sizeForItem ? in.sizeForItem({section, j}) : itemSize_;
        const double need = row.empty() ? s.width : used + minimumInteritemSpacing_ + s.width;
        // The small tolerance keeps rounding from pushing out an item that fits exactly.
        if (!row.empty() && need > available + 1e-9) break;
        row.push_back(s);
        used = need;
      }
      // A row is full when more items follow it in the section.
      const bool full = i + static_cast<int64_t>(row.size()) < count;
      double rowGap = gap;
      double x = inset.left;
      if (row.size() > 1 && (full || !gapKnown)) {
        double widths = 0;
        for (const Size& s : row) widths += s.width;
        // A worked case: available 320 and three items 90 wide. Widths sum to 270, so the gap is
        // (320−270)/2 = 25, and x runs 0, 115, 230. A last row reuses that gap so its items line
        // up with the columns; with no full row before it, it uses the minimum spacing.
        rowGap = full ? (available - widths) / static_cast<double>(row.size() - 1) : minimumInteritemSpacing_;
        if (full) {
          gap = rowGap;
          gapKnown = true;
        }
      } else if (row.size() == 1 && (full || !gapKnown)) {
        x = inset.left + (available - row[0].width) / 2;
      }
      double height = 0;
      for (const Size& s : row) height = std::max(height, s.height);
      for (const Size& s : row) {
        // Items shorter than the row's tallest are centred vertically within it.
        attributes_.push_back({{section, i}, {x, y + (height - s.height) / 2, s.width, s.height}});
        x += s.width + rowGap;
        ++i;
      }
      y += height;
      // Line spacing goes only between rows, not after the last row of a section.
      if (i < count) y += minimumLineSpacing_;
    }
    y += inset.bottom;
  }
  contentSize_ = {in.width, y};
}

std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElementsInRect(
    const Rect& rect) const {
  std::vector<CollectionViewLayoutAttributes> out;
  // Frames run down the content in order: find the first one that reaches the
  // rectangle's top, then take them until they start below its bottom.
  auto it = std::lower_bound(attributes_.begin(), attributes_.end(), rect.minY(),
                             [](const CollectionViewLayoutAttributes& a, double top) { return a.frame.maxY() < top; });
  // Items of a row share a top but may differ in height: step back to the row start.
  while (it != attributes_.begin() && std::prev(it)->frame.maxY() >= rect.minY()) --it;
  for (; it != attributes_.end() && it->frame.minY() <= rect.maxY(); ++it)
    if (it->frame.intersects(rect)) out.push_back(*it);
  return out;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(
    const IndexPath& path) const {
  // Relies on prepare emitting attributes in ascending index path order.
  auto it =
      std::lower_bound(attributes_.begin(), attributes_.end(), path,
                       [](const CollectionViewLayoutAttributes& a, const IndexPath& p) { return a.indexPath < p; });
  if (it == attributes_.end() || it->indexPath != path) return std::nullopt;
  return *it;
}

}  // namespace lv
