#pragma once
// A stored bitmap: whole pixels in Cairo's native 32-bit layout (ARGB32
// premultiplied, or RGB24 for bitmaps known to be opaque). Immutable once made;
// pictures share it through std::shared_ptr<const Bitmap>.

#include <cairo.h>

#include <cstdint>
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
  // Takes over a Cairo image surface (one reference).
  static std::shared_ptr<Bitmap> adopt(cairo_surface_t* surface);

  ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }
  PixelFormat format() const { return format_; }
  const uint8_t* data() const { return data_; }
  // Writable only while the bitmap is being made, before anyone shares it.
  uint8_t* mutableData() { return data_; }
  // Tells the drawing layer that mutableData() was written (a new bitmap counts
  // as clear, and drawing a clear bitmap draws nothing, until this is called).
  void markDirty();
  cairo_surface_t* surface() const { return surface_; }

  // The pixel at (x, y) as premultiplied ARGB (0xAARRGGBB); RGB24 reads as opaque.
  uint32_t pixel(int x, int y) const;

  // The part inside `pixelRect`: widened outward to whole pixels, clipped to the
  // bitmap; nothing when no pixel is left.
  std::shared_ptr<Bitmap> cropped(const Rect& pixelRect) const;

  // A deep copy (for contexts that keep drawing after a picture is taken).
  std::shared_ptr<Bitmap> copy() const;

 private:
  explicit Bitmap(cairo_surface_t* surface);
  cairo_surface_t* surface_ = nullptr;
  uint8_t* data_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  PixelFormat format_ = PixelFormat::Argb32;
};

}  // namespace lv
