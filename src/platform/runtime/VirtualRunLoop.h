#pragma once
// The main loop of the headless host and of tests: time stands still until
// `advance()` moves it, and blocks run at their own due time on the way, in order.
// Starts at time 0.

#include "platform/runtime/ScheduledRunLoop.h"

namespace lv {

class VirtualRunLoop : public ScheduledRunLoop {
 public:
  VirtualRunLoop() = default;
  // Drops what still waits while the loop can still tell the time: a block's
  // captures may ask for it as they go.
  ~VirtualRunLoop() override { cancelAll(); }
  VirtualRunLoop(const VirtualRunLoop&) = delete;
  VirtualRunLoop& operator=(const VirtualRunLoop&) = delete;
  double now() const override;
  void advance(double seconds) override;

 protected:
  double clockLocked() const override { return now_; }
  void setClockLocked(double time) override { now_ = time; }

 private:
  double now_ = 0;
};

}  // namespace lv
