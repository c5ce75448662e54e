/*
 * Draws control images three ways: plainly with a fade, as a template filled with a tint, and
 * darkened for a pressed state. It also fits an image's rectangle into a box. The tinted and
 * pressed cases both go through drawComposited, whose layer keeps their blend modes acting on the
 * image alone.
 */
#include "platform/ui/ControlStyle.h"

#include <algorithm>

namespace lv::ControlStyle {

namespace {

// Paints `image` into a group, lets `overlay` paint over its coverage only, and
// puts the group down with `alpha`.
template <class Overlay>
void drawComposited(GraphicsContext& gc, const Image& image, const Rect& r, double alpha, Overlay overlay) {
  gc.beginTransparencyLayer();
  gc.drawImage(image, r);
  {
    // The guard restores the overlay's blend mode and fill colour before the layer ends.
    GraphicsStateGuard guard(gc);
    overlay();
  }
  gc.endTransparencyLayer(alpha);
}

}  // namespace

void drawImage(GraphicsContext& gc, const Image& image, const Rect& r, bool asTemplate, const Color& tint,
               double alpha) {
  if (!image || r.isEmpty()) return;
  if (!asTemplate) {
    gc.drawImage(image, r, BlendMode::Normal, alpha);
    return;
  }
  drawComposited(gc, image, r, alpha, [&] {
    gc.setBlendMode(BlendMode::SourceIn);
    gc.setFillColor(tint);
    gc.fillRect(r);
  });
}

void drawImageHighlighted(GraphicsContext& gc, const Image& image, const Rect& r, bool asTemplate, const Color& tint) {
  if (!image || r.isEmpty()) return;
  drawComposited(gc, image, r, 1.0, [&] {
    if (asTemplate) {
      gc.setBlendMode(BlendMode::SourceIn);
      gc.setFillColor(tint);
      gc.fillRect(r);
    }
    gc.setBlendMode(BlendMode::SourceAtop);
    gc.setFillColor(Color::white(0.0, 0.35));
    gc.fillRect(r);
  });
}

Rect fittedImageRect(Size imageSize, const Rect& box) {
  if (imageSize.isEmpty() || box.isEmpty()) return {box.center(), Size()};
  // The image is never enlarged. For example, 200×100 in a 100×100 box gives k = min(1, 0.5, 1) =
  // 0.5, so the result is 100×50 at y offset 25.
  const double k = std::min({1.0, box.width() / imageSize.width, box.height() / imageSize.height});
  const Size s = imageSize * k;
  return {box.midX() - s.width * 0.5, box.midY() - s.height * 0.5, s.width, s.height};
}

}  // namespace lv::ControlStyle
