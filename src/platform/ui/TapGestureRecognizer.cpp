/*
 * Counts taps and fingers across touch phases and moves the recognizer to Failed or Recognized.
 * touchesBegan records each finger's start and the first tap's position, touchesMoved checks how
 * far fingers drift, and touchesEnded closes a tap once all fingers lift, then either recognizes
 * or starts a timer for the next tap. reset clears the counts, points and timer for the next
 * gesture.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace lv {

namespace {
double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

TapGestureRecognizer::~TapGestureRecognizer() { cancelTimer(); }

void TapGestureRecognizer::cancelTimer() {
  // The loop pointer is set only while a timer may be pending, so a recognizer that never waited
  // cancels nothing.
  if (timer_ && timerLoop_) timerLoop_->cancel(timer_);
  timer_ = 0;
  timerLoop_ = nullptr;
}

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const TouchEvent&) {
  // A finger going down before the timer fires stops the wait for the next tap.
  cancelTimer();
  for (const auto& t : touches) {
    const Point p = t->windowLocation();
    // Only later taps are checked against the first tap's point, which they may miss by 45 points
    // at most.
    if (tapsSoFar_ > 0 && haveFirstTapPoint_ && distance(p, firstTapPoint_) > kMaximumTapDistance) {
      setState(State::Failed);
      return;
    }
    if (!haveFirstTapPoint_) {
      firstTapPoint_ = p;
      haveFirstTapPoint_ = true;
    }
    starts_[t.get()] = p;
  }
  // Keeps the most fingers seen at once, so one finger lifting early does not lower the count.
  touchesThisTap_ = std::max(touchesThisTap_, trackedTouches().size());
  if (static_cast<int>(touchesThisTap_) > touchesRequired_) setState(State::Failed);
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const TouchEvent&) {
  for (const auto& t : touches) {
    auto it = starts_.find(t.get());
    if (it != starts_.end() && distance(t->windowLocation(), it->second) > kAllowableMovement) {
      setState(State::Failed);
      return;
    }
  }
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const TouchEvent&) {
  for (const auto& t : touches) starts_.erase(t.get());
  // The tap closes only when this call ends as many touches as are tracked.
  if (touches.count() < trackedTouches().size()) return;  // fingers still down
  if (static_cast<int>(touchesThisTap_) != touchesRequired_) {
    setState(State::Failed);
    return;
  }
  touchesThisTap_ = 0;
  // Example: with 2 taps required, the first lift makes tapsSoFar_ 1 and starts the wait; the
  // second makes it 2 and recognizes.
  if (++tapsSoFar_ >= tapsRequired_) {
    setState(State::Recognized);
    return;
  }
  // Wait for the next tap; without one in time the gesture fails.
  std::weak_ptr<GestureRecognizer> weak = weak_from_this();
  timerLoop_ = &RunLoop::main();
  // The weak pointer keeps the timer from touching a destroyed recognizer; a finger already down
  // when it fires means the next tap began, so only an idle Possible recognizer fails.
  timer_ = timerLoop_->after(kMaximumTapInterval, [weak] {
    auto self = std::static_pointer_cast<TapGestureRecognizer>(weak.lock());
    if (!self) return;
    self->timer_ = 0;
    if (self->state() == State::Possible && !self->hasTouches()) self->setState(State::Failed);
  });
}

void TapGestureRecognizer::reset() {
  cancelTimer();
  tapsSoFar_ = 0;
  touchesThisTap_ = 0;
  haveFirstTapPoint_ = false;
  starts_.clear();
}

}  // namespace lv
