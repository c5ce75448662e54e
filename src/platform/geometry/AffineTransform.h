#pragma once
// A 2D affine transform (a, b, c, d, tx, ty): a point (x, y) maps to
// (a·x + c·y + tx, b·x + d·y + ty). `translated`, `rotated` and `scaled` put their
// step in front of the transform built so far, so a point meets the steps in the
// reverse of the order they were added.

#include "platform/geometry/Geometry.h"

namespace lv {

struct AffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr AffineTransform identity() { return {}; }
  static AffineTransform makeTranslation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
  static AffineTransform makeScale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static AffineTransform makeRotation(double radians);

  bool isIdentity() const { return *this == AffineTransform{}; }

  // `first` applied, then `then`.
  static AffineTransform concat(const AffineTransform& first, const AffineTransform& then);

  AffineTransform translated(double dx, double dy) const { return concat(makeTranslation(dx, dy), *this); }
  AffineTransform rotated(double radians) const { return concat(makeRotation(radians), *this); }
  AffineTransform scaled(double sx, double sy) const { return concat(makeScale(sx, sy), *this); }
  AffineTransform inverted() const;  // the receiver itself when it cannot be inverted

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Size apply(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
  // The bounding box of the four transformed corners.
  Rect apply(const Rect& r) const;

  bool operator==(const AffineTransform&) const = default;
};

std::ostream& operator<<(std::ostream& os, const AffineTransform& t);

}  // namespace lv
