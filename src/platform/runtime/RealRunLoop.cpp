/*
 * Measures the loop's time as steady-clock seconds since construction. It turns the next due time
 * into a poll delay, clamped so that an overdue block gives 0.
 */
#include "platform/runtime/RealRunLoop.h"

#include <algorithm>

namespace lv {

RealRunLoop::RealRunLoop() : start_(std::chrono::steady_clock::now()) {}

double RealRunLoop::clockLocked() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double RealRunLoop::now() const { return clockLocked(); }

double RealRunLoop::secondsUntilNextDue() const {
  double due = nextDueTime();
  if (due < 0) return -1.0;
  return std::max(0.0, due - now());
}

}  // namespace lv
