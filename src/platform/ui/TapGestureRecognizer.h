#pragma once
// Recognises taps: a number of fingers that go down and lift without moving
// further than a few points, repeated a number of times with short pauses. A
// single tap is recognised when its fingers lift; a double tap when the second
// tap's fingers lift, provided it went down soon after the first lifted and near
// it. A tap that moves too far, has too many fingers or waits too long fails.

#include <map>

#include "platform/runtime/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"

namespace lv {

class TapGestureRecognizer : public GestureRecognizer {
 public:
  // Longest pause between one tap lifting and the next going down.
  static constexpr double kMaximumTapInterval = 0.35;
  // How far a finger may move during a tap, and how far a further tap may land
  // from the first one.
  static constexpr double kAllowableMovement = 10.0;
  static constexpr double kMaximumTapDistance = 45.0;

  explicit TapGestureRecognizer(Action action = {}) : GestureRecognizer(std::move(action)) {}
  ~TapGestureRecognizer() override;

  int numberOfTapsRequired() const { return tapsRequired_; }
  void setNumberOfTapsRequired(int n) { tapsRequired_ = n < 1 ? 1 : n; }
  int numberOfTouchesRequired() const { return touchesRequired_; }
  void setNumberOfTouchesRequired(int n) { touchesRequired_ = n < 1 ? 1 : n; }

 protected:
  void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
  void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
  void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
  void reset() override;

 private:
  void cancelTimer();

  int tapsRequired_ = 1;
  int touchesRequired_ = 1;
  int tapsSoFar_ = 0;
  std::size_t touchesThisTap_ = 0;  // most fingers down at once in the current tap
  bool haveFirstTapPoint_ = false;
  Point firstTapPoint_;  // window coordinates
  std::map<const Touch*, Point> starts_;
  RunLoop::TimerId timer_ = 0;
  RunLoop* timerLoop_ = nullptr;  // the loop the timer waits in
};

}  // namespace lv
