#pragma once
// An off-screen drawing surface of a size in points at a scale: pixel size is the
// size times the scale (rounded up to whole pixels), fully transparent at the
// start, origin top-left, y down. The picture taken from it has the context's
// scale and orientation Up. Never opaque.
//
//   ImageContext ctx = ImageContext::unit(size);
//   ctx.context().drawImage(picture, Rect({}, size));
//   Image result = ctx.takeImage();

#include <memory>

#include "platform/graphics/GraphicsContext.h"

namespace lv {

class ImageContext {
 public:
  ImageContext(Size size, double scale);
  ~ImageContext();
  ImageContext(ImageContext&& other) noexcept = default;
  ImageContext& operator=(ImageContext&&) = delete;
  ImageContext(const ImageContext&) = delete;
  ImageContext& operator=(const ImageContext&) = delete;

  // Scale 1.
  static ImageContext unit(Size size) { return {size, 1.0}; }
  // The device screen's scale.
  static ImageContext screen(Size size) { return {size, screenScale()}; }
  // A context of whole pixels whose user space is y up with the origin at the
  // bottom-left, as a bitmap context is; keeps the given pixel format.
  static ImageContext bitmap(int pixelWidth, int pixelHeight, PixelFormat format);

  // The device's drawing scale (Device::drawingScale: the profile's screen
  // scale, 2 until a host sets one).
  static double screenScale();
  static void setScreenScale(double scale);

  GraphicsContext& context() { return *gc_; }
  Size size() const { return size_; }
  double scale() const { return scale_; }
  // False when the size has no pixels (the picture taken is then "no picture").
  bool isValid() const { return bitmap_ != nullptr; }

  // The bitmap being drawn into, for processing its pixels in place (image
  // processing calls): drawing so far is finished first. Call pixelsChanged()
  // after writing to it. Null when the context has no pixels.
  Bitmap* pixels();
  void pixelsChanged();

  // A copy of the pixels drawn so far; drawing may go on.
  Image image();
  // The pixels drawn so far without a copy; the context is finished afterwards.
  Image takeImage();

 private:
  ImageContext(std::shared_ptr<Bitmap> bitmap, Size size, double scale, bool yUp);
  std::shared_ptr<Bitmap> bitmap_;
  std::unique_ptr<GraphicsContext> gc_;
  Size size_;
  double scale_ = 1.0;
};

}  // namespace lv
