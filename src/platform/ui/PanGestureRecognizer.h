#pragma once
// Recognises a drag: begins once the fingers' centroid has moved about ten points
// from where it went down, reports changes while it moves and ends when the last
// finger lifts. The translation is the centroid's movement since the fingers went
// down (or since setTranslation), in any view's coordinates.

#include <climits>

#include "platform/ui/GestureRecognizer.h"

namespace lv {

class PanGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr double kMinimumMovement = 10.0;

  explicit PanGestureRecognizer(Action action = {}) : GestureRecognizer(std::move(action)) {}

  int minimumNumberOfTouches() const { return minTouches_; }
  void setMinimumNumberOfTouches(int n) { minTouches_ = n < 1 ? 1 : n; }
  int maximumNumberOfTouches() const { return maxTouches_; }
  void setMaximumNumberOfTouches(int n) { maxTouches_ = n < 1 ? 1 : n; }

  // The movement as a vector in `view`'s coordinates (nullptr: the window).
  Point translationInView(const View* view) const;
  void setTranslation(Point translation, const View* view);
  // Points per second in `view`'s coordinates, from the latest moves.
  Point velocityInView(const View* view) const;

 protected:
  void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
  void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
  void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
  void reset() override;

 private:
  // The centroid of the tracked touches other than `leaving`.
  Point centroidWithout(const TouchSet& leaving) const;

  int minTouches_ = 1;
  int maxTouches_ = INT_MAX;
  bool started_ = false;
  Point base_;  // window point the translation is measured from
  Point lastCentroid_;
  double lastTime_ = 0;
  Point velocity_;  // window points per second
};

}  // namespace lv
