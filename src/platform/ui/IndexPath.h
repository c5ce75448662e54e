#pragma once
// The place of a row in a table view: its section and its row in that section,
// both counted from 0. Ordered by section, then row.

#include <compare>
#include <ostream>

namespace lv {

struct IndexPath {
  int section = 0;
  int row = 0;

  static constexpr IndexPath forRowInSection(int row, int section) { return {section, row}; }
  constexpr auto operator<=>(const IndexPath&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const IndexPath& p) {
  return os << "(" << p.section << ", " << p.row << ")";
}

}  // namespace lv
