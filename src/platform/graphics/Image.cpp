/*
 * Converts between EXIF orientation values and orientation codes, and computes a picture's shown
 * size in points and its bitmap-to-shown transform from the bitmap's pixel size, scale and
 * orientation.
 */
#include "platform/graphics/Image.h"

namespace lv {

// EXIF value 1 is not listed; it falls to the default, Up.
Orientation orientationFromExif(int exif) {
  switch (exif) {
    case 3:
      return Orientation::Down;
    case 8:
      return Orientation::Left;
    case 6:
      return Orientation::Right;
    case 2:
      return Orientation::UpMirrored;
    case 4:
      return Orientation::DownMirrored;
    case 5:
      return Orientation::LeftMirrored;
    case 7:
      return Orientation::RightMirrored;
    default:
      return Orientation::Up;
  }
}

int exifFromOrientation(Orientation o) {
  switch (o) {
    case Orientation::Up:
      return 1;
    case Orientation::Down:
      return 3;
    case Orientation::Left:
      return 8;
    case Orientation::Right:
      return 6;
    case Orientation::UpMirrored:
      return 2;
    case Orientation::DownMirrored:
      return 4;
    case Orientation::LeftMirrored:
      return 5;
    case Orientation::RightMirrored:
      return 7;
  }
  // Reached only for a value outside the enum.
  return 1;
}

// A scale that is not positive, or NaN, becomes 1, so size() never divides by zero or a negative.
Image::Image(std::shared_ptr<const Bitmap> bitmap, double scale, Orientation orientation)
    : bitmap_(std::move(bitmap)), scale_(scale > 0 ? scale : 1.0), orientation_(orientation) {}

static bool isQuarterTurn(Orientation o) {
  return o == Orientation::Left || o == Orientation::Right || o == Orientation::LeftMirrored ||
         o == Orientation::RightMirrored;
}

Size Image::size() const {
  if (!bitmap_) return {};
  const double w = bitmap_->width() / scale_;
  const double h = bitmap_->height() / scale_;
  // Example: a 300×200 bitmap at scale 2 is 150×100 points, or 100×150 for Right.
  return isQuarterTurn(orientation_) ? Size{h, w} : Size{w, h};
}

AffineTransform Image::bitmapToShown() const {
  const double bw = pixelWidth();
  const double bh = pixelHeight();
  // For quarter turns the shown space is bh wide; e.g. Right with a 4×3 bitmap sends pixel (0, 0)
  // to (3, 0), the top-right corner of the 3-wide shown picture.
  switch (orientation_) {
    case Orientation::Up:
      return {};
    case Orientation::Down:
      return {-1, 0, 0, -1, bw, bh};
    case Orientation::Left:
      return {0, -1, 1, 0, 0, bw};  // (x, y) → (y, bw − x)
    case Orientation::Right:
      return {0, 1, -1, 0, bh, 0};  // (x, y) → (bh − y, x)
    case Orientation::UpMirrored:
      return {-1, 0, 0, 1, bw, 0};  // (x, y) → (bw − x, y)
    case Orientation::DownMirrored:
      return {1, 0, 0, -1, 0, bh};  // (x, y) → (x, bh − y)
    case Orientation::LeftMirrored:
      return {0, 1, 1, 0, 0, 0};  // (x, y) → (y, x)
    case Orientation::RightMirrored:
      return {0, -1, -1, 0, bh, bw};  // (x, y) → (bh − y, bw − x)
  }
  return {};
}

}  // namespace lv
