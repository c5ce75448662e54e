#include "imaging/PathGeometry.h"

#include <gtest/gtest.h>

namespace lv {
namespace {

using Kind = Path::Kind;

Path closedPolygon(const std::vector<Point>& corners) { return Path::polyline(corners, true); }

TEST(PathGeometry, ArrowCornersForTheCanvasLineWidthTen) {
  // Line width 10 on the shape canvas: tail 7, head 22 wide and 26 long.
  const Path arrow = dqdBezierPathWithArrowFromPointToPointTailWidthHeadWidthHeadLength({10, 10}, {110, 10}, 7, 22, 26);
  EXPECT_EQ(arrow, closedPolygon({{10, 13.5}, {84, 13.5}, {84, 21}, {110, 10}, {84, -1}, {84, 6.5}, {10, 6.5}}));
}

TEST(PathGeometry, ArrowTurnsWithItsDirection) {
  struct Case {
    Point start, end;
    std::vector<Point> corners;
  };
  // Pointing down the screen and back to the left: the first corner is always on
  // the right-hand side looking from start to end (y grows downwards).
  const Case cases[] = {
      {{10, 10}, {10, 110}, {{6.5, 10}, {6.5, 84}, {-1, 84}, {10, 110}, {21, 84}, {13.5, 84}, {13.5, 10}}},
      {{110, 10}, {10, 10}, {{110, 6.5}, {36, 6.5}, {36, -1}, {10, 10}, {36, 21}, {36, 13.5}, {110, 13.5}}},
      // Shorter than its head: the head's base lies behind the start point.
      {{0, 0}, {10, 0}, {{0, 3.5}, {-16, 3.5}, {-16, 11}, {10, 0}, {-16, -11}, {-16, -3.5}, {0, -3.5}}},
  };
  for (const Case& c : cases) {
    const Path arrow = dqdBezierPathWithArrowFromPointToPointTailWidthHeadWidthHeadLength(c.start, c.end, 7, 22, 26);
    ASSERT_EQ(arrow.elements().size(), 8u);
    EXPECT_EQ(arrow.elements().back().kind, Kind::Close);
    for (size_t i = 0; i < 7; ++i) {
      EXPECT_NEAR(arrow.elements()[i].p[0].x, c.corners[i].x, 1e-9) << c.start << "→" << c.end << " corner " << i;
      EXPECT_NEAR(arrow.elements()[i].p[0].y, c.corners[i].y, 1e-9) << c.start << "→" << c.end << " corner " << i;
    }
  }
}

TEST(PathGeometry, ArrowWithCoincidingEndsCollapsesOntoStart) {
  const Path arrow = dqdBezierPathWithArrowFromPointToPointTailWidthHeadWidthHeadLength({40, 25}, {40, 25}, 7, 22, 26);
  EXPECT_EQ(arrow, closedPolygon(std::vector<Point>(7, Point{40, 25})));
}

TEST(PathGeometry, ArrowLengthIsTakenInSinglePrecision) {
  // 100000.3 narrows to 100000.296875; the head's base lands a little short of
  // where a double-precision length would put it (99974.3).
  const Path arrow =
      dqdBezierPathWithArrowFromPointToPointTailWidthHeadWidthHeadLength({0, 0}, {100000.3, 0}, 7, 22, 26);
  EXPECT_NEAR(arrow.elements()[1].p[0].x, 99974.29999918751, 1e-8);
}

TEST(PathGeometry, TransformLaysTheAxisAlongTheArrow) {
  const AffineTransform t = dqdTransformForStartPointEndPointLength({1, 2}, {4, 6}, 5);
  EXPECT_EQ(t, (AffineTransform{0.6, 0.8, -0.8, 0.6, 1, 2}));
  EXPECT_EQ(dqdTransformForStartPointEndPointLength({1, 2}, {1, 2}, 0), (AffineTransform{0, 0, 0, 0, 1, 2}));
}

TEST(PathGeometry, TriangleThirdCornerLiesClockwiseFromTheDrag) {
  const Path triangle = dqdBezierPathWithTriangleFromPointToPoint({0, 0}, {100, 0});
  ASSERT_EQ(triangle.elements().size(), 4u);
  EXPECT_EQ(triangle.elements()[0].kind, Kind::Move);
  EXPECT_EQ(triangle.elements()[0].p[0], (Point{0, 0}));
  EXPECT_EQ(triangle.elements()[1].p[0], (Point{100, 0}));
  EXPECT_EQ(triangle.elements()[2].kind, Kind::Line);
  // 60-degree cosine and sine as single-precision values.
  EXPECT_DOUBLE_EQ(triangle.elements()[2].p[0].x, 49.99999701976776);
  EXPECT_DOUBLE_EQ(triangle.elements()[2].p[0].y, 86.6025447845459);
  EXPECT_EQ(triangle.elements()[3].kind, Kind::Close);

  // Dragged upwards, the third corner is to the right.
  const Point third = dqdBezierPathWithTriangleFromPointToPoint({0, 0}, {0, -100}).elements()[2].p[0];
  EXPECT_NEAR(third.x, 86.6, 0.01);
  EXPECT_NEAR(third.y, -50, 0.01);
}

TEST(PathGeometry, QuadCurveRunsThroughEveryPointLevelAtEach) {
  Path expected;
  expected.moveTo({0, 0});
  expected.quadCurveTo({25, 25}, {12.5, 0});
  expected.quadCurveTo({50, 50}, {37.5, 50});
  expected.quadCurveTo({75, 25}, {62.5, 50});
  expected.quadCurveTo({100, 0}, {87.5, 0});
  EXPECT_EQ(quadCurvedPathWithPoints({{0, 0}, {50, 50}, {100, 0}}), expected);
}

TEST(PathGeometry, QuadCurveWithFewPoints) {
  Path line;
  line.moveTo({3, 4});
  line.lineTo({30, 40});
  EXPECT_EQ(quadCurvedPathWithPoints({{3, 4}, {30, 40}}), line);

  Path dot;
  dot.moveTo({3, 4});
  EXPECT_EQ(quadCurvedPathWithPoints({{3, 4}}), dot);
  // No points at all gives nothing to draw rather than a fault.
  EXPECT_TRUE(quadCurvedPathWithPoints({}).isEmpty());
}

}  // namespace
}  // namespace lv
