/*
 * Links the graphics layer's opaque types to Cairo and Pango: it wraps a Cairo context in a new
 * GraphicsContext and a checked image surface in a Bitmap, hands out the Cairo or Pango handle
 * behind a context, bitmap or font, and replays a Path into a Cairo context.
 */
#include "platform/graphics/backend/GraphicsBackend.h"

namespace lv {

std::unique_ptr<GraphicsContext> GraphicsBackend::contextFor(CairoPtr cr) {
  auto backend = std::make_unique<GraphicsContext::Backend>();
  backend->cr = std::move(cr);
  return std::unique_ptr<GraphicsContext>(new GraphicsContext(std::move(backend)));
}

cairo_t* GraphicsBackend::cairo(GraphicsContext& gc) { return gc.backend_->cr.get(); }

void GraphicsBackend::setSourceColor(GraphicsContext& gc, const Color& c) { gc.applyColor(c); }

void GraphicsBackend::addPath(cairo_t* cr, const Path& path) {
  // cur tracks each element's end point, because a quadratic element carries only its control and
  // end points and needs its start to be made cubic.
  Point cur;
  for (const Path::Element& e : path.elements()) {
    switch (e.kind) {
      case Path::Kind::Move:
        cairo_move_to(cr, e.p[0].x, e.p[0].y);
        cur = e.p[0];
        break;
      case Path::Kind::Line:
        cairo_line_to(cr, e.p[0].x, e.p[0].y);
        cur = e.p[0];
        break;
      case Path::Kind::Quad: {
        // Degree elevation: the cubic with the same shape as the quadratic curve.
        const Point c = e.p[0], end = e.p[1];
        // With cur (0,0), control (3,3) and end (6,0), c1 is (2,2) and c2 is (4,2).
        const Point c1 = cur + (c - cur) * (2.0 / 3.0);
        const Point c2 = end + (c - end) * (2.0 / 3.0);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
        cur = end;
        break;
      }
      case Path::Kind::Cubic:
        cairo_curve_to(cr, e.p[0].x, e.p[0].y, e.p[1].x, e.p[1].y, e.p[2].x, e.p[2].y);
        cur = e.p[2];
        break;
      case Path::Kind::Close: {
        cairo_close_path(cr);
        double x, y;
        // After closing, Cairo's current point is the subpath's start, so a following quadratic
        // starts from there.
        cairo_get_current_point(cr, &x, &y);
        cur = {x, y};
        break;
      }
    }
  }
}

cairo_surface_t* GraphicsBackend::surface(const Bitmap& bitmap) { return bitmap.surface_->cairo.get(); }

std::shared_ptr<Bitmap> GraphicsBackend::adoptSurface(CairoSurfacePtr surface) {
  // A null, failed or non-image surface yields no bitmap.
  if (!surface || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(surface.get()) != CAIRO_SURFACE_TYPE_IMAGE)
    return nullptr;
  auto holder = std::make_unique<Bitmap::Surface>();
  holder->cairo = std::move(surface);
  return std::shared_ptr<Bitmap>(new Bitmap(std::move(holder)));
}

const PangoFontDescription* GraphicsBackend::description(const Font& font) { return font.description_->pango.get(); }

}  // namespace lv
