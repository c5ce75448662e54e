/*
 * Holds a bar's items and the views they give, and lays those views out left to right. setItems
 * drops null items, stores the rest and calls rebuild, which asks each item for its view in the
 * current tint and lays them out at once. items_ and views_ stay the same length and in the same
 * order, with a null view where an item gives none. A tint change rebuilds every view; a bar style
 * or bar tint change only repaints the fill that draw takes from barColor.
 */
#include "platform/ui/Toolbar.h"

#include <algorithm>

#include "platform/ui/ControlStyle.h"

namespace lv {

Toolbar::Toolbar(const Rect& frame) : View(frame), tint_(ControlStyle::barTint()) {
  // With Redraw, View::applyBoundsChange marks the bar for display whenever its size changes, so
  // the fill and hairline are repainted at the new width.
  setContentMode(ContentMode::Redraw);
}

// The animated flag is ignored, so items change at once. Nulls are erased first because rebuild
// and layoutSubviews call methods on every item.
void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
  std::erase(items, nullptr);
  items_ = std::move(items);
  rebuild();
}

void Toolbar::setBarStyle(BarStyle style) {
  barStyle_ = style;
  setNeedsDisplay();
}

void Toolbar::setBarTintColor(const Color& color) {
  hasBarTint_ = true;
  barTint_ = color;
  setNeedsDisplay();
}

Color Toolbar::barColor() const {
  // Once a bar tint is set, it wins over every bar style.
  if (hasBarTint_) return barTint_;
  switch (barStyle_) {
    case BarStyle::Default:
      return ControlStyle::barBackground();
    case BarStyle::Black:
      return Color::black();
    case BarStyle::BlackTranslucent:
      return Color(0, 0, 0, 0.85);
  }
  // Reached only for a BarStyle value outside the three cases above.
  return ControlStyle::barBackground();
}

void Toolbar::setTintColor(const Color& color) {
  tint_ = color;
  rebuild();
}

std::vector<View*> Toolbar::itemViews() const {
  std::vector<View*> out;
  for (const auto& v : views_) out.push_back(v.get());
  return out;
}

void Toolbar::rebuild() {
  // Only views still inside this bar are taken out; one that was moved into another view is left
  // where it is.
  for (auto& v : views_)
    if (v && v->superview() == this) v->removeFromSuperview();
  views_.clear();
  for (auto& item : items_) {
    std::shared_ptr<View> v = item->barView(tint_);
    if (v) addSubview(v);
    // A null view is pushed as well, so views_[i] keeps matching items_[i] for layoutSubviews.
    views_.push_back(std::move(v));
  }
  // Layout runs now rather than on the next pass, so item frames are already valid when setItems
  // or setTintColor returns.
  setNeedsLayout();
  layoutIfNeeded();
}

void Toolbar::layoutSubviews() {
  const Rect b = bounds();
  const double spacing = ControlStyle::kBarItemSpacing;
  // Fixed widths first; flexible spaces share the rest.
  double fixed = 0;
  int flexible = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const auto& item = items_[i];
    if (item->kind() == BarButtonItem::Kind::FlexibleSpace)
      ++flexible;
    else if (item->kind() == BarButtonItem::Kind::FixedSpace)
      fixed += item->width();
    else if (views_[i])
      fixed += views_[i]->frame().width();
  }
  // There is one gap between each pair of neighbours. The empty case is guarded because size() - 1
  // would wrap around in size_t.
  const double gaps = items_.empty() ? 0 : spacing * static_cast<double>(items_.size() - 1);
  // Clamped at zero: on an overfull bar the flexible spaces get no width and the items run past
  // the right end.
  const double free = std::max(0.0, b.width() - 2 * ControlStyle::kBarMargin - fixed - gaps);
  // For example, with a margin and spacing of 8, a 320-wide bar holding a 30 button, a flexible
  // space and a 40 button gives fixed 70, gaps 16 and free 218. The buttons then go at x 8 and x
  // 272, ending 8 from the right. With no flexible item, the free width stays at the right end.
  const double share = flexible > 0 ? free / flexible : 0;

  double x = ControlStyle::kBarMargin;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const auto& item = items_[i];
    double w = 0;
    if (item->kind() == BarButtonItem::Kind::FlexibleSpace) {
      w = share;
    } else if (item->kind() == BarButtonItem::Kind::FixedSpace) {
      w = item->width();
    } else if (View* v = views_[i].get()) {
      const Size s = v->frame().size;
      w = s.width;
      // A view keeps the size its frame already has and is centred vertically, so it must be sized
      // before it is handed to the bar. Spaces get no frame.
      v->setFrame({x, (b.height() - s.height) * 0.5, s.width, s.height});
    }
    x += w + spacing;
  }
}

void Toolbar::draw(GraphicsContext& gc, const Rect&) {
  const Rect b = bounds();
  gc.setFillColor(barColor());
  gc.fillRect(b);
  gc.setFillColor(ControlStyle::barHairline());
  // A half-point hairline runs along the top edge of the bar.
  gc.fillRect({b.x(), b.y(), b.width(), 0.5});
}

}  // namespace lv
