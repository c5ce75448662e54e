#pragma once
// A stored bitmap: whole pixels in one native-endian 32-bit word each, 0xAARRGGBB
// with premultiplied colour (Argb32), or with the alpha byte unused for bitmaps
// known to be opaque (Rgb24). Immutable once made; pictures share it through
// std::shared_ptr<const Bitmap>.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/geometry/Geometry.h"

namespace lv {

enum class PixelFormat { Argb32, Rgb24 };

class Bitmap {
 public:
  // A new bitmap of the given size, every pixel transparent (or black for RGB24).
  // Returns nothing when the size is not positive or the memory cannot be had.
  static std::shared_ptr<Bitmap> create(int width, int height, PixelFormat format = PixelFormat::Argb32);
  // Like create, but the pixels are left undefined: for makers that write every
  // pixel before the bitmap is shared. Saves zeroing a photo-sized bitmap.
  static std::shared_ptr<Bitmap> createForOverwrite(int width, int height, PixelFormat format = PixelFormat::Argb32);
  // A bitmap over pixels someone else holds (a mapped camera frame), read in
  // place with no copy; `release` runs once when the bitmap goes, and also when
  // nothing can be made (then the result is empty). `stride` is in bytes.
  static std::shared_ptr<Bitmap> wrap(uint8_t* pixels, int width, int height, int stride, PixelFormat format,
                                      std::function<void()> release);
  ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }
  PixelFormat format() const { return format_; }
  const uint8_t* data() const { return data_; }
  // Writable only while the bitmap is being made, before anyone shares it; call
  // pixelsChanged() after writing, before the bitmap is drawn or shared.
  uint8_t* mutableData() { return data_; }
  void pixelsChanged();

  // The pixel at (x, y) as premultiplied ARGB (0xAARRGGBB); RGB24 reads as opaque.
  // (x, y) must lie inside the bitmap: a read outside stops the app.
  uint32_t pixel(int x, int y) const;

  // The part inside `pixelRect`: widened outward to whole pixels, clipped to the
  // bitmap; nothing when no pixel is left.
  std::shared_ptr<Bitmap> cropped(const Rect& pixelRect) const;

  // A deep copy (for contexts that keep drawing after a picture is taken).
  std::shared_ptr<Bitmap> copy() const;

 private:
  friend class GraphicsBackend;
  struct Surface;  // the drawing backend's surface over the pixels: backend/GraphicsBackend.h
  explicit Bitmap(std::unique_ptr<Surface> surface);
  std::unique_ptr<Surface> surface_;
  uint8_t* data_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  PixelFormat format_ = PixelFormat::Argb32;
};

}  // namespace lv
