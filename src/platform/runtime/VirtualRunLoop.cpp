#include "platform/runtime/VirtualRunLoop.h"

#include <cmath>

namespace lv {

double VirtualRunLoop::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

void VirtualRunLoop::advance(double seconds) {
  if (!(seconds >= 0) || std::isinf(seconds)) seconds = 0;
  double target;
  {
    std::lock_guard lock(mutex_);
    target = now_ + seconds;
  }
  // Each block sees the clock at its own due time; blocks they queue that fall
  // due before the target run in the same advance.
  runUntil(target, true);
  std::lock_guard lock(mutex_);
  if (now_ < target) now_ = target;
}

}  // namespace lv
