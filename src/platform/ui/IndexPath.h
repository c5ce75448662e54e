#pragma once
// An item's place in a sectioned list or grid: section and item within it.

#include <compare>
#include <cstdint>
#include <ostream>
#include <set>
#include <vector>

namespace lv {

struct IndexPath {
  int64_t section = 0;
  int64_t item = 0;
  auto operator<=>(const IndexPath&) const = default;
  // Tables call the item a row.
  int64_t row() const { return item; }
};

inline std::ostream& operator<<(std::ostream& os, const IndexPath& p) {
  return os << "[" << p.section << ", " << p.item << "]";
}

// One path (item = index, in `section`) per index of the set, ascending; an
// empty list for an empty set.
inline std::vector<IndexPath> indexPathsFromIndexesWithSection(const std::set<int64_t>& indexes, int64_t section) {
  std::vector<IndexPath> paths;
  paths.reserve(indexes.size());
  for (int64_t i : indexes) paths.push_back({section, i});
  return paths;
}

}  // namespace lv
