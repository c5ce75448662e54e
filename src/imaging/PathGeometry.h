#pragma once
// Outlines of the shapes the drawing tools draw: an arrow with a filled head, an
// equilateral triangle dragged out from one side, and a smooth curve through a few
// points. They only build geometry, in the canvas view's points; the canvases set
// the line width and colour and stroke or fill the result.

#include <array>
#include <vector>

#include "platform/geometry/AffineTransform.h"
#include "platform/graphics/Path.h"

namespace lv {

// The closed seven-corner outline of an arrow from `start` (tail end) to `end`
// (tip): a shaft `tailWidth` wide and a head `headWidth` wide at its base and
// `headLength` long. An arrow whose ends coincide collapses onto `start`.
Path dqdBezierPathWithArrowFromPointToPointTailWidthHeadWidthHeadLength(Point start, Point end, double tailWidth,
                                                                        double headWidth, double headLength);

// Fills `points` with the arrow's corners for an arrow of `length` pointing along +x
// from the origin: shaft top, head base top, head top corner, tip, then the mirror
// images below the axis.
void dqdGetAxisAlignedArrowPointsForLengthTailWidthHeadWidthHeadLength(std::array<Point, 7>& points, double length,
                                                                       double tailWidth, double headWidth,
                                                                       double headLength);

// The transform that lays the +x axis along start → end with the origin at
// `start`, given the distance `length` between them; for length 0 every point
// goes to `start`.
AffineTransform dqdTransformForStartPointEndPointLength(Point start, Point end, double length);

// The closed equilateral triangle with start → end as one side; the third corner
// lies clockwise from the drag direction (to the right looking from start to end).
Path dqdBezierPathWithTriangleFromPointToPoint(Point start, Point end);

// An open smooth path through every point, horizontal at each of them: a straight
// line for two points, two quadratic curves per gap for three or more. An empty
// list gives an empty path.
Path quadCurvedPathWithPoints(const std::vector<Point>& points);

}  // namespace lv
