#include "platform/runtime/Timer.h"

namespace lv {

Timer::Timer(RunLoop& loop, std::any userInfo, Action action)
    : loop_(loop), userInfo_(std::move(userInfo)), action_(std::move(action)) {}

Timer::~Timer() = default;

std::shared_ptr<Timer> Timer::scheduleOnce(double seconds, std::any userInfo, Action action, RunLoop& loop) {
  std::shared_ptr<Timer> timer(new Timer(loop, std::move(userInfo), std::move(action)));
  timer->fireTime_ = loop.now() + (seconds > 0 ? seconds : 0);
  // The queued block holds the timer, as a run loop holds its scheduled timers.
  timer->id_ = loop.after(seconds, [timer] { timer->fire(); });
  return timer;
}

void Timer::fire() {
  if (!action_) return;
  // Released before running so that the timer reads as no longer valid inside its
  // own action, and nothing the action captured outlives the firing.
  Action action = std::move(action_);
  action_ = nullptr;
  action(*this);
}

void Timer::invalidate() {
  if (!action_) return;
  action_ = nullptr;
  // Cancelling drops the queued block and with it the loop's hold on the timer.
  // Keep ourselves alive until that is done, in case the caller's reference was
  // the last other one.
  auto self = shared_from_this();
  loop_.cancel(id_);
}

}  // namespace lv
