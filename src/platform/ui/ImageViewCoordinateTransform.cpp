/*
 * Converts between view and picture coordinates using only three values read once: the view size,
 * the picture size and the mode number. Each mapping first checks the input against the source
 * area and then switches on the mode. Modes 0 and 3 scale each axis separately, and modes 1 and 2
 * use one factor from aspectFactor. Modes 4 to 12 only shift the picture, so sizes pass through
 * unscaled.
 */
#include "platform/ui/ImageViewCoordinateTransform.h"

#include <cmath>

namespace lv {

namespace {
Point floored(double x, double y) { return {std::floor(x), std::floor(y)}; }
Size flooredSize(double w, double h) { return {std::floor(w), std::floor(h)}; }
}  // namespace

ImageViewCoordinateTransform::ImageViewCoordinateTransform(const ImageView& view)
    : view_(view.frame().size), image_(view.image().size()), mode_(static_cast<int>(view.contentMode())) {}

bool ImageViewCoordinateTransform::hasGeometry() const {
  // Without a picture or with an empty view every factor would divide by zero:
  // everything counts as outside.
  return view_.width > 0 && view_.height > 0 && image_.width > 0 && image_.height > 0;
}

double ImageViewCoordinateTransform::aspectFactor() const {
  const double Vw = view_.width, Vh = view_.height, Iw = image_.width, Ih = image_.height;
  // For example, view 200×100 with picture 100×100: the view is wider, so mode 1 takes Vh/Ih = 1
  // (limited by height) and mode 2 takes Vw/Iw = 2.
  const bool wider = Vw / Vh > Iw / Ih;
  if (mode_ == 1) return wider ? Vh / Ih : Vw / Iw;
  return wider ? Vw / Iw : Vh / Ih;  // mode 2
}

Point ImageViewCoordinateTransform::pixelPointFromViewPoint(Point p) const {
  const double Px = p.x, Py = p.y;
  const double Vw = view_.width, Vh = view_.height, Iw = image_.width, Ih = image_.height;
  // Points on the view's edges are accepted.
  if (!hasGeometry() || Px < 0 || Py < 0 || Px > Vw || Py > Vh) return {};
  const double rv = Vw / Vh, ri = Iw / Ih;
  // mx and my are the offsets of a picture centred at its own size; dx and dy are those of one
  // pushed to the right or bottom edge.
  const double mx = Vw * 0.5 - Iw * 0.5, my = Vh * 0.5 - Ih * 0.5;
  const double dx = Vw - Iw, dy = Vh - Ih;
  const bool acrossCentred = mx <= Px && Px <= Vw * 0.5 + Iw * 0.5;
  const bool downCentred = my <= Py && Py <= Vh * 0.5 + Ih * 0.5;
  switch (mode_) {
    case 0:
    case 3:
      return floored(Px / (Vw / Iw), Py / (Vh / Ih));
    case 1:
    case 2: {
      // Shapes that are exactly equal take the per-axis path, which is the same scale on both
      // axes.
      if (rv == ri) return floored(Px / (Vw / Iw), Py / (Vh / Ih));
      const double s = aspectFactor();
      if (mode_ == 2) return floored(Px / s, Py / s);
      // The view is wider than the picture, so the picture spans the height and is centred across.
      // With a 200×100 view, a 100×100 picture and s = 1: x0 = 50, so Px = 120 gives x 70, and Px
      // = 30 is outside.
      if (rv > ri) {
        const double x0 = Vw * 0.5 - s * Iw * 0.5;
        if (x0 <= Px && Px <= Vw * 0.5 + s * Iw * 0.5) return floored((Px - x0) / s, Py / s);
        return {};
      }
      const double y0 = Vh * 0.5 - s * Ih * 0.5;
      if (y0 <= Py && Py <= Vh * 0.5 + s * Ih * 0.5) return floored(Px / s, (Py - y0) / s);
      return {};
    }
    case 4:
      return acrossCentred && downCentred ? floored(Px - mx, Py - my) : Point{};
    case 5:
      // The picture sits at the top edge, so only Py ≤ Ih lies on it.
      return acrossCentred && Py <= Ih ? floored(Px - mx, Py) : Point{};
    case 6:
      return acrossCentred && Py >= dy ? floored(Px - mx, Py - dy) : Point{};
    case 7:
      return Px <= Iw && downCentred ? floored(Px, Py - my) : Point{};
    case 8:
      return Px >= dx && downCentred ? floored(Px - dx, Py - my) : Point{};
    case 9:
      return Px <= Iw && Py <= Ih ? floored(Px, Py) : Point{};
    case 10:
      return Px >= dx && Py <= Ih ? floored(Px - dx, Py) : Point{};
    case 11:
      return Px <= Iw && Py >= dy ? floored(Px, Py - dy) : Point{};
    case 12:
      return Px >= dx && Py >= dy ? floored(Px - dx, Py - dy) : Point{};
    default:
      return {};
  }
}

Point ImageViewCoordinateTransform::viewPointFromPixelPoint(Point q) const {
  const double Qx = q.x, Qy = q.y;
  const double Vw = view_.width, Vh = view_.height, Iw = image_.width, Ih = image_.height;
  // Pixel inputs must lie within the picture, edges included.
  if (!hasGeometry() || Qx < 0 || Qy < 0 || Qx > Iw || Qy > Ih) return {};
  const double rv = Vw / Vh, ri = Iw / Ih;
  const double mx = Vw * 0.5 - Iw * 0.5, my = Vh * 0.5 - Ih * 0.5;
  const double dx = Vw - Iw, dy = Vh - Ih;
  switch (mode_) {
    case 0:
    case 3:
      return floored(Qx * (Vw / Iw), Qy * (Vh / Ih));
    case 1:
    case 2: {
      if (rv == ri) return floored(Qx * (Vw / Iw), Qy * (Vh / Ih));
      const double s = aspectFactor();
      if (mode_ == 2) return floored(Qx * s, Qy * s);
      // This is the inverse of the fit mapping above: scale, then add the centring margin along
      // the wider axis.
      if (rv > ri) return floored(Vw * 0.5 - Iw * 0.5 * s + Qx * s, Qy * s);
      return floored(Qx * s, Vh * 0.5 - Ih * 0.5 * s + Qy * s);
    }
    case 4:
      return floored(Qx + mx, Qy + my);
    case 5:
      return floored(Qx + mx, Qy);
    case 6:
      return floored(Qx + mx, Qy + dy);
    case 7:
      return floored(Qx, Qy + my);
    case 8:
      return floored(Qx + dx, Qy + my);
    case 9:
      return floored(Qx, Qy);
    case 10:
      return floored(Qx + dx, Qy);
    case 11:
      return floored(Qx, Qy + dy);
    case 12:
      return floored(Qx + dx, Qy + dy);
    default:
      return {};
  }
}

Size ImageViewCoordinateTransform::pixelSizeFromViewSize(Size s) const {
  const double Vw = view_.width, Vh = view_.height, Iw = image_.width, Ih = image_.height;
  if (!hasGeometry() || s.width < 0 || s.height < 0 || s.width > Vw || s.height > Vh) return {};
  // The same per-axis scaling as the point mappings, but with no offset, since a size does not
  // depend on where the picture lies.
  if (mode_ == 0 || mode_ == 3 || ((mode_ == 1 || mode_ == 2) && Vw / Vh == Iw / Ih))
    return flooredSize(s.width / (Vw / Iw), s.height / (Vh / Ih));
  if (mode_ == 1 || mode_ == 2) {
    const double f = aspectFactor();
    return flooredSize(s.width / f, s.height / f);
  }
  // The fixed-size modes draw the picture at its own size, so a size maps one to one.
  if (mode_ >= 4 && mode_ <= 12) return flooredSize(s.width, s.height);
  return {};
}

Size ImageViewCoordinateTransform::viewSizeFromPixelSize(Size s) const {
  const double Vw = view_.width, Vh = view_.height, Iw = image_.width, Ih = image_.height;
  if (!hasGeometry() || s.width < 0 || s.height < 0 || s.width > Iw || s.height > Ih) return {};
  if (mode_ == 0 || mode_ == 3 || ((mode_ == 1 || mode_ == 2) && Vw / Vh == Iw / Ih))
    return flooredSize(s.width * (Vw / Iw), s.height * (Vh / Ih));
  if (mode_ == 1 || mode_ == 2) {
    const double f = aspectFactor();
    return flooredSize(s.width * f, s.height * f);
  }
  if (mode_ >= 4 && mode_ <= 12) return flooredSize(s.width, s.height);
  return {};
}

Point pixelPointFromViewPoint(const ImageView& view, Point p) {
  return ImageViewCoordinateTransform(view).pixelPointFromViewPoint(p);
}
Point viewPointFromPixelPoint(const ImageView& view, Point p) {
  return ImageViewCoordinateTransform(view).viewPointFromPixelPoint(p);
}
Size pixelSizeFromViewSize(const ImageView& view, Size s) {
  return ImageViewCoordinateTransform(view).pixelSizeFromViewSize(s);
}
Size viewSizeFromPixelSize(const ImageView& view, Size s) {
  return ImageViewCoordinateTransform(view).viewSizeFromPixelSize(s);
}

// Only the origin's two coordinates are answered, and key matching is exact.
std::optional<double> rectValueForKey(const Rect& rect, std::string_view key) {
  if (key == "x") return rect.origin.x;
  if (key == "y") return rect.origin.y;
  return std::nullopt;
}

}  // namespace lv
