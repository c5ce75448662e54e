/*
 * Builds the off-screen contexts: each wraps a Cairo context drawing into a shared bitmap's
 * surface, or into an empty surface when there are no pixels. Before pixels or a picture are
 * handed out, pending mask drawing and the surface are flushed, so they include all drawing so
 * far.
 */
#include "platform/graphics/ImageContext.h"

#include <cmath>

#include "platform/graphics/backend/GraphicsBackend.h"
#include "platform/runtime/Device.h"

namespace lv {

namespace {
// Rounds up to whole pixels. For example, 10.3 points at scale 2 gives 20.6, then 21, while
// 20.0000001 stays 20. Zero, negative, NaN or infinite sizes give 0, so the bitmap has no pixels.
int pixelsFor(double points, double scale) {
  const double px = points * scale;
  if (!(px > 0) || !std::isfinite(px)) return 0;
  // Sizes that are whole up to floating-point noise stay whole.
  return static_cast<int>(std::ceil(px - 1e-6));
}
}  // namespace

double ImageContext::screenScale() { return Device::drawingScale(); }
void ImageContext::setScreenScale(double scale) { Device::setDrawingScale(scale); }

// A scale of zero or less falls back to 1, both for the pixel size and for the stored scale.
ImageContext::ImageContext(Size size, double scale)
    : ImageContext(Bitmap::create(pixelsFor(size.width, scale > 0 ? scale : 1.0),
                                  pixelsFor(size.height, scale > 0 ? scale : 1.0)),
                   size, scale > 0 ? scale : 1.0, false) {}

ImageContext ImageContext::bitmap(int pixelWidth, int pixelHeight, PixelFormat format) {
  return ImageContext(Bitmap::create(pixelWidth, pixelHeight, format), Size(pixelWidth, pixelHeight), 1.0, true);
}

ImageContext::ImageContext(std::shared_ptr<Bitmap> bitmap, Size size, double scale, bool yUp)
    : bitmap_(std::move(bitmap)), size_(size), scale_(scale) {
  // A context without pixels still takes drawing (into nothing).
  auto target = bitmap_ ? CairoSurfacePtr::retain(GraphicsBackend::surface(*bitmap_))
                        : CairoSurfacePtr::adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0));
  auto cr = CairoPtr::adopt(cairo_create(target.get()));
  // Flips y around the pixel height so the origin is bottom-left. No point scaling is applied,
  // since bitmap contexts have scale 1.
  if (yUp) {
    cairo_translate(cr.get(), 0, bitmap_ ? bitmap_->height() : 0);
    cairo_scale(cr.get(), 1, -1);
  } else {
    cairo_scale(cr.get(), scale_, scale_);
  }
  gc_ = GraphicsBackend::contextFor(std::move(cr));
}

ImageContext::~ImageContext() = default;

Bitmap* ImageContext::pixels() {
  if (!bitmap_ || !gc_) return nullptr;
  gc_->flushMasks();
  cairo_surface_flush(GraphicsBackend::surface(*bitmap_));
  return bitmap_.get();
}

void ImageContext::pixelsChanged() {
  if (bitmap_) bitmap_->pixelsChanged();
}

Image ImageContext::image() {
  if (!bitmap_ || !gc_) return {};
  gc_->flushMasks();
  cairo_surface_flush(GraphicsBackend::surface(*bitmap_));
  return Image(bitmap_->copy(), scale_, Orientation::Up);
}

// Afterwards bitmap_ and gc_ are empty, so isValid() is false and pixels(), image() and
// takeImage() return nothing.
Image ImageContext::takeImage() {
  if (!bitmap_ || !gc_) return {};
  gc_.reset();  // finishes the drawing and lets go of the surface
  cairo_surface_flush(GraphicsBackend::surface(*bitmap_));
  Image out(std::move(bitmap_), scale_, Orientation::Up);
  return out;
}

}  // namespace lv
