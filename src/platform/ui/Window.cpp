/*
 * Turns the host's touch reports into Touch objects and delivers them. sendTouches updates the
 * touches_ map, derives tap counts from the last lifted touch, and hit-tests each new touch; it
 * also records the enabled recognizers of the hit view and its ancestors. deliver then hands each
 * phase's changed touches to recognizers first and to the hit views second, and drops finished
 * touches afterwards. While a delivery runs, cancelTouchesInViews reuses the event being delivered
 * through currentEvent_. The window also forwards pointer hover to its tooltip controller, keeps
 * the first responder weakly, and lays out before any rendering or drawing.
 */
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TooltipController.h"

namespace lv {

namespace {

// deliver dispatches phases in this fixed order, so within one event Began calls come before
// Moved, Ended and Cancelled; Stationary touches are never dispatched and only appear in the
// event's full set.
constexpr TouchPhase kPhaseOrder[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled};

// A touch in either phase takes no further changes and is erased from touches_ at the end of the
// deliver that finished it.
bool isDone(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Cancelled; }

void callView(View& view, TouchPhase phase, const TouchSet& set, const TouchEvent& event) {
  switch (phase) {
    case TouchPhase::Began:
      view.touchesBegan(set, event);
      break;
    case TouchPhase::Moved:
      view.touchesMoved(set, event);
      break;
    case TouchPhase::Ended:
      view.touchesEnded(set, event);
      break;
    case TouchPhase::Cancelled:
      view.touchesCancelled(set, event);
      break;
    case TouchPhase::Stationary:
      break;
  }
}

void callRecognizer(GestureRecognizer& r, TouchPhase phase, const TouchSet& set, const TouchEvent& event) {
  switch (phase) {
    case TouchPhase::Began:
      r.handleTouchesBegan(set, event);
      break;
    case TouchPhase::Moved:
      r.handleTouchesMoved(set, event);
      break;
    case TouchPhase::Ended:
      r.handleTouchesEnded(set, event);
      break;
    case TouchPhase::Cancelled:
      r.handleTouchesCancelled(set, event);
      break;
    case TouchPhase::Stationary:
      break;
  }
}

}  // namespace

// The controller is given the window itself and is owned here, so it lives exactly as long as the
// window.
Window::Window(const Rect& frame) : View(frame), tooltips_(std::make_unique<TooltipController>(*this)) {}

Window::~Window() = default;

// Setting the same view again does nothing; otherwise the old root is detached first, and a null
// view leaves the window without a root.
void Window::setRootView(std::shared_ptr<View> view) {
  if (rootView_ == view) return;
  if (rootView_) rootView_->removeFromSuperview();
  rootView_ = std::move(view);
  if (!rootView_) return;
  // Sized to the window's bounds and flexible in both directions, so it follows later resizes of
  // the window.
  rootView_->setFrame(bounds());
  rootView_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  addSubview(rootView_);
}

// ---- Touch input ----

void Window::touchDown(int id, Point point, TouchKind kind) { sendTouches({{id, TouchPhase::Began, point, kind}}); }
void Window::touchMove(int id, Point point) { sendTouches({{id, TouchPhase::Moved, point}}); }
// No point is passed, because the Ended branch of sendTouches never reads it and keeps the touch's
// last location.
void Window::touchUp(int id) { sendTouches({{id, TouchPhase::Ended, {}}}); }
void Window::touchCancel(int id) { sendTouches({{id, TouchPhase::Cancelled, {}}}); }

// Ids are collected first because delivery erases finished entries from touches_. All
// cancellations go out as one event, and nothing is sent when no touch is active.
void Window::cancelAllTouches() {
  std::vector<TouchChange> changes;
  for (const auto& [id, t] : touches_) changes.push_back({id, TouchPhase::Cancelled, {}});
  if (!changes.empty()) sendTouches(changes);
}

// The list is fixed when the touch begins, so recognizers added or enabled later never see that
// touch.
std::vector<std::shared_ptr<GestureRecognizer>> Window::recognizersFor(View* hit) const {
  // Deeper views first, so that their recognisers win over their ancestors'.
  std::vector<std::shared_ptr<GestureRecognizer>> out;
  for (View* v = hit; v; v = v->superview())
    for (const auto& r : v->gestureRecognizers())
      if (r->isEnabled()) out.push_back(r);
  return out;
}

void Window::sendTouches(const std::vector<TouchChange>& changes) {
  // Holds the window alive while handlers that may release it run; if the window is not owned by a
  // shared_ptr, keep is empty.
  auto keep = weak_from_this().lock();
  const double now = RunLoop::main().now();
  if (std::any_of(changes.begin(), changes.end(), [](const TouchChange& c) { return c.phase == TouchPhase::Began; }))
    tooltips_->dismiss();
  // Touches that began or moved in an earlier event become Stationary, so only this event's
  // changes carry Began or Moved, while Ended and Cancelled stay for the isDone checks.
  for (auto& [id, t] : touches_)
    if (t->phase_ == TouchPhase::Began || t->phase_ == TouchPhase::Moved) t->phase_ = TouchPhase::Stationary;

  std::vector<std::shared_ptr<Touch>> changed;
  for (const TouchChange& c : changes) {
    auto found = touches_.find(c.id);
    if (c.phase == TouchPhase::Began) {
      if (found != touches_.end()) continue;  // a finger cannot go down twice
      // Example: a touch lifts at t=1.00 at (100,100) with count 1, and the next goes down at
      // t=1.20 at (110,120); 0.20 ≤ 0.35 and hypot(10,20) ≈ 22.4 ≤ 45, so its tapCount is 2.
      // lastTapTime_ starts at -1, so the first touch always counts 1.
      const bool nextTap = lastTapTime_ >= 0 && now - lastTapTime_ <= kMultiTapInterval &&
                           std::hypot(c.point.x - lastTapPoint_.x, c.point.y - lastTapPoint_.y) <= kMultiTapDistance;
      auto t = std::make_shared<Touch>(c.id, c.point, c.kind, now, nextTap ? lastTapCount_ + 1 : 1);
      t->window_ = this;
      // A touch over no view is still tracked, but it reaches no view and no recognizer.
      if (View* hit = hitTest(c.point, nullptr)) {
        t->view_ = hit->weak_from_this().lock();
        t->recognizers_ = recognizersFor(hit);
        // While another live touch is on a view without multiple-touch, a new touch there is
        // marked ignored; recognizers still get it, but the view never does.
        if (!hit->isMultipleTouchEnabled()) {
          for (const auto& [otherId, other] : touches_)
            if (other->view_.get() == hit && !isDone(other->phase_)) t->ignoredByView_ = true;
        }
      }
      touches_[c.id] = t;
      changed.push_back(t);
      continue;
    }
    // Changes for unknown ids, and any change after a touch ended or was cancelled, are dropped.
    if (found == touches_.end()) continue;
    const auto& t = found->second;
    if (isDone(t->phase_)) continue;
    t->timestamp_ = now;
    if (c.phase == TouchPhase::Moved) {
      t->previous_ = t->location_;
      t->location_ = c.point;
      t->phase_ = TouchPhase::Moved;
    } else if (c.phase == TouchPhase::Ended) {
      t->previous_ = t->location_;
      t->phase_ = TouchPhase::Ended;
      // Only a lift feeds the next tap count; a cancelled touch leaves the previous tap data
      // untouched.
      lastTapTime_ = now;
      lastTapPoint_ = t->location_;
      lastTapCount_ = t->tapCount_;
    } else if (c.phase == TouchPhase::Cancelled) {
      t->phase_ = TouchPhase::Cancelled;
    } else {
      // A Stationary change only refreshes the timestamp and is not delivered.
      continue;
    }
    changed.push_back(t);
  }
  if (!changed.empty()) deliver(changed, now);
}

void Window::deliver(const std::vector<std::shared_ptr<Touch>>& changed, double now) {
  TouchSet all;
  for (const auto& [id, t] : touches_) all.add(t);
  const TouchEvent event(now, all);
  // The outer event is saved and restored, so a handler that sends touches itself leaves
  // currentEvent_ as it found it.
  const TouchEvent* outer = currentEvent_;
  currentEvent_ = &event;

  // Recognisers see the touches first.
  std::vector<std::shared_ptr<GestureRecognizer>> involved;
  // Each recognizer appears once, in the order first seen, which follows the deepest-first order
  // from recognizersFor.
  for (const auto& t : changed)
    for (const auto& r : t->recognizers_)
      if (std::find(involved.begin(), involved.end(), r) == involved.end()) involved.push_back(r);
  for (TouchPhase phase : kPhaseOrder) {
    for (const auto& r : involved) {
      TouchSet subset;
      for (const auto& t : changed)
        if (t->phase_ == phase && std::find(t->recognizers_.begin(), t->recognizers_.end(), r) != t->recognizers_.end())
          subset.add(t);
      if (!subset.empty()) callRecognizer(*r, phase, subset, event);
    }
  }

  // Then the views the touches went down on, unless a recogniser took them over.
  for (TouchPhase phase : kPhaseOrder) {
    std::vector<std::pair<std::shared_ptr<View>, TouchSet>> groups;
    for (const auto& t : changed) {
      // Touches cancelled for views by a recognizer, possibly in the recognizer pass just above,
      // or ignored by a single-touch view, skip the views.
      if (t->phase_ != phase || !t->view_ || t->cancelledForView_ || t->ignoredByView_) continue;
      // Later phases reach a view only if it received Began, so a view never gets a Moved or Ended
      // for a touch it never saw begin.
      if (phase != TouchPhase::Began && !t->deliveredToView_) continue;
      if (phase == TouchPhase::Began) t->deliveredToView_ = true;
      // Touches are grouped per view, so each view gets one call per phase carrying all its
      // touches.
      auto it = std::find_if(groups.begin(), groups.end(), [&t](const auto& g) { return g.first == t->view_; });
      if (it == groups.end())
        groups.push_back({t->view_, TouchSet({t})});
      else
        it->second.add(t);
    }
    for (auto& [view, set] : groups) callView(*view, phase, set, event);
  }

  currentEvent_ = outer;
  for (const auto& t : changed)
    if (isDone(t->phase_)) {
      auto it = touches_.find(t->id_);
      // The entry is erased only if the map still holds this very touch object.
      if (it != touches_.end() && it->second == t) touches_.erase(it);
    }
  // Recognizers get their reset chance only after the views have had the event.
  for (const auto& r : involved) r->resetIfFinished();
}

// Marks each touch so deliver stops sending it to its view. Only views that already received Began
// get touchesCancelled, and a touch already cancelled or ignored is skipped, so repeated calls
// notify a view once.
void Window::cancelTouchesInViews(const std::vector<std::shared_ptr<Touch>>& touches) {
  std::vector<std::pair<std::shared_ptr<View>, TouchSet>> groups;
  for (const auto& t : touches) {
    if (!t->view_ || t->cancelledForView_ || t->ignoredByView_) continue;
    t->cancelledForView_ = true;
    if (!t->deliveredToView_) continue;
    auto it = std::find_if(groups.begin(), groups.end(), [&t](const auto& g) { return g.first == t->view_; });
    if (it == groups.end())
      groups.push_back({t->view_, TouchSet({t})});
    else
      it->second.add(t);
  }
  if (groups.empty()) return;
  TouchSet all;
  for (const auto& [id, t] : touches_) all.add(t);
  const TouchEvent fresh(RunLoop::main().now(), all);
  // Inside a delivery the event being delivered is reused; outside one, a new event holding all
  // current touches is built.
  const TouchEvent& event = currentEvent_ ? *currentEvent_ : fresh;
  for (auto& [view, set] : groups) view->touchesCancelled(set, event);
}

// ---- Pointer ----

void Window::pointerMoved(Point point) { tooltips_->pointerMoved(point); }
void Window::pointerLeft() { tooltips_->pointerLeft(); }
void Window::hideTooltip() { tooltips_->dismiss(); }
Tooltip* Window::tooltip() const { return tooltips_->shown(); }

// ---- First responder ----

void Window::setFirstResponder(View* view) {
  // Held weakly, so a destroyed view stops being the first responder and firstResponder() returns
  // null.
  if (view)
    firstResponder_ = view->weak_from_this();
  else
    firstResponder_.reset();
}

// ---- Drawing ----

void Window::render(GraphicsContext& gc) {
  // Pending layout is applied first, so the render shows current frames.
  layoutIfNeeded();
  renderInContext(gc);
}

Image Window::snapshot(double scale) {
  layoutIfNeeded();
  return snapshotImage(scale);
}

void Window::displayIfNeeded() {
  layoutIfNeeded();
  displaySubtreeIfNeeded(*this);
}

void Window::displaySubtreeIfNeeded(View& view) {
  // What rendering would skip is not drawn either.
  if (view.hidden_ || view.presentation().alpha <= 0) return;
  // Each view's draw hook gets its own current bounds size.
  view.displayIfNeeded(view.bounds_.size);
  const auto subs = view.subviews_;  // a draw hook may change the tree
  for (const auto& sub : subs) displaySubtreeIfNeeded(*sub);
}

}  // namespace lv
