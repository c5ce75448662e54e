/*
 * A ring of spokes whose brightest one is worked out from the main run loop's clock since
 * startAnimating, not from a stored step. A timer that reschedules itself on each firing only asks
 * for repaints. stopAnimating and the destructor cancel it, and its weak hold ends it once the
 * view is released. Hidden state follows hidesWhenStopped whenever animation starts or stops.
 */
#include "platform/ui/ActivityIndicator.h"

#include <cmath>
#include <numbers>

namespace lv {

namespace {
Size sizeFor(ActivityIndicatorStyle style) {
  // Large is 37 by 37 points and Medium 20 by 20, with the frame placed at the origin.
  return style == ActivityIndicatorStyle::Large ? Size(37, 37) : Size(20, 20);
}
}  // namespace

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style)
    : View(Rect({}, sizeFor(style))), color_(Color::white(0.85, 1.0)) {
  // The indicator takes no touches and starts hidden, as a stopped indicator with hidesWhenStopped
  // on would be.
  setUserInteractionEnabled(false);
  setHidden(true);
}

ActivityIndicator::~ActivityIndicator() { RunLoop::main().cancel(tick_); }

int ActivityIndicator::leadingSpoke() const {
  if (!animating_) return 0;
  const double turns = (RunLoop::main().now() - startedAt_) * kTurnsPerSecond;
  const double frac = turns - std::floor(turns);
  return static_cast<int>(frac * kSpokes) % kSpokes;
}

void ActivityIndicator::startAnimating() {
  if (animating_) return;
  animating_ = true;
  startedAt_ = RunLoop::main().now();
  if (hidesWhenStopped_) setHidden(false);
  setNeedsDisplay();
  scheduleTick();
}

void ActivityIndicator::stopAnimating() {
  if (!animating_) return;
  animating_ = false;
  RunLoop::main().cancel(tick_);
  tick_ = 0;
  if (hidesWhenStopped_) setHidden(true);
  setNeedsDisplay();
}

void ActivityIndicator::setHidesWhenStopped(bool on) {
  hidesWhenStopped_ = on;
  // While stopped, the setting applies at once: on hides the view, off shows it.
  if (!animating_) setHidden(on);
}

void ActivityIndicator::setColor(const Color& color) {
  color_ = color;
  setNeedsDisplay();
}

void ActivityIndicator::scheduleTick() {
  // One repaint per spoke step while animating; the timer holds the indicator
  // weakly, so a dropped indicator stops ticking.
  std::weak_ptr<View> weak = weak_from_this();
  // One step is 1 / (12 × 1) ≈ 0.083 s.
  tick_ = RunLoop::main().after(1.0 / (kSpokes * kTurnsPerSecond), [weak] {
    auto strong = std::static_pointer_cast<ActivityIndicator>(weak.lock());
    if (!strong || !strong->animating_) return;
    strong->setNeedsDisplay();
    strong->scheduleTick();
  });
}

void ActivityIndicator::draw(GraphicsContext& gc, const Rect&) {
  const Rect b = bounds();
  const double radius = std::min(b.width(), b.height()) * 0.5;
  const double inner = radius * 0.45;
  // Medium size: radius 10, inner end 4.5, line width max(1.5, 1.8) = 1.8.
  const double width = std::max(1.5, radius * 0.18);
  const int lead = leadingSpoke();
  GraphicsStateGuard guard(gc);
  gc.setLineWidth(width);
  gc.setLineCap(LineCap::Round);
  for (int i = 0; i < kSpokes; ++i) {
    // The leading spoke is brightest; the ones behind it fade.
    const int behind = ((lead - i) % kSpokes + kSpokes) % kSpokes;
    // Alpha runs from 1 at the lead to 0.25 eleven steps behind; while stopped every spoke is at
    // half.
    const double alpha = animating_ ? 1.0 - 0.75 * behind / (kSpokes - 1.0) : 0.5;
    // Spoke 0 lies at −π/2 and each next one 30° further on.
    const double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * i / kSpokes;
    const Point dir(std::cos(angle), std::sin(angle));
    Path spoke;
    spoke.moveTo(b.center() + dir * inner);
    // The outer end stops half a line width short of the radius so the round cap stays inside the
    // bounds.
    spoke.lineTo(b.center() + dir * (radius - width * 0.5));
    gc.setStrokeColor(color_.withAlpha(color_.alpha * alpha));
    gc.strokePath(spoke);
  }
}

}  // namespace lv
