/*
 * Implements the recogniser state machine that the window drives with touch callbacks. The handle*
 * methods filter the touches to those this recogniser tracks and forward them to the kind's
 * overrides. The overrides call setState, which routes any exit from possible through
 * transitionFromPossible for the delegate veto, exclusivity and waiting. Failure and recognition
 * notify dependents through dependencyResolved. A recogniser returns to possible only via
 * resetIfFinished, once a final state is reached and every tracked touch has gone.
 */
#include "platform/ui/GestureRecognizer.h"

#include <algorithm>

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace lv {

GestureRecognizer::GestureRecognizer(Action action) {
  if (action) actions_.push_back(std::move(action));
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addTarget(Action action) {
  if (action) actions_.push_back(std::move(action));
}

void GestureRecognizer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled) return;
  // Disabling mid-gesture reports Cancelled to the targets. A recogniser still possible fails
  // instead, which wakes anyone waiting on it.
  if (state_ == State::Began || state_ == State::Changed) {
    state_ = State::Cancelled;
    sendActions();
  } else if (state_ == State::Possible) {
    fail();
  }
  // Touches are cleared before resetIfFinished, because fail() alone cannot reset while touches
  // remain.
  touches_.clear();
  resetIfFinished();
}

void GestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other) {
  // Both links are weak, so neither recogniser keeps the other alive.
  if (!other || other.get() == this) return;
  requiredToFail_.push_back(other);
  other->dependents_.push_back(weak_from_this());
}

Point GestureRecognizer::centroid() const {
  // With no touches, the location last seen is returned. Otherwise it is the plain mean: touches
  // at (0,0) and (10,20) give (5,10).
  if (touches_.empty()) return lastLocation_;
  Point sum;
  for (const auto& t : touches_) sum = sum + t->windowLocation();
  return sum * (1.0 / static_cast<double>(touches_.size()));
}

Point GestureRecognizer::locationInView(const View* view) const {
  const Point p = centroid();
  return view ? view->convertPointFromView(p, nullptr) : p;
}

Point GestureRecognizer::locationOfTouchInView(int index, const View* view) const {
  // An out-of-range index falls back to the centroid rather than failing.
  if (index < 0 || index >= numberOfTouches()) return locationInView(view);
  return touches_[static_cast<std::size_t>(index)]->locationInView(view);
}

// Either delegate answering yes is enough. nullopt or false from both keeps the pair exclusive.
bool GestureRecognizer::canRecognizeSimultaneously(GestureRecognizer& a, GestureRecognizer& b) {
  if (a.delegate_) {
    if (auto allow = a.delegate_->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(a, b);
        allow && *allow)
      return true;
  }
  if (b.delegate_) {
    if (auto allow = b.delegate_->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(b, a);
        allow && *allow)
      return true;
  }
  return false;
}

bool GestureRecognizer::isTracking(const Touch* touch) const {
  return std::any_of(touches_.begin(), touches_.end(), [touch](const auto& t) { return t.get() == touch; });
}

bool GestureRecognizer::isFinished() const {
  return state_ == State::Ended || state_ == State::Cancelled || state_ == State::Failed;
}

void GestureRecognizer::resetIfFinished() {
  // A recogniser that has ended while fingers are still down stays finished, and
  // handleTouchesBegan ignores new touches until they lift.
  if (!isFinished() || !touches_.empty()) return;
  state_ = State::Possible;
  deferredState_.reset();
  engaged_ = false;
  reset();
}

// ---- Touches from the window ----

void GestureRecognizer::handleTouchesBegan(const TouchSet& touches, const TouchEvent& event) {
  // A delegate answering false skips only that touch.
  if (!enabled_ || !view_ || isFinished()) return;
  TouchSet accepted;
  for (const auto& t : touches) {
    if (delegate_) {
      if (auto take = delegate_->gestureRecognizerShouldReceiveTouch(*this, *t); take && !*take) continue;
    }
    touches_.push_back(t);
    accepted.add(t);
    engaged_ = true;
  }
  if (accepted.empty()) return;
  lastLocation_ = centroid();
  // Holds this recogniser alive, since touchesBegan may reach sendActions and a target may drop
  // the last owner.
  auto keep = shared_from_this();
  touchesBegan(accepted, event);
}

namespace {
TouchSet trackedSubset(const TouchSet& touches, const GestureRecognizer& r) {
  TouchSet out;
  for (const auto& t : touches)
    if (r.isTracking(t.get())) out.add(t);
  return out;
}
}  // namespace

void GestureRecognizer::handleTouchesMoved(const TouchSet& touches, const TouchEvent& event) {
  const TouchSet mine = trackedSubset(touches, *this);
  if (mine.empty()) return;
  // The location is updated even when disabled or finished, so locationInView keeps following the
  // tracked touches.
  lastLocation_ = centroid();
  auto keep = shared_from_this();
  if (enabled_ && !isFinished()) touchesMoved(mine, event);
}

void GestureRecognizer::handleTouchesEnded(const TouchSet& touches, const TouchEvent& event) {
  const TouchSet mine = trackedSubset(touches, *this);
  if (mine.empty()) return;
  // The centroid is computed and the kind is called before the ending touches are removed, so the
  // kind still sees them. lastLocation_ keeps where they lifted.
  lastLocation_ = centroid();
  auto keep = shared_from_this();
  if (enabled_ && !isFinished()) touchesEnded(mine, event);
  std::erase_if(touches_, [&mine](const auto& t) { return mine.contains(t.get()); });
}

void GestureRecognizer::handleTouchesCancelled(const TouchSet& touches, const TouchEvent& event) {
  const TouchSet mine = trackedSubset(touches, *this);
  if (mine.empty()) return;
  lastLocation_ = centroid();
  auto keep = shared_from_this();
  if (enabled_ && !isFinished()) touchesCancelled(mine, event);
  std::erase_if(touches_, [&mine](const auto& t) { return mine.contains(t.get()); });
}

void GestureRecognizer::touchesCancelled(const TouchSet&, const TouchEvent&) {
  // Any other state is left unchanged.
  if (state_ == State::Began || state_ == State::Changed)
    setState(State::Cancelled);
  else if (state_ == State::Possible)
    setState(State::Failed);
}

// ---- States ----

namespace {
// The recognisers that see at least one touch `r` tracks, `r` excluded.
std::vector<std::shared_ptr<GestureRecognizer>> sharingTouches(const GestureRecognizer& r,
                                                               const std::vector<std::shared_ptr<Touch>>& touches) {
  std::vector<std::shared_ptr<GestureRecognizer>> out;
  for (const auto& t : touches)
    for (const auto& other : t->gestureRecognizers())
      if (other.get() != &r && std::find(out.begin(), out.end(), other) == out.end()) out.push_back(other);
  return out;
}
}  // namespace

bool GestureRecognizer::shouldBegin() {
  if (delegate_) {
    if (auto begin = delegate_->gestureRecognizerShouldBegin(*this); begin && !*begin) return false;
  }
  // The delegate vetoes first. A recogniser with no view is allowed to begin.
  return !view_ || view_->gestureRecognizerShouldBegin(*this);
}

bool GestureRecognizer::waitingForDependencies() const {
  for (const auto& weak : requiredToFail_) {
    auto other = weak.lock();
    // Only a required recogniser still possible and actually in use holds this one back. One that
    // is expired, idle or already decided does not.
    if (other && other->state_ == State::Possible && (other->hasTouches() || other->engaged_)) return true;
  }
  return false;
}

void GestureRecognizer::fail() {
  if (state_ != State::Possible) return;
  state_ = State::Failed;
  deferredState_.reset();
  // Iterates a copy, so callbacks that add dependents cannot invalidate the loop.
  const auto dependents = dependents_;
  for (const auto& weak : dependents)
    if (auto d = weak.lock()) d->dependencyResolved(*this);
  resetIfFinished();
}

void GestureRecognizer::dependencyResolved(GestureRecognizer& other) {
  if (state_ != State::Possible || !deferredState_) return;
  // Any state other than failed means the awaited recogniser recognised, so this one loses.
  if (other.state_ != State::Failed) {
    // The recogniser this one waited for has won.
    fail();
    return;
  }
  // Another required recogniser is still undecided, so the deferred state stays stored.
  if (waitingForDependencies()) return;
  const State next = *deferredState_;
  deferredState_.reset();
  // The veto and exclusivity checks run again, since sharers may have begun while this one waited.
  transitionFromPossible(next);
  resetIfFinished();
}

// The order matters: the veto, then conflict with sharers already active, then waiting. Only after
// these is the state committed. Sharers still possible then fail, dependents are told (they fail,
// since this one did not), the window's hit views lose the touches, and the targets are called
// last.
void GestureRecognizer::transitionFromPossible(State next) {
  auto keep = shared_from_this();
  if (!shouldBegin()) {
    fail();
    return;
  }
  const auto others = sharingTouches(*this, touches_);
  for (const auto& other : others)
    if (other->isActive() && !canRecognizeSimultaneously(*this, *other)) {
      fail();
      return;
    }
  if (waitingForDependencies()) {
    deferredState_ = next;
    return;
  }
  state_ = next;
  for (const auto& other : others)
    if (other->state_ == State::Possible && !canRecognizeSimultaneously(*this, *other)) other->fail();
  const auto dependents = dependents_;
  for (const auto& weak : dependents)
    if (auto d = weak.lock()) d->dependencyResolved(*this);
  // The touches' own window: the view may have left it during the gesture.
  if (cancelsTouchesInView_ && !touches_.empty()) {
    if (Window* w = touches_.front()->window()) w->cancelTouchesInViews(touches_);
  }
  sendActions();
}

void GestureRecognizer::setState(State next) {
  // A repeated Changed is let through, so each movement reports to the targets.
  if (next == state_ && next != State::Changed) return;
  switch (next) {
    case State::Possible:
      return;
    // Recognized equals Ended, so a discrete gesture leaving possible takes this same path.
    case State::Began:
    case State::Ended:
      if (state_ == State::Possible) {
        transitionFromPossible(next);
        break;
      }
      // A transition not listed here, such as Began from Changed, is dropped without reporting.
      if (next == State::Ended && (state_ == State::Began || state_ == State::Changed)) {
        state_ = next;
        sendActions();
      }
      break;
    case State::Changed:
      if (state_ == State::Began || state_ == State::Changed) {
        state_ = next;
        sendActions();
      }
      break;
    case State::Cancelled:
      if (state_ == State::Began || state_ == State::Changed) {
        state_ = next;
        sendActions();
      } else if (state_ == State::Possible) {
        fail();
      }
      break;
    case State::Failed:
      fail();
      break;
  }
  resetIfFinished();
}

void GestureRecognizer::sendActions() {
  auto keep = shared_from_this();
  // Iterates a copy, so a target that adds targets does not disturb the loop.
  const auto actions = actions_;
  for (const auto& a : actions) a(*this);
}

}  // namespace lv
