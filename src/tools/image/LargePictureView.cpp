#include "tools/image/LargePictureView.h"

#include <cmath>

#include "platform/graphics/ImageContext.h"

namespace lv {

namespace {

// Densities this close count as one (a product of scales seldom comes out exact).
constexpr double kSameDensity = 1e-9;

}  // namespace

void LargePictureView::renderContent(GraphicsContext& gc, const Rect& bounds) {
  const Image& picture = image();
  if (!picture) return;
  const Rect r = imageRectForContentMode(contentMode(), picture.size(), bounds.size).offset(bounds.x(), bounds.y());
  // A copy stands in for the picture only where it is drawn upright at one
  // density across and down, and only when the picture has more pixels than
  // that drawing needs; anything else draws the picture itself.
  const AffineTransform m = gc.ctm();
  const double density = m.a;
  const bool upright = m.b == 0 && m.c == 0 && density > 0 && std::abs(m.d - density) < kSameDensity;
  const bool larger = picture.pixelWidth() > r.width() * density || picture.pixelHeight() > r.height() * density;
  if (!upright || !larger || r.isEmpty()) {
    ImageView::renderContent(gc, bounds);
    return;
  }
  const Image& copy = copyFor(r.size, density);
  gc.drawImage(copy ? copy : picture, r);
}

const Image& LargePictureView::copyFor(Size size, double density) {
  for (const Copy& c : copies_)
    if (c.pixels && c.source.isSame(image()) && c.size == size && std::abs(c.density - density) < kSameDensity)
      return c.pixels;
  ImageContext ctx(size, density);
  ctx.context().drawImage(image(), Rect(0, 0, size.width, size.height));
  Copy& slot = copies_[nextCopy_];
  nextCopy_ = (nextCopy_ + 1) % copies_.size();
  slot = {image(), size, density, ctx.takeImage()};
  return slot.pixels;
}

}  // namespace lv
