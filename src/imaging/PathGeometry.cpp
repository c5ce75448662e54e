/*
 * Builds tool outlines as Paths. The arrow's seven corners are laid out along +x, then carried
 * onto start → end by a rotation plus translation. The triangle turns the drag vector by 60
 * degrees to find its third corner. The curve splits each gap at its midpoint into two quadratic
 * pieces, whose control points come from controlPointForPoints.
 */
#include "imaging/PathGeometry.h"

#include <cmath>

namespace lv {

namespace {

// Cosine and sine of 60 degrees as single-precision values.
constexpr double kCos60 = 0.4999999701976776;
constexpr double kSin60 = 0.866025447845459;

// The control point beside `q` on the way from `p`: halfway across, at q's height,
// so the curve is horizontal where it meets q.
Point controlPointForPoints(Point p, Point q) {
  // Starts at the midpoint, where dy is half the height difference, so moving the control up or
  // down by dy lands it exactly on q.y. Example: p (0,0) and q (10,4) give (5,2), then (5,4).
  Point control{(p.x + q.x) * 0.5, (p.y + q.y) * 0.5};
  const double dy = std::abs(q.y - control.y);
  if (p.y < q.y)
    control.y += dy;
  else if (p.y > q.y)
    control.y -= dy;
  return control;
}

Point midpoint(Point a, Point b) { return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5}; }

}  // namespace

Path dqdBezierPathWithArrowFromPointToPointTailWidthHeadWidthHeadLength(Point start, Point end, double tailWidth,
                                                                        double headWidth, double headLength) {
  // The length is taken in single precision, as the outline always has been.
  const double length = std::hypot(static_cast<float>(end.x - start.x), static_cast<float>(end.y - start.y));
  std::array<Point, 7> points;
  dqdGetAxisAlignedArrowPointsForLengthTailWidthHeadWidthHeadLength(points, length, tailWidth, headWidth, headLength);
  const AffineTransform t = dqdTransformForStartPointEndPointLength(start, end, length);
  Path path;
  path.moveTo(t.apply(points[0]));
  for (size_t i = 1; i < points.size(); ++i) path.lineTo(t.apply(points[i]));
  path.close();
  return path;
}

void dqdGetAxisAlignedArrowPointsForLengthTailWidthHeadWidthHeadLength(std::array<Point, 7>& points, double length,
                                                                       double tailWidth, double headWidth,
                                                                       double headLength) {
  const double tailLength = length - headLength;
  points[0] = {0, tailWidth / 2};
  points[1] = {tailLength, tailWidth / 2};
  points[2] = {tailLength, headWidth / 2};
  points[3] = {length, 0};
  points[4] = {tailLength, -headWidth / 2};
  points[5] = {tailLength, -tailWidth / 2};
  points[6] = {0, -tailWidth / 2};
}

AffineTransform dqdTransformForStartPointEndPointLength(Point start, Point end, double length) {
  // A zero matrix sends every corner to start, and it keeps the divisions below from dividing by
  // zero.
  if (length == 0) return {0, 0, 0, 0, start.x, start.y};
  const double cosine = (end.x - start.x) / length;
  const double sine = (end.y - start.y) / length;
  return {cosine, sine, -sine, cosine, start.x, start.y};
}

Path dqdBezierPathWithTriangleFromPointToPoint(Point start, Point end) {
  const Point d = end - start;
  // Rotates the drag vector by 60 degrees about start, turning towards positive y. Example: start
  // (0,0) and end (10,0) give a third corner at about (5, 8.66).
  const Point third = start + Point{d.x * kCos60 - d.y * kSin60, d.x * kSin60 + d.y * kCos60};
  Path path;
  path.moveTo(start);
  path.lineTo(end);
  path.lineTo(third);
  path.close();
  return path;
}

Path quadCurvedPathWithPoints(const std::vector<Point>& points) {
  Path path;
  if (points.empty()) return path;
  path.moveTo(points[0]);
  if (points.size() == 2) {
    path.lineTo(points[1]);
    return path;
  }
  // Each gap a→b becomes a→m and m→b. The first curve's end tangent and the second curve's start
  // tangent both point along ((b.x−a.x)/4, (b.y−a.y)/2), so the path has no corner at m.
  for (size_t i = 1; i < points.size(); ++i) {
    const Point a = points[i - 1], b = points[i];
    const Point m = midpoint(a, b);
    path.quadCurveTo(m, controlPointForPoints(m, a));
    path.quadCurveTo(b, controlPointForPoints(m, b));
  }
  return path;
}

}  // namespace lv
