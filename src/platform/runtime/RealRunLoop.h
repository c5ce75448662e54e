#pragma once
// The main loop of the desktop host, on the steady clock. The host drives it from
// the GLib main loop: it asks `nextDueTime()`, sleeps until then (or until the
// wake-up handler fires because another thread queued a block) and calls
// `runDue()`. `advance()` does nothing: real time moves by itself.

#include <chrono>

#include "platform/runtime/ScheduledRunLoop.h"

namespace lv {

class RealRunLoop : public ScheduledRunLoop {
 public:
  RealRunLoop();
  // As VirtualRunLoop's: what still waits goes while the clock still answers.
  ~RealRunLoop() override { cancelAll(); }
  RealRunLoop(const RealRunLoop&) = delete;
  RealRunLoop& operator=(const RealRunLoop&) = delete;

  double now() const override;
  void advance(double) override {}

  // Seconds from now until the next block is due (0 when one is due already), or a
  // negative value when nothing waits: what a host's poll timeout needs.
  double secondsUntilNextDue() const;

 protected:
  double clockLocked() const override;

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace lv
