/*
 * Draws the picture in the rectangle its content mode gives within the bounds. A display image, if
 * set, is drawn in place of the picture but is positioned from the picture's own size.
 */
#include "platform/ui/ImageView.h"

#include <algorithm>

namespace lv {

// Every constructor turns touches off.
ImageView::ImageView() { setUserInteractionEnabled(false); }

ImageView::ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(const Image& image) : View(Rect({0, 0}, image.size())), image_(image) {
  setUserInteractionEnabled(false);
}

void ImageView::setImage(const Image& image) {
  if (image.isSame(image_)) return;
  image_ = image;
  // A different picture invalidates the display image, which was made for the old one.
  displayImage_ = {};
  setNeedsDisplay();
}

void ImageView::setDisplayImage(const Image& image) {
  if (image.isSame(displayImage_)) return;
  displayImage_ = image;
  setNeedsDisplay();
}

Rect ImageView::imageRectForContentMode(ContentMode mode, Size image, Size box) {
  const double w = image.width, h = image.height, W = box.width, H = box.height;
  switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
      return {0, 0, W, H};
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
      // A picture with no area falls back to filling the bounds.
      if (w <= 0 || h <= 0) return {0, 0, W, H};
      const double sx = W / w, sy = H / h;
      // Fit takes the smaller factor and fill the larger. For example, 200×100 in 100×100: fit
      // gives s = 0.5, so 100×50 at (0, 25), and fill gives s = 1, so 200×100 at (−50, 0).
      const double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
      return {(W - w * s) * 0.5, (H - h * s) * 0.5, w * s, h * s};
    }
    case ContentMode::Center:
      // A picture larger than the bounds gets a negative origin and overhangs both sides.
      return {(W - w) * 0.5, (H - h) * 0.5, w, h};
    case ContentMode::Top:
      return {(W - w) * 0.5, 0, w, h};
    case ContentMode::Bottom:
      return {(W - w) * 0.5, H - h, w, h};
    case ContentMode::Left:
      return {0, (H - h) * 0.5, w, h};
    case ContentMode::Right:
      return {W - w, (H - h) * 0.5, w, h};
    case ContentMode::TopLeft:
      return {0, 0, w, h};
    case ContentMode::TopRight:
      return {W - w, 0, w, h};
    case ContentMode::BottomLeft:
      return {0, H - h, w, h};
    case ContentMode::BottomRight:
      return {W - w, H - h, w, h};
  }
  return {0, 0, W, H};
}

void ImageView::renderContent(GraphicsContext& gc, const Rect& bounds) {
  if (!image_) return;
  // The offset moves the layout from bounds-relative coordinates into the bounds passed in.
  const Rect r = imageRectForContentMode(contentMode(), image_.size(), bounds.size).offset(bounds.x(), bounds.y());
  gc.drawImage(displayImage_ ? displayImage_ : image_, r);
}

}  // namespace lv
