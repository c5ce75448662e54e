#include "tools/text/CustomLabel.h"

#include "platform/graphics/Font.h"
#include "platform/graphics/TextLine.h"

namespace lv {

namespace {
// The baseline lies (ascent + descent) / 3.3 below the middle; 3.3 is taken in
// single precision.
constexpr double kBaselineDivisor = static_cast<double>(3.3f);
}  // namespace

CustomLabel::CustomLabel(const Rect& frame) : View(frame) { setBackgroundColor(Color::clear()); }

void CustomLabel::announce(const std::string& key, Change change) const {
  for (const ChangeObserver& observer : observers_) observer(key, change);
}

void CustomLabel::setFillColor(const Color& color) {
  announce("fillColor", Change::willChange);
  fillColor_ = color;
  announce("fillColor", Change::didChange);
  setNeedsDisplay();
}

void CustomLabel::setBorderColor(const Color& color) {
  announce("borderColor", Change::willChange);
  borderColor_ = color;
  announce("borderColor", Change::didChange);
  setNeedsDisplay();
}

void CustomLabel::setAngle(double angle) {
  announce("angle", Change::willChange);
  angle_ = angle;
  announce("angle", Change::didChange);
  setTransformUsingScaleAngleTranslate(1, angle, {0, 0});
}

void CustomLabel::setTransformUsingScaleAngleTranslate(double scale, double angle, Point translate) {
  // Each step goes in front of those built so far: a point meets the
  // translation first, then the scale, then the rotation.
  setTransform(AffineTransform::makeRotation(angle).scaled(scale, scale).translated(translate.x, translate.y));
}

Point CustomLabel::textPosition(Size bounds, double width, double ascent, double descent) {
  return {(bounds.width - width) * 0.5, bounds.height * 0.5 - (ascent + descent) / kBaselineDivisor};
}

void CustomLabel::draw(GraphicsContext&, const Rect&) {
  if (!text_) {
    drawn_.reset();
    return;
  }
  drawn_ = Drawn{*text_, font_, fontSize_, fillColor_};
}

void CustomLabel::renderContent(GraphicsContext& gc, const Rect& bounds) {
  if (!drawn_ || drawn_->text.empty() || bounds.isEmpty()) return;
  const TextLine line(drawn_->text, Font::named(drawn_->font, drawn_->fontSize), drawn_->color);
  GraphicsStateGuard guard(gc);
  gc.clipToRect(bounds);
  gc.translate(bounds.x(), bounds.y());
  // Text space: y runs up from the bottom edge of the bounds.
  gc.translate(0, bounds.height());
  gc.scale(1, -1);
  line.drawAtTextPosition(gc, textPosition(bounds.size, line.width(), line.ascent(), line.descent()));
}

}  // namespace lv
