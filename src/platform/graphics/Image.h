#pragma once
// A picture: a shared, immutable stored bitmap with a scale (pixels per point: 1, 2
// or 3) and an orientation code 0–7 that says how the stored bitmap is turned to be
// shown upright. A default-constructed Image is "no picture".
//
// Orientation codes: 0 up, 1 down (half turn), 2 left (quarter turn
// anticlockwise), 3 right (quarter turn clockwise), 4 up mirrored, 5 down
// mirrored, 6 left mirrored, 7 right mirrored.

#include <memory>

#include "platform/geometry/AffineTransform.h"
#include "platform/graphics/Bitmap.h"

namespace lv {

enum class Orientation : int {
  Up = 0,
  Down = 1,
  Left = 2,
  Right = 3,
  UpMirrored = 4,
  DownMirrored = 5,
  LeftMirrored = 6,
  RightMirrored = 7,
};

// The orientation code for a file's EXIF orientation (1–8); anything else is Up.
Orientation orientationFromExif(int exif);
int exifFromOrientation(Orientation o);

class Image {
 public:
  Image() = default;
  Image(std::shared_ptr<const Bitmap> bitmap, double scale = 1.0, Orientation orientation = Orientation::Up);

  bool isNull() const { return !bitmap_; }
  explicit operator bool() const { return bitmap_ != nullptr; }

  const std::shared_ptr<const Bitmap>& bitmap() const { return bitmap_; }
  double scale() const { return scale_; }
  Orientation orientation() const { return orientation_; }
  int pixelWidth() const { return bitmap_ ? bitmap_->width() : 0; }
  int pixelHeight() const { return bitmap_ ? bitmap_->height() : 0; }

  // Size in points of the picture as shown: pixel size ÷ scale, sides swapped for
  // the quarter-turn orientations.
  Size size() const;

  // Maps the stored bitmap's pixel space (y down) onto the shown picture's pixel
  // space (y down): the transform drawing "as shown" uses.
  AffineTransform bitmapToShown() const;

  // Two pictures are the same picture when they share bitmap, scale and orientation.
  bool isSame(const Image& o) const {
    return bitmap_ == o.bitmap_ && scale_ == o.scale_ && orientation_ == o.orientation_;
  }

 private:
  std::shared_ptr<const Bitmap> bitmap_;
  double scale_ = 1.0;
  Orientation orientation_ = Orientation::Up;
};

}  // namespace lv
