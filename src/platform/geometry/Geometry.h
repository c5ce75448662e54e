#pragma once
// Points, sizes, rectangles and edge insets in points: origin top-left, y down.
// Paired methods: `offsetBy` changes the value, `offset` returns a copy.

#include <algorithm>
#include <cmath>
#include <ostream>

namespace lv {

struct Point {
  double x = 0;
  double y = 0;

  constexpr Point() = default;
  constexpr Point(double px, double py) : x(px), y(py) {}

  constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
  constexpr Point operator*(double k) const { return {x * k, y * k}; }
  constexpr bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0;
  double height = 0;

  constexpr Size() = default;
  constexpr Size(double w, double h) : width(w), height(h) {}

  constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
  constexpr Size operator*(double k) const { return {width * k, height * k}; }
  constexpr bool operator==(const Size&) const = default;
};

struct EdgeInsets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  constexpr bool operator==(const EdgeInsets&) const = default;
};

struct Rect {
  Point origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}
  constexpr Rect(Point o, Size s) : origin(o), size(s) {}

  constexpr double x() const { return origin.x; }
  constexpr double y() const { return origin.y; }
  constexpr double width() const { return size.width; }
  constexpr double height() const { return size.height; }

  // Like the platform, min/max/mid work on the standardised rectangle, so a
  // negative width or height counts from the other side.
  double minX() const { return std::min(origin.x, origin.x + size.width); }
  double minY() const { return std::min(origin.y, origin.y + size.height); }
  double maxX() const { return std::max(origin.x, origin.x + size.width); }
  double maxY() const { return std::max(origin.y, origin.y + size.height); }
  double midX() const { return (minX() + maxX()) * 0.5; }
  double midY() const { return (minY() + maxY()) * 0.5; }
  Point center() const { return {midX(), midY()}; }

  bool isNull() const { return std::isinf(origin.x) || std::isinf(origin.y); }
  bool isEmpty() const { return isNull() || size.width == 0 || size.height == 0; }

  Rect standardized() const { return {minX(), minY(), maxX() - minX(), maxY() - minY()}; }

  // Half-open containment, as the platform's point-in-rectangle test.
  bool contains(Point p) const { return !isEmpty() && p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
  // Closed containment: both ends included.
  bool containsInclusive(Point p) const {
    return !isNull() && p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
  }
  bool contains(const Rect& r) const;
  bool intersects(const Rect& r) const { return !intersection(r).isNull(); }

  Rect inset(double dx, double dy) const;
  Rect inset(const EdgeInsets& e) const;
  Rect offset(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
  void offsetBy(double dx, double dy) {
    origin.x += dx;
    origin.y += dy;
  }
  // Smallest rectangle with whole-number corners that contains this one.
  Rect integral() const;
  // The overlap; the null rectangle when there is none.
  Rect intersection(const Rect& r) const;
  Rect unionWith(const Rect& r) const;

  static Rect null();

  bool operator==(const Rect& o) const = default;
};

std::ostream& operator<<(std::ostream& os, const Point& p);
std::ostream& operator<<(std::ostream& os, const Size& s);
std::ostream& operator<<(std::ostream& os, const Rect& r);
std::ostream& operator<<(std::ostream& os, const EdgeInsets& e);

}  // namespace lv
