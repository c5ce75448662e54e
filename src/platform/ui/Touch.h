#pragma once
// One finger (or stylus) on the screen, from the moment it goes down until it
// lifts or is cancelled, and the event that carries touch changes to views.
// Touches are made and updated by the Window; views and gesture recognisers only
// read them. Locations can be asked in the coordinates of any view.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/geometry/Geometry.h"

namespace lv {

class View;
class Window;
class GestureRecognizer;

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

// The platform numbers the kinds of touch; a stylus is 2.
enum class TouchKind { Finger = 0, Stylus = 2 };

class Touch {
 public:
  Touch(int id, Point windowPoint, TouchKind kind, double timestamp, int tapCount);

  int id() const { return id_; }
  TouchPhase phase() const { return phase_; }
  TouchKind kind() const { return kind_; }
  // Seconds on the main run loop's clock of the latest change.
  double timestamp() const { return timestamp_; }
  // 1 for a single tap; 2 when this touch went down soon after and near a
  // previous one, and so on.
  int tapCount() const { return tapCount_; }

  // Where the touch is (and was before its latest move), in the coordinates of
  // `view`; nullptr asks for window coordinates.
  Point locationInView(const View* view) const;
  Point previousLocationInView(const View* view) const;
  Point windowLocation() const { return location_; }

  // The view the touch went down on (found by hit testing); it receives the rest
  // of this touch. Null when the touch landed on no view.
  View* view() const { return view_.get(); }
  Window* window() const { return window_; }
  // The recognisers that see this touch: those of the hit view and its ancestors.
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

 private:
  friend class Window;
  int id_;
  TouchPhase phase_ = TouchPhase::Began;
  TouchKind kind_;
  double timestamp_;
  int tapCount_;
  Point location_;
  Point previous_;
  std::shared_ptr<View> view_;  // kept alive for the rest of the touch, as the platform does
  Window* window_ = nullptr;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
  bool deliveredToView_ = false;   // the view got touchesBegan for it
  bool cancelledForView_ = false;  // a recogniser took the touch over
  bool ignoredByView_ = false;     // a second touch on a view without multiple touch
};

// The touches handed to one callback: those that changed for that receiver.
class TouchSet {
 public:
  TouchSet() = default;
  explicit TouchSet(std::vector<std::shared_ptr<Touch>> touches) : touches_(std::move(touches)) {}

  std::size_t count() const { return touches_.size(); }
  std::size_t size() const { return touches_.size(); }
  bool empty() const { return touches_.empty(); }
  // Any one touch of the set (the first); the set must not be empty.
  Touch& anyObject() const { return *touches_.front(); }
  bool contains(const Touch* t) const;

  auto begin() const { return touches_.begin(); }
  auto end() const { return touches_.end(); }
  const std::shared_ptr<Touch>& operator[](std::size_t i) const { return touches_[i]; }
  void add(std::shared_ptr<Touch> t) { touches_.push_back(std::move(t)); }

 private:
  std::vector<std::shared_ptr<Touch>> touches_;
};

// One delivery of touch changes: its time and every touch on the screen at that
// moment (the changed ones and those resting), as the platform's event carries.
class TouchEvent {
 public:
  TouchEvent(double timestamp, TouchSet allTouches) : timestamp_(timestamp), all_(std::move(allTouches)) {}

  double timestamp() const { return timestamp_; }
  const TouchSet& allTouches() const { return all_; }
  // The touches of this event that went down on `view`.
  TouchSet touchesForView(const View* view) const;

 private:
  double timestamp_;
  TouchSet all_;
};

}  // namespace lv
