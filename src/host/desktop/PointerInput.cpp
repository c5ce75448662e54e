/*
 * Turns mouse, touch screen and touchpad pinch events into batches of TouchChange, with at most
 * one sink call per event. The mouse and the pinch exclude each other through pressed_ and
 * pinching_. Touch screen sequences are mapped to ids from kFirstTouchId, apart from both.
 * Positions are divided by the zoom. Ended and Cancelled changes carry no position.
 */
#include "host/desktop/PointerInput.h"

namespace lv {

void PointerInput::buttonPressed(double x, double y, bool twoFingers, TouchKind kind) {
  // A press during a drag or a pinch is dropped, so the next release still ends the first gesture.
  if (pressed_ || pinching_) return;
  pressed_ = true;
  twoFingers_ = twoFingers;
  const Point p = toScreen(x, y);
  last_ = p;
  // Only the Began changes carry the kind; later phases leave it unset.
  std::vector<Window::TouchChange> changes{{kMouseId, TouchPhase::Began, p, kind}};
  if (twoFingers_) changes.push_back({kMirrorId, TouchPhase::Began, mirrored(p), kind});
  sink_(changes);
}

void PointerInput::pointerMoved(double x, double y) {
  if (!pressed_) return;
  const Point p = toScreen(x, y);
  // Motion that lands on the last sent point sends nothing. This also keeps the release's own call
  // here from repeating a Moved.
  if (p == last_) return;
  last_ = p;
  std::vector<Window::TouchChange> changes{{kMouseId, TouchPhase::Moved, p}};
  if (twoFingers_) changes.push_back({kMirrorId, TouchPhase::Moved, mirrored(p)});
  sink_(changes);
}

void PointerInput::buttonReleased(double x, double y) {
  if (!pressed_) return;
  // A release away from the last motion moves the finger there first.
  pointerMoved(x, y);
  pressed_ = false;
  std::vector<Window::TouchChange> changes{{kMouseId, TouchPhase::Ended, {}}};
  if (twoFingers_) changes.push_back({kMirrorId, TouchPhase::Ended, {}});
  sink_(changes);
}

void PointerInput::touchBegan(uintptr_t sequence, double x, double y) {
  // A sequence already mapped is ignored, so a repeated begin does not take a second id.
  if (touchIds_.count(sequence)) return;
  const int id = nextTouchId_++;
  touchIds_[sequence] = id;
  sink_({{id, TouchPhase::Began, toScreen(x, y)}});
}

void PointerInput::touchMoved(uintptr_t sequence, double x, double y) {
  auto found = touchIds_.find(sequence);
  if (found == touchIds_.end()) return;
  sink_({{found->second, TouchPhase::Moved, toScreen(x, y)}});
}

void PointerInput::touchEnded(uintptr_t sequence, bool cancelled) {
  auto found = touchIds_.find(sequence);
  if (found == touchIds_.end()) return;
  const int id = found->second;
  touchIds_.erase(found);
  // Ids restart only when every touch screen finger has lifted, so fingers still down keep
  // distinct ids. With 10 and 11 down, if 10 lifts, the next finger gets 12.
  if (touchIds_.empty()) nextTouchId_ = kFirstTouchId;
  sink_({{id, cancelled ? TouchPhase::Cancelled : TouchPhase::Ended, {}}});
}

std::vector<Window::TouchChange> PointerInput::pinchFingers(TouchPhase phase, double distance) const {
  // The fingers sit on a horizontal line, half the distance either side of the centre. At distance
  // 100 and centre (50, 80) they are at (0, 80) and (100, 80).
  const double half = distance / 2;
  return {{kPinchIds[0], phase, {pinchCentre_.x - half, pinchCentre_.y}},
          {kPinchIds[1], phase, {pinchCentre_.x + half, pinchCentre_.y}}};
}

void PointerInput::pinchBegan(double x, double y) {
  if (pressed_ || pinching_) return;
  pinching_ = true;
  pinchCentre_ = toScreen(x, y);
  sink_(pinchFingers(TouchPhase::Began, kPinchStartDistance));
}

void PointerInput::pinchChanged(double scale) {
  // Writing !(scale > 0) also rejects NaN, which would otherwise give NaN positions.
  if (!pinching_ || !(scale > 0)) return;
  sink_(pinchFingers(TouchPhase::Moved, kPinchStartDistance * scale));
}

void PointerInput::pinchEnded(bool cancelled) {
  if (!pinching_) return;
  pinching_ = false;
  // The pinch ends at its start distance, not at the last scale.
  sink_(pinchFingers(cancelled ? TouchPhase::Cancelled : TouchPhase::Ended, kPinchStartDistance));
}

void PointerInput::cancelAll() {
  std::vector<Window::TouchChange> changes;
  if (pressed_) {
    changes.push_back({kMouseId, TouchPhase::Cancelled, {}});
    if (twoFingers_) changes.push_back({kMirrorId, TouchPhase::Cancelled, {}});
  }
  if (pinching_) {
    for (int id : kPinchIds) changes.push_back({id, TouchPhase::Cancelled, {}});
  }
  for (const auto& [sequence, id] : touchIds_) changes.push_back({id, TouchPhase::Cancelled, {}});
  pressed_ = pinching_ = false;
  touchIds_.clear();
  nextTouchId_ = kFirstTouchId;
  // The sink is called only when something was in progress.
  if (!changes.empty()) sink_(changes);
}

}  // namespace lv
