#pragma once
// Recognises a gesture from the touches of its view's subtree and reports it to
// its targets. A recogniser sees each touch before the view the touch landed on.
// When it begins (continuous gestures) or recognises (discrete ones) it takes the
// touches over: with cancelsTouchesInView on (the default) the hit view gets
// touchesCancelled instead of the rest of them.
//
// Recognisers that share touches are exclusive by default: the first to begin or
// recognise makes the others fail, unless a delegate lets them run together. The
// recognisers of deeper views are asked first. `requireGestureRecognizerToFail`
// holds a recogniser back until another has failed.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/geometry/Geometry.h"
#include "platform/ui/Touch.h"

namespace lv {

class View;
class GestureRecognizer;

// Every operation is optional: nullopt means "not implemented", and the
// recogniser then does what the platform does without a delegate.
class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  virtual std::optional<bool> gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    (void)recognizer;
    return std::nullopt;
  }
  virtual std::optional<bool> gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
      GestureRecognizer& recognizer, GestureRecognizer& other) {
    (void)recognizer;
    (void)other;
    return std::nullopt;
  }
  virtual std::optional<bool> gestureRecognizerShouldReceiveTouch(GestureRecognizer& recognizer, Touch& touch) {
    (void)recognizer;
    (void)touch;
    return std::nullopt;
  }
};

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
 public:
  // The platform's numbering; a discrete gesture goes possible → recognized.
  enum class State { Possible = 0, Began = 1, Changed = 2, Ended = 3, Cancelled = 4, Failed = 5, Recognized = 3 };
  // Targets receive the recogniser. They capture their owner without owning it (a
  // recogniser's view usually owns both).
  using Action = std::function<void(GestureRecognizer&)>;

  explicit GestureRecognizer(Action action = {});
  virtual ~GestureRecognizer();
  GestureRecognizer(const GestureRecognizer&) = delete;
  GestureRecognizer& operator=(const GestureRecognizer&) = delete;

  void addTarget(Action action);

  State state() const { return state_; }
  View* view() const { return view_; }
  bool isEnabled() const { return enabled_; }
  // Disabling cancels a gesture in progress.
  void setEnabled(bool enabled);
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool on) { cancelsTouchesInView_ = on; }
  GestureRecognizerDelegate* delegate() const { return delegate_; }
  void setDelegate(GestureRecognizerDelegate* delegate) { delegate_ = delegate; }  // not owned

  // Holds this recogniser's recognition back until `other` has failed; it fails
  // itself when `other` recognises.
  void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other);

  // The centroid of the touches being tracked, in `view`'s coordinates (nullptr:
  // the window). Continuous recognisers report the last one after their touches end.
  virtual Point locationInView(const View* view) const;
  int numberOfTouches() const { return static_cast<int>(touches_.size()); }
  Point locationOfTouchInView(int index, const View* view) const;

  // Whether `a` and `b` may both be recognised from the same touches.
  static bool canRecognizeSimultaneously(GestureRecognizer& a, GestureRecognizer& b);

  // ---- Driven by the Window ----
  void handleTouchesBegan(const TouchSet& touches, const TouchEvent& event);
  void handleTouchesMoved(const TouchSet& touches, const TouchEvent& event);
  void handleTouchesEnded(const TouchSet& touches, const TouchEvent& event);
  void handleTouchesCancelled(const TouchSet& touches, const TouchEvent& event);
  // Back to possible once a final state has been reported and no tracked touch is
  // left.
  bool isFinished() const;
  bool isTracking(const Touch* touch) const;
  bool hasTouches() const { return !touches_.empty(); }
  void resetIfFinished();
  // Forced to fail (another recogniser won).
  void fail();
  // Called when a recogniser this one waits for has failed or recognised.
  void dependencyResolved(GestureRecognizer& other);
  // Whether this recogniser's state now blocks others (began, changed or recognised).
  bool isActive() const { return state_ == State::Began || state_ == State::Changed || state_ == State::Ended; }

 protected:
  // The kinds override these; the touches are those of the tracked set that changed.
  virtual void touchesBegan(const TouchSet& touches, const TouchEvent& event) {
    (void)touches;
    (void)event;
  }
  virtual void touchesMoved(const TouchSet& touches, const TouchEvent& event) {
    (void)touches;
    (void)event;
  }
  virtual void touchesEnded(const TouchSet& touches, const TouchEvent& event) {
    (void)touches;
    (void)event;
  }
  virtual void touchesCancelled(const TouchSet& touches, const TouchEvent& event);
  // Clears the kind's own state when the recogniser goes back to possible.
  virtual void reset() {}

  // Moves to `state`: checks the delegate and the view before leaving possible,
  // applies the exclusivity rules, reports to the targets and lets the window
  // cancel the touches in the view.
  void setState(State state);

  const std::vector<std::shared_ptr<Touch>>& trackedTouches() const { return touches_; }
  // The centroid of the tracked touches in window coordinates.
  Point centroid() const;

 private:
  friend class View;
  void attach(View* view) { view_ = view; }
  void sendActions();
  bool shouldBegin();
  bool waitingForDependencies() const;
  void transitionFromPossible(State state);

  std::vector<Action> actions_;
  View* view_ = nullptr;
  State state_ = State::Possible;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
  GestureRecognizerDelegate* delegate_ = nullptr;
  std::vector<std::weak_ptr<GestureRecognizer>> requiredToFail_;
  std::vector<std::weak_ptr<GestureRecognizer>> dependents_;
  std::optional<State> deferredState_;  // recognised, waiting for another to fail
  std::vector<std::shared_ptr<Touch>> touches_;
  bool engaged_ = false;  // has taken a touch since it was last reset
  Point lastLocation_;    // window coordinates, kept after the touches end
};

}  // namespace lv
