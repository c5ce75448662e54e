/*
 * Implements the out-of-line Rect operations and stream printing for the geometry types. A null
 * rectangle is marked by an infinite origin, and most operations check for it first and pass it
 * on. Because minX/maxX/minY/maxY measure from the standardised rectangle, results built from them
 * always have non-negative sizes.
 */
#include "platform/geometry/Geometry.h"

#include <limits>

namespace lv {

Rect Rect::null() {
  const double inf = std::numeric_limits<double>::infinity();
  // isNull looks only at the origin, so the zero size here never matters.
  return {inf, inf, 0, 0};
}

bool Rect::contains(const Rect& r) const {
  if (isNull() || r.isNull()) return false;
  return r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() && r.maxY() <= maxY();
}

Rect Rect::inset(double dx, double dy) const {
  Rect s = standardized();
  s.origin.x += dx;
  s.origin.y += dy;
  s.size.width -= 2 * dx;
  s.size.height -= 2 * dy;
  // Insetting past the middle gives null: width 10 with dx 6 leaves -2. With dx 5 the width is 0,
  // so the result is empty but not null.
  if (s.size.width < 0 || s.size.height < 0) return null();
  return s;
}

Rect Rect::inset(const EdgeInsets& e) const {
  Rect s = standardized();
  return {s.origin.x + e.left, s.origin.y + e.top, s.size.width - e.left - e.right, s.size.height - e.top - e.bottom};
}

Rect Rect::integral() const {
  if (isNull()) return *this;
  // (0.5, 1.2, 2, 1) gives x0 0, y0 1, x1 ceil(2.5) = 3 and y1 ceil(2.2) = 3, so the result is (0,
  // 1, 3, 2).
  const double x0 = std::floor(minX());
  const double y0 = std::floor(minY());
  const double x1 = std::ceil(maxX());
  const double y1 = std::ceil(maxY());
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::intersection(const Rect& r) const {
  if (isNull() || r.isNull()) return null();
  const double x0 = std::max(minX(), r.minX());
  const double y0 = std::max(minY(), r.minY());
  const double x1 = std::min(maxX(), r.maxX());
  const double y1 = std::min(maxY(), r.maxY());
  // Rectangles that only share an edge give x1 == x0, which is a zero-width rectangle and not
  // null, so intersects() is true for them.
  if (x1 < x0 || y1 < y0) return null();
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::unionWith(const Rect& r) const {
  // Null acts as the identity for union.
  if (isNull()) return r;
  if (r.isNull()) return *this;
  const double x0 = std::min(minX(), r.minX());
  const double y0 = std::min(minY(), r.minY());
  const double x1 = std::max(maxX(), r.maxX());
  const double y1 = std::max(maxY(), r.maxY());
  return {x0, y0, x1 - x0, y1 - y0};
}

std::ostream& operator<<(std::ostream& os, const Point& p) { return os << "(" << p.x << ", " << p.y << ")"; }
std::ostream& operator<<(std::ostream& os, const Size& s) { return os << s.width << " x " << s.height; }
std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height << ")";
}
std::ostream& operator<<(std::ostream& os, const EdgeInsets& e) {
  return os << "{" << e.top << ", " << e.left << ", " << e.bottom << ", " << e.right << "}";
}

}  // namespace lv
