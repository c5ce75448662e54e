#pragma once
// A one-shot timer on the main loop that carries a value to its action, as the
// magnifier's show timer carries the point where the glass appears.
//
//   touchTimer = Timer::scheduleOnce(delay, center, [this](Timer& t) {
//     addMagnifyingGlassTimer(*t.userInfo<Point>());
//   });
//   ...
//   touchTimer->invalidate();
//
// The loop keeps a scheduled timer alive until it fires or is invalidated. Firing
// or invalidating releases the action, so an action that captures its owner does
// not keep the owner alive through a timer the owner holds.

#include <any>
#include <memory>

#include "platform/runtime/RunLoop.h"

namespace lv {

class Timer : public std::enable_shared_from_this<Timer> {
 public:
  using Action = std::function<void(Timer&)>;

  // Fires once, `seconds` from now (at the next turn of the loop for 0).
  static std::shared_ptr<Timer> scheduleOnce(double seconds, std::any userInfo, Action action,
                                             RunLoop& loop = RunLoop::main());

  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Stops the timer from ever firing; does nothing once it has fired.
  void invalidate();
  // True until the timer fires or is invalidated.
  bool isValid() const { return static_cast<bool>(action_); }

  // The value given when scheduling; it stays readable after firing.
  const std::any& userInfo() const { return userInfo_; }
  // The value as a T, or nullptr when it holds something else.
  template <class T>
  const T* userInfo() const {
    return std::any_cast<T>(&userInfo_);
  }

  // Loop time at which the timer fires (or would have).
  double fireTime() const { return fireTime_; }

 private:
  Timer(RunLoop& loop, std::any userInfo, Action action);
  void fire();

  RunLoop& loop_;
  std::any userInfo_;
  Action action_;
  RunLoop::TimerId id_ = 0;
  double fireTime_ = 0;
};

}  // namespace lv
