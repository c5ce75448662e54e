#include "platform/graphics/ImageContext.h"

#include <atomic>
#include <cmath>

namespace lv {

namespace {
std::atomic<double> gScreenScale{2.0};

int pixelsFor(double points, double scale) {
  const double px = points * scale;
  if (!(px > 0) || !std::isfinite(px)) return 0;
  // Sizes that are whole up to floating-point noise stay whole.
  return static_cast<int>(std::ceil(px - 1e-6));
}
}  // namespace

double ImageContext::screenScale() { return gScreenScale.load(); }
void ImageContext::setScreenScale(double scale) { gScreenScale.store(scale > 0 ? scale : 1.0); }

ImageContext::ImageContext(Size size, double scale)
    : ImageContext(Bitmap::create(pixelsFor(size.width, scale > 0 ? scale : 1.0),
                                  pixelsFor(size.height, scale > 0 ? scale : 1.0)),
                   size, scale > 0 ? scale : 1.0, false) {}

ImageContext ImageContext::bitmap(int pixelWidth, int pixelHeight, PixelFormat format) {
  return ImageContext(Bitmap::create(pixelWidth, pixelHeight, format), Size(pixelWidth, pixelHeight), 1.0, true);
}

ImageContext::ImageContext(std::shared_ptr<Bitmap> bitmap, Size size, double scale, bool yUp)
    : bitmap_(std::move(bitmap)), size_(size), scale_(scale) {
  cairo_surface_t* target =
      bitmap_ ? cairo_surface_reference(bitmap_->surface()) : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
  cr_ = cairo_create(target);
  cairo_surface_destroy(target);
  if (yUp) {
    cairo_translate(cr_, 0, bitmap_ ? bitmap_->height() : 0);
    cairo_scale(cr_, 1, -1);
  } else {
    cairo_scale(cr_, scale_, scale_);
  }
  gc_ = std::make_unique<GraphicsContext>(cr_);
}

ImageContext::ImageContext(ImageContext&& o) noexcept
    : bitmap_(std::move(o.bitmap_)), cr_(o.cr_), gc_(std::move(o.gc_)), size_(o.size_), scale_(o.scale_) {
  o.cr_ = nullptr;
}

ImageContext::~ImageContext() {
  gc_.reset();
  if (cr_) cairo_destroy(cr_);
}

Bitmap* ImageContext::pixels() {
  if (!bitmap_ || !gc_) return nullptr;
  gc_->flushMasks();
  cairo_surface_flush(bitmap_->surface());
  return bitmap_.get();
}

void ImageContext::pixelsChanged() {
  if (bitmap_) cairo_surface_mark_dirty(bitmap_->surface());
}

Image ImageContext::image() {
  if (!bitmap_ || !gc_) return {};
  gc_->flushMasks();
  cairo_surface_flush(bitmap_->surface());
  return Image(bitmap_->copy(), scale_, Orientation::Up);
}

Image ImageContext::takeImage() {
  if (!bitmap_ || !gc_) return {};
  gc_.reset();
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_flush(bitmap_->surface());
  Image out(std::move(bitmap_), scale_, Orientation::Up);
  return out;
}

}  // namespace lv
