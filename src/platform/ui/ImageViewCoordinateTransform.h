#pragma once
// Maps points and sizes between an image view and the picture it shows, for each
// content mode: from a touch on the view to the picture's coordinates and back.
// "Pixel" coordinates are the picture's points (its pixels at scale 1). Every
// result is rounded down to whole numbers, and (0, 0) also stands for "outside":
// an input outside the accepted area gives (0, 0).
//
// The aspect-fill layout (mode 2) is taken as anchored at the view's top-left
// corner, without the centring offset the view uses to show it.

#include <optional>
#include <string_view>

#include "platform/ui/ImageView.h"

namespace lv {

class ImageViewCoordinateTransform {
 public:
  // A view of `viewSize` (its frame's size) showing a picture of `imageSize` points
  // with content mode `mode` (0 to 12; any other maps everything to (0, 0)).
  ImageViewCoordinateTransform(Size viewSize, Size imageSize, int mode)
      : view_(viewSize), image_(imageSize), mode_(mode) {}
  // Reads the view's frame size, picture size and content mode now.
  explicit ImageViewCoordinateTransform(const ImageView& view);

  Point pixelPointFromViewPoint(Point viewPoint) const;
  Point viewPointFromPixelPoint(Point pixelPoint) const;
  Size pixelSizeFromViewSize(Size viewSize) const;
  Size viewSizeFromPixelSize(Size pixelSize) const;

 private:
  // The one factor of the aspect modes (1, 2) when the shapes differ.
  double aspectFactor() const;
  bool hasGeometry() const;

  Size view_;
  Size image_;
  int mode_;
};

// The four mappings on an image view as it is now.
Point pixelPointFromViewPoint(const ImageView& view, Point viewPoint);
Point viewPointFromPixelPoint(const ImageView& view, Point pixelPoint);
Size pixelSizeFromViewSize(const ImageView& view, Size viewSize);
Size viewSizeFromPixelSize(const ImageView& view, Size pixelSize);

// A rectangle answering the keys "x" and "y" with its origin; any other key is not
// answered here (nullopt).
std::optional<double> rectValueForKey(const Rect& rect, std::string_view key);

}  // namespace lv
