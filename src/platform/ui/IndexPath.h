#pragma once
// The place of a row or item in a sectioned table or grid: its section and its
// row (a grid's item) in that section, both counted from 0. Ordered by section,
// then row.

#include <compare>
#include <cstdint>
#include <ostream>
#include <set>
#include <vector>

namespace lv {

struct IndexPath {
  int64_t section = 0;
  int64_t row = 0;

  static constexpr IndexPath forRowInSection(int64_t row, int64_t section) { return {section, row}; }
  // Grids call the row an item.
  constexpr int64_t item() const { return row; }
  constexpr auto operator<=>(const IndexPath&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const IndexPath& p) {
  return os << "(" << p.section << ", " << p.row << ")";
}

// One path (row = index, in `section`) per index of the set, ascending; an
// empty list for an empty set.
inline std::vector<IndexPath> indexPathsFromIndexesWithSection(const std::set<int64_t>& indexes, int64_t section) {
  std::vector<IndexPath> paths;
  paths.reserve(indexes.size());
  for (int64_t i : indexes) paths.push_back({section, i});
  return paths;
}

}  // namespace lv
