/*
 * Implements an on/off control as a fixed-size Control holding two subviews, a track and a thumb.
 * Neither subview takes touches, so touches reach the switch itself. applyValue derives the
 * thumb's position, the track's colour and both alphas from the value, the enabled state and the
 * tint. setOn runs it inside an animation or with animation suppressed.
 */
#include "platform/ui/Switch.h"

#include "platform/ui/ControlStyle.h"

namespace lv {

namespace {
constexpr double kThumbInset = 2;
constexpr double kSlideDuration = 0.25;
}  // namespace

Switch::Switch() : Switch(Rect()) {}

// Only the given origin is used, and the size is always kSize.
Switch::Switch(const Rect& frame) : Control(Rect(frame.origin, kSize)), onTint_(ControlStyle::systemGreen()) {
  track_ = View::create(Rect({}, kSize));
  track_->setCornerRadius(kSize.height * 0.5);
  track_->setUserInteractionEnabled(false);
  addSubview(track_);
  // The thumb side is 31 - 2·2 = 27 points.
  const double side = kSize.height - 2 * kThumbInset;
  thumb_ = View::create({kThumbInset, kThumbInset, side, side});
  thumb_->setCornerRadius(side * 0.5);
  thumb_->setBackgroundColor(Color::whiteColor());
  thumb_->setUserInteractionEnabled(false);
  addSubview(thumb_);
  applyValue();
}

void Switch::setFrame(const Rect& frame) { Control::setFrame(Rect(frame.origin, kSize)); }

void Switch::applyValue() {
  const double side = kSize.height - 2 * kThumbInset;
  // When on, the thumb's left edge is at 51 - 2 - 27 = 22, and when off it is at 2.
  const double x = on_ ? kSize.width - kThumbInset - side : kThumbInset;
  thumb_->setCenter({x + side * 0.5, kSize.height * 0.5});
  track_->setBackgroundColor(on_ ? onTint_ : Color::white(0.47, 0.32));
  track_->setAlpha(isEnabled() ? 1.0 : 0.5);
  thumb_->setAlpha(isEnabled() ? 1.0 : 0.6);
}

void Switch::setOn(bool on, bool animated) {
  // An unchanged value returns early, so no animation runs.
  if (on == on_) return;
  on_ = on;
  if (animated)
    View::animate(kSlideDuration, [this] { applyValue(); });
  else
    View::performWithoutAnimation([this] { applyValue(); });
}

void Switch::setOnTintColor(const Color& color) {
  onTint_ = color;
  applyValue();
}

void Switch::stateDidChange() { applyValue(); }

void Switch::touchUpInside() {
  setOn(!on_, true);
  // The value is flipped before the event is sent, so action handlers read the new value.
  sendActionsForControlEvents(ControlEvent::ValueChanged);
}

}  // namespace lv
