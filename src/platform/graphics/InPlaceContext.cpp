#include "platform/graphics/InPlaceContext.h"

#include "platform/graphics/backend/GraphicsBackend.h"

namespace lv {

InPlaceContext::InPlaceContext(std::shared_ptr<Bitmap> bitmap, double scale, const std::vector<PixelRect>& clip)
    : bitmap_(std::move(bitmap)) {
  if (!(scale > 0)) scale = 1.0;
  auto target = bitmap_ ? CairoSurfacePtr::retain(GraphicsBackend::surface(*bitmap_))
                        : CairoSurfacePtr::adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0));
  auto cr = CairoPtr::adopt(cairo_create(target.get()));
  // The clip is laid in device pixels, before the scale: whole pixels at any
  // scale, so nothing at its edges is blended.
  cairo_new_path(cr.get());
  for (const PixelRect& r : clip)
    if (!r.isEmpty()) cairo_rectangle(cr.get(), r.x, r.y, r.width, r.height);
  cairo_clip(cr.get());
  cairo_scale(cr.get(), scale, scale);
  if (bitmap_) size_ = Size(bitmap_->width() / scale, bitmap_->height() / scale);
  gc_ = GraphicsBackend::contextFor(std::move(cr));
}

InPlaceContext::~InPlaceContext() { finish(); }

void InPlaceContext::finish() {
  if (!gc_) return;
  gc_.reset();  // finishes the drawing and lets go of the surface
  if (bitmap_) {
    cairo_surface_flush(GraphicsBackend::surface(*bitmap_));
    bitmap_->pixelsChanged();
  }
}

}  // namespace lv
