/*
 * Keeps a path as a flat list of elements, each with up to three points and its end point last.
 * moveTo, lineTo, quadCurveTo, curveTo and close each append one element and update the current
 * point and the sub-path start, which close and append read back. The shape makers (rect, oval,
 * roundedRect, polyline) are built only from those calls. controlBounds and applying then walk the
 * stored points.
 */
#include "platform/graphics/Path.h"

#include <algorithm>

namespace lv {

namespace {
// Control distance for a quarter ellipse drawn as one cubic curve.
constexpr double kKappa = 0.5522847498307936;
}  // namespace

// All three slots are compared even for kinds that use fewer; the builders fill unused slots with
// default points, so equal paths still match.
bool Path::Element::operator==(const Element& o) const {
  if (kind != o.kind) return false;
  for (int i = 0; i < 3; ++i)
    if (!(p[i] == o.p[i])) return false;
  return true;
}

// The rectangle is not standardized, so a negative width or height reverses the winding. A normal
// rectangle runs clockwise on a y-down screen.
Path Path::rect(const Rect& r) {
  Path p;
  p.moveTo({r.x(), r.y()});
  p.lineTo({r.x() + r.width(), r.y()});
  p.lineTo({r.x() + r.width(), r.y() + r.height()});
  p.lineTo({r.x(), r.y() + r.height()});
  p.close();
  return p;
}

// For (0, 0, 100, 50): cx 50, cy 25, rx 50, ry 25, kx ≈ 27.6, ky ≈ 13.8. It starts at (100, 25)
// and goes through the bottom (50, 50), left, top and back. The centre comes from midX and midY,
// and the radii from the standardized size.
Path Path::oval(const Rect& r) {
  Path p;
  const double cx = r.midX(), cy = r.midY();
  const double rx = r.standardized().width() / 2, ry = r.standardized().height() / 2;
  const double kx = rx * kKappa, ky = ry * kKappa;
  p.moveTo({cx + rx, cy});
  // curveTo takes the end point first, then the two control points.
  p.curveTo({cx, cy + ry}, {cx + rx, cy + ky}, {cx + kx, cy + ry});
  p.curveTo({cx - rx, cy}, {cx - kx, cy + ry}, {cx - rx, cy + ky});
  p.curveTo({cx, cy - ry}, {cx - rx, cy - ky}, {cx - kx, cy - ry});
  p.curveTo({cx + rx, cy}, {cx + kx, cy - ry}, {cx + rx, cy - ky});
  p.close();
  return p;
}

Path Path::roundedRect(const Rect& rect, double radius) {
  const Rect r = rect.standardized();
  // The radius is limited to half the shorter side: for 100 × 40 with radius 30, rad is 20 and the
  // short ends become half circles. A radius of zero or less gives the plain standardized
  // rectangle.
  const double rad = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
  if (rad <= 0) return Path::rect(r);
  // k is how far each control point sits from the corner, so it lies rad · kappa from the arc's
  // end along the edge.
  const double k = rad * (1 - kKappa);
  const double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
  Path p;
  p.moveTo({x0 + rad, y0});
  p.lineTo({x1 - rad, y0});
  p.curveTo({x1, y0 + rad}, {x1 - k, y0}, {x1, y0 + k});
  p.lineTo({x1, y1 - rad});
  p.curveTo({x1 - rad, y1}, {x1, y1 - k}, {x1 - k, y1});
  p.lineTo({x0 + rad, y1});
  p.curveTo({x0, y1 - rad}, {x0 + k, y1}, {x0, y1 - k});
  p.lineTo({x0, y0 + rad});
  p.curveTo({x0 + rad, y0}, {x0, y0 + k}, {x0 + k, y0});
  p.close();
  return p;
}

// An empty list gives an empty path; it is not closed even when asked.
Path Path::polyline(const std::vector<Point>& points, bool close) {
  Path p;
  for (size_t i = 0; i < points.size(); ++i) {
    if (i == 0)
      p.moveTo(points[i]);
    else
      p.lineTo(points[i]);
  }
  if (close && !points.empty()) p.close();
  return p;
}

void Path::moveTo(Point p) {
  elements_.push_back({Kind::Move, {p, {}, {}}});
  // Starts a new sub-path; a later close returns the current point here.
  current_ = subpathStart_ = p;
}

void Path::lineTo(Point p) {
  elements_.push_back({Kind::Line, {p, {}, {}}});
  current_ = p;
}

void Path::quadCurveTo(Point end, Point control) {
  elements_.push_back({Kind::Quad, {control, end, {}}});
  current_ = end;
}

void Path::curveTo(Point end, Point c1, Point c2) {
  elements_.push_back({Kind::Cubic, {c1, c2, end}});
  current_ = end;
}

// close stores no points; only the current point moves back to the sub-path start.
void Path::close() {
  elements_.push_back({Kind::Close, {}});
  current_ = subpathStart_;
}

// No Move is added between the paths, so the other path continues the current sub-path unless it
// begins with its own Move. Appending an empty path leaves the current point and the sub-path
// start as they were.
void Path::append(const Path& other) {
  elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
  if (!other.elements_.empty()) {
    current_ = other.current_;
    subpathStart_ = other.subpathStart_;
  }
}

// No point is added for an empty path, so it returns Rect::null() unchanged. A curve lies inside
// the hull of its control points, so the box can be larger than the drawn curve but never smaller.
Rect Path::controlBounds() const {
  Rect box = Rect::null();
  auto add = [&](Point p) { box = box.unionWith(Rect(p.x, p.y, 0, 0)); };
  for (const Element& e : elements_) {
    switch (e.kind) {
      case Kind::Move:
      case Kind::Line:
        add(e.p[0]);
        break;
      case Kind::Quad:
        add(e.p[0]);
        add(e.p[1]);
        break;
      case Kind::Cubic:
        add(e.p[0]);
        add(e.p[1]);
        add(e.p[2]);
        break;
      case Kind::Close:
        break;
    }
  }
  return box;
}

Path Path::applying(const AffineTransform& t) const {
  Path out = *this;
  for (Element& e : out.elements_)
    for (Point& p : e.p) p = t.apply(p);
  // Both points are moved too, so drawing that continues on the result starts from the transformed
  // positions.
  out.current_ = t.apply(current_);
  out.subpathStart_ = t.apply(subpathStart_);
  return out;
}

}  // namespace lv
