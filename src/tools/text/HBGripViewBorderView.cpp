/*
 * Strokes a sticker's border: the dirty area is cleared, then a one-point line in the border
 * colour follows a rounded outline of that area.
 */
#include "tools/text/HBGripViewBorderView.h"

namespace lv {

namespace {
constexpr double kCorner = 5;
}  // namespace

HBGripViewBorderView::HBGripViewBorderView(const Rect& frame) : View(frame) {
  setBackgroundColor(Color::clear());
  setBorderColor(Color::black());
}

Path HBGripViewBorderView::outline(const Rect& r) {
  const Rect in = r.inset(0.5, 0.5);
  const double x = in.x(), y = in.y(), w = in.width(), h = in.height(), e = kCorner;
  Path path;
  path.moveTo({x + e, y});
  path.lineTo({x + w - e, y});
  // Each corner: the edge stops 5 points short, and a quadratic curve with the corner itself as
  // control point joins the next edge 5 points past it.
  path.quadCurveTo({x + w, y + e}, {x + w, y});
  path.lineTo({x + w, y + h - e});
  path.quadCurveTo({x + w - e, y + h}, {x + w, y + h});
  path.lineTo({x + e, y + h});
  path.quadCurveTo({x, y + h - e}, {x, y + h});
  path.lineTo({x, y + e});
  path.quadCurveTo({x + e, y}, {x, y});
  path.close();
  return path;
}

void HBGripViewBorderView::draw(GraphicsContext& gc, const Rect& dirty) {
  gc.clearRect(dirty);
  gc.setStrokeColor(borderColor());
  gc.setLineWidth(1);
  gc.strokePath(outline(dirty));
}

}  // namespace lv
