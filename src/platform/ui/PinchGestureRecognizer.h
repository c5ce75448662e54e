#pragma once
// Recognises two fingers moving apart or together. The scale is the fingers'
// distance relative to their distance when they went down (or when the scale was
// last set). Ends when fewer than two fingers remain.

#include "platform/ui/GestureRecognizer.h"

namespace lv {

class PinchGestureRecognizer : public GestureRecognizer {
 public:
  // How much the distance must change before the pinch begins.
  static constexpr double kMinimumDistanceChange = 2.0;

  explicit PinchGestureRecognizer(Action action = {}) : GestureRecognizer(std::move(action)) {}

  double scale() const { return scale_; }
  // From now on the scale counts from `scale` at the current distance.
  void setScale(double scale);
  // Scale change per second.
  double velocity() const { return velocity_; }

 protected:
  void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
  void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
  void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
  void reset() override;

 private:
  double currentDistance() const;

  double scale_ = 1.0;
  double scaleBase_ = 1.0;  // the scale at reference distance
  double reference_ = 0;    // the distance the scale counts from
  double startDistance_ = 0;
  double velocity_ = 0;
  double lastTime_ = 0;
};

}  // namespace lv
