/*
 * Checks that AffineTransform steps added later act on a point first, that a rectangle maps to the
 * bounding box of its corners, and that inversion undoes a transform. It also covers how Rect
 * intersects, unites, rounds, insets, standardizes and tests containment at its edges.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/geometry/AffineTransform.h"

namespace lv {
namespace {

TEST(AffineTransform, StepsAddedLaterMeetThePointFirst) {
  // translate then rotate: a point is rotated first, then translated.
  const AffineTransform t = AffineTransform::identity().translated(10, 0).rotated(M_PI / 2);
  const Point p = t.apply(Point{1, 0});
  EXPECT_NEAR(p.x, 10, 1e-12);
  EXPECT_NEAR(p.y, 1, 1e-12);
  // scale then translate: translated first, then scaled.
  const Point q = AffineTransform::makeScale(2, 3).translated(1, 1).apply(Point{0, 0});
  EXPECT_EQ(q, (Point{2, 3}));
}

TEST(AffineTransform, RectangleMapsToBoundingBoxOfCorners) {
  // Turned 45°, corner (0, 10) reaches x = -√50 and corner (10, 0) reaches x = +√50, so the box is
  // √200 wide; the height works out the same way.
  const Rect r = AffineTransform::makeRotation(M_PI / 4).apply(Rect(0, 0, 10, 10));
  EXPECT_NEAR(r.x(), -std::sqrt(50.0), 1e-9);
  EXPECT_NEAR(r.width(), std::sqrt(200.0), 1e-9);
  EXPECT_NEAR(r.height(), std::sqrt(200.0), 1e-9);
  // Mirroring x maps the span 1..4 to -4..-1, so the box starts at -4 and keeps its width of 3.
  EXPECT_EQ(AffineTransform::makeScale(-1, 1).apply(Rect(1, 2, 3, 4)), Rect(-4, 2, 3, 4));
}

TEST(AffineTransform, InverseUndoes) {
  const AffineTransform t = AffineTransform::makeTranslation(5, 7).rotated(0.3).scaled(2, -1);
  const Point p = t.inverted().apply(t.apply(Point{3, 4}));
  EXPECT_NEAR(p.x, 3, 1e-12);
  EXPECT_NEAR(p.y, 4, 1e-12);
}

TEST(Rect, SetOperations) {
  const Rect a(0, 0, 10, 10), b(5, 5, 10, 10), far(20, 20, 1, 1);
  EXPECT_EQ(a.intersection(b), Rect(5, 5, 5, 5));
  EXPECT_TRUE(a.intersection(far).isNull());
  EXPECT_EQ(a.unionWith(b), Rect(0, 0, 15, 15));
  // integral floors the near edges and rounds the far edges up: x 0.5..2.7 becomes 0..3, and y
  // 1.2..5.1 becomes 1..6.
  EXPECT_EQ(Rect(0.5, 1.2, 2.2, 3.9).integral(), Rect(0, 1, 3, 5));
  EXPECT_EQ(a.inset(2, 3), Rect(2, 3, 6, 4));
  EXPECT_TRUE(a.inset(6, 0).isNull());
  // A negative size becomes positive by moving the origin: x 10 with width -4 spans 6..10.
  EXPECT_EQ(Rect(10, 10, -4, -2).standardized(), Rect(6, 8, 4, 2));
}

TEST(Rect, ContainmentEnds) {
  const Rect r(0, 0, 10, 10);
  EXPECT_TRUE(r.contains(Point{0, 0}));
  EXPECT_FALSE(r.contains(Point{10, 5}));  // half open
  EXPECT_TRUE(r.containsInclusive(Point{10, 10}));
  EXPECT_FALSE(r.containsInclusive(Point{10.0001, 10}));
}

}  // namespace
}  // namespace lv
