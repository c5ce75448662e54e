#pragma once
// Drawing onto a bitmap's own pixels, within rectangles of whole pixels: the
// way a picture only one owner holds is changed where a stroke lands instead of
// being copied whole. Nothing is cleared first; drawing outside the rectangles
// leaves the pixels as they are. The bitmap must be one nobody else reads while
// it is drawn into.
//
//   InPlaceContext ctx(canvas, 1.0, {{0, 0, 128, 128}});
//   ctx.context().drawImage(layer, Rect({}, ctx.size()));
//   ctx.finish();

#include <memory>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsContext.h"

namespace lv {

// A rectangle of whole pixels of a bitmap: origin top-left, y down.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool isEmpty() const { return width <= 0 || height <= 0; }
  int maxX() const { return x + width; }
  int maxY() const { return y + height; }
  bool operator==(const PixelRect&) const = default;
};

class InPlaceContext {
 public:
  // User space is in points at `scale` (the size is the pixel size divided by
  // it), origin top-left, y down, as an ImageContext of that size and scale.
  InPlaceContext(std::shared_ptr<Bitmap> bitmap, double scale, const std::vector<PixelRect>& clip);
  ~InPlaceContext();
  InPlaceContext(const InPlaceContext&) = delete;
  InPlaceContext& operator=(const InPlaceContext&) = delete;

  GraphicsContext& context() { return *gc_; }
  Size size() const { return size_; }
  // Finishes the drawing: the bitmap's pixels hold it afterwards. The
  // destructor finishes too.
  void finish();

 private:
  std::shared_ptr<Bitmap> bitmap_;
  std::unique_ptr<GraphicsContext> gc_;
  Size size_;
};

}  // namespace lv
