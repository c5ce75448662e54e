#pragma once
// A path of sub-paths made of move, line, quadratic and cubic curve and close
// elements, in points. Paths are values; the drawing context strokes and fills them.

#include <vector>

#include "platform/geometry/AffineTransform.h"

namespace lv {

class Path {
 public:
  enum class Kind { Move, Line, Quad, Cubic, Close };
  struct Element {
    Kind kind;
    Point p[3];  // end point last: Move/Line use p[0]; Quad p[0] control, p[1] end; Cubic p[0], p[1], p[2]
    bool operator==(const Element& o) const;
  };

  Path() = default;

  static Path rect(const Rect& r);
  // An ellipse inscribed in the rectangle, four cubic curves starting at the right.
  static Path oval(const Rect& r);
  static Path roundedRect(const Rect& r, double radius);
  // Move to the first point, lines to the others (closed when asked).
  static Path polyline(const std::vector<Point>& points, bool close = false);

  void moveTo(Point p);
  void lineTo(Point p);
  void quadCurveTo(Point end, Point control);
  void curveTo(Point end, Point control1, Point control2);
  void close();
  void append(const Path& other);

  bool isEmpty() const { return elements_.empty(); }
  const std::vector<Element>& elements() const { return elements_; }
  // Where the last element ends.
  Point currentPoint() const { return current_; }
  // The box of every point of the path, control points included.
  Rect controlBounds() const;

  Path applying(const AffineTransform& t) const;

  bool operator==(const Path& o) const { return elements_ == o.elements_; }

 private:
  std::vector<Element> elements_;
  Point current_;
  Point subpathStart_;
};

}  // namespace lv
