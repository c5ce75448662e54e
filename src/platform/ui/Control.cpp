/*
 * Keeps a list of target actions, each tagged with an event mask, together with the enabled,
 * selected and highlighted flags and at most one tracked touch. The touch callbacks turn that one
 * touch into events. touchesBegan starts tracking, highlights the control and sends TouchDown.
 * touchesMoved keeps the highlight in step with whether the finger is inside. touchesEnded and
 * touchesCancelled clear the tracking state before sending their final event, so actions see a
 * settled control.
 */
#include "platform/ui/Control.h"

#include <algorithm>

#include "platform/ui/ControlStyle.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace lv {

Control::Control() : Control(Rect()) {}

Control::Control(const Rect& frame) : View(frame), tint_(ControlStyle::systemTint()) {
  // Controls paint their state; a new size needs a new painting.
  setContentMode(ContentMode::Redraw);
}

void Control::addTarget(ControlEvent events, Action action) {
  // An empty action is ignored rather than stored.
  if (action) targets_.push_back({events, std::move(action)});
}

void Control::addTarget(ControlEvent events, std::function<void()> action) {
  if (action) targets_.push_back({events, [action = std::move(action)](Control&) { action(); }});
}

void Control::removeTargets(ControlEvent events) {
  const unsigned mask = static_cast<unsigned>(events);
  // Only the given bits are cleared, so a target keeps its other events. For example, a target for
  // TouchDown | TouchUpInside, after removeTargets(TouchDown), still fires on TouchUpInside.
  for (auto& t : targets_) t.events = static_cast<ControlEvent>(static_cast<unsigned>(t.events) & ~mask);
  std::erase_if(targets_, [](const Target& t) { return static_cast<unsigned>(t.events) == 0; });
}

bool Control::hasActions(ControlEvent events) const {
  return std::any_of(targets_.begin(), targets_.end(), [events](const Target& t) {
    return (static_cast<unsigned>(t.events) & static_cast<unsigned>(events)) != 0;
  });
}

void Control::sendActionsForControlEvents(ControlEvent events) {
  // An action may close the screen that owns this control, or change the targets.
  auto keep = weak_from_this().lock();
  const auto targets = targets_;
  for (const auto& t : targets)
    if ((static_cast<unsigned>(t.events) & static_cast<unsigned>(events)) != 0) t.action(*this);
}

void Control::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (!enabled) {
    highlighted_ = false;
    tracking_ = false;
    // Dropping the tracked touch means a later end or cancel of that touch sends nothing.
    trackedTouch_ = nullptr;
  }
  stateDidChange();
}

void Control::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  stateDidChange();
}

ControlState Control::state() const {
  // Flags combine; for example, a disabled, selected control has state 2 | 4 = 6.
  ControlState s = ControlState::Normal;
  if (highlighted_) s = s | ControlState::Highlighted;
  if (!enabled_) s = s | ControlState::Disabled;
  if (selected_) s = s | ControlState::Selected;
  return s;
}

void Control::setTintColor(const Color& color) {
  if (color == tint_) return;
  tint_ = color;
  stateDidChange();
}

void Control::boundsSizeDidChange(Size) { setNeedsDisplay(); }

View* Control::hitTest(Point point, const TouchEvent* event) {
  if (!enabled_) return nullptr;
  return View::hitTest(point, event);
}

// ---- Tracking ----

void Control::keepTapFromAncestors(const Touch& touch) {
  for (const auto& r : touch.gestureRecognizers()) {
    // Skips this control's own recognisers and any that have already left Possible. Double taps
    // and multi-touch taps of ancestors still go ahead.
    if (r->view() == this || r->state() != GestureRecognizer::State::Possible) continue;
    auto* tap = dynamic_cast<TapGestureRecognizer*>(r.get());
    if (tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1) tap->fail();
  }
}

void Control::touchesBegan(const TouchSet& touches, const TouchEvent&) {
  // Only one touch is tracked; a second touch while tracking is ignored.
  if (!enabled_ || tracking_ || touches.empty()) return;
  Touch& touch = touches.anyObject();
  keepTapFromAncestors(touch);
  tracking_ = true;
  touchInside_ = true;
  trackedTouch_ = &touch;
  setHighlighted(true);
  sendActionsForControlEvents(ControlEvent::TouchDown);
}

void Control::touchesMoved(const TouchSet& touches, const TouchEvent&) {
  if (!tracking_ || !touches.contains(trackedTouch_)) return;
  const bool inside = bounds().contains(trackedTouch_->locationInView(this));
  const bool was = touchInside_;
  touchInside_ = inside;
  setHighlighted(inside);
  // Enter and Exit fire only when the finger crosses the bounds; Inside or Outside fires on every
  // move.
  if (inside != was) sendActionsForControlEvents(inside ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit);
  sendActionsForControlEvents(inside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside);
}

void Control::touchesEnded(const TouchSet& touches, const TouchEvent&) {
  if (!tracking_ || !touches.contains(trackedTouch_)) return;
  // touchUpInside and the actions may release the last owner of this control.
  auto keep = weak_from_this().lock();
  const bool inside = bounds().contains(trackedTouch_->locationInView(this));
  tracking_ = false;
  touchInside_ = false;
  trackedTouch_ = nullptr;
  setHighlighted(false);
  if (inside) {
    // Subclasses update their own state first, so TouchUpInside actions see the new value.
    touchUpInside();
    sendActionsForControlEvents(ControlEvent::TouchUpInside);
  } else {
    sendActionsForControlEvents(ControlEvent::TouchUpOutside);
  }
}

void Control::touchesCancelled(const TouchSet& touches, const TouchEvent&) {
  if (!tracking_ || !touches.contains(trackedTouch_)) return;
  tracking_ = false;
  touchInside_ = false;
  trackedTouch_ = nullptr;
  setHighlighted(false);
  sendActionsForControlEvents(ControlEvent::TouchCancel);
}

}  // namespace lv
