/*
 * Measures the distance between the first two tracked touches and reports the scale as scaleBase_
 * times that distance over reference_. setScale rebases both, so the scale continues from a chosen
 * value.
 */
#include "platform/ui/PinchGestureRecognizer.h"

#include <cmath>

namespace lv {

double PinchGestureRecognizer::currentDistance() const {
  const auto& t = trackedTouches();
  if (t.size() < 2) return 0;
  const Point a = t[0]->windowLocation(), b = t[1]->windowLocation();
  return std::hypot(a.x - b.x, a.y - b.y);
}

void PinchGestureRecognizer::setScale(double scale) {
  scaleBase_ = scale;
  scale_ = scale;
  reference_ = currentDistance();
  velocity_ = 0;
}

void PinchGestureRecognizer::touchesBegan(const TouchSet&, const TouchEvent& event) {
  // Only the second finger arriving, before the pinch began, sets the start; a third finger
  // changes nothing here.
  if (trackedTouches().size() == 2 && state() == State::Possible) {
    startDistance_ = reference_ = currentDistance();
    scaleBase_ = scale_ = 1.0;
    lastTime_ = event.timestamp();
  }
}

void PinchGestureRecognizer::touchesMoved(const TouchSet&, const TouchEvent& event) {
  if (trackedTouches().size() < 2) return;
  const double d = currentDistance();
  if (reference_ <= 0) {
    // The fingers went down on one spot: count from the first distance there is.
    reference_ = startDistance_ = d;
    return;
  }
  // For example, with reference 100 points, base 1.0 and fingers now 150 apart, the scale becomes
  // 1.5.
  const double next = scaleBase_ * d / reference_;
  const double dt = event.timestamp() - lastTime_;
  if (dt > 0) velocity_ = (next - scale_) / dt;
  lastTime_ = event.timestamp();
  scale_ = next;
  if (state() == State::Possible) {
    if (std::abs(d - startDistance_) >= kMinimumDistanceChange) setState(State::Began);
    return;
  }
  setState(State::Changed);
}

void PinchGestureRecognizer::touchesEnded(const TouchSet& touches, const TouchEvent&) {
  // Before it began, only the last finger lifting fails it; after that, it ends as soon as fewer
  // than two fingers remain.
  const std::size_t remaining = trackedTouches().size() - touches.count();
  if (state() == State::Possible) {
    if (remaining == 0) setState(State::Failed);
    return;
  }
  if (remaining < 2) setState(State::Ended);
}

void PinchGestureRecognizer::reset() {
  scale_ = scaleBase_ = 1.0;
  reference_ = startDistance_ = 0;
  velocity_ = 0;
}

}  // namespace lv
