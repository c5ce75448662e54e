#pragma once
// The queue shared by both clocks: blocks ordered by due time, then by
// submission, guarded by one lock so that any thread may add or cancel. Blocks run
// outside the lock, one at a time, so a block may queue, cancel or even run the
// loop again without deadlock.

#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/runtime/RunLoop.h"

namespace lv {

class ScheduledRunLoop : public RunLoop {
 public:
  void async(Block block) override;
  TimerId after(double seconds, Block block) override;
  using RunLoop::after;
  void cancel(TimerId id) override;
  size_t cancelAll() override;
  int runDue() override;
  double nextDueTime() const override;

  // Called from whichever thread queued a block, after it was queued and outside
  // the lock: the desktop host uses it to wake the GLib main loop so that it asks
  // `nextDueTime()` again. Set it before other threads start queueing.
  void setWakeUpHandler(std::function<void()> handler);

  // How many blocks are waiting (due or not).
  size_t pendingCount() const;

 protected:
  // The clock reading under the loop's lock; subclasses keep their own time.
  virtual double clockLocked() const = 0;
  // Runs, one at a time, every block due at or before `time`, moving the clock to
  // each block's due time first when `moveClock` is set. Returns how many ran.
  int runUntil(double time, bool moveClock);
  // Moves the virtual clock; called under the lock.
  virtual void setClockLocked(double) {}

  mutable std::mutex mutex_;

 private:
  using Key = std::pair<double, TimerId>;  // due time, then submission order
  TimerId schedule(double due, Block block);

  std::map<Key, Block> blocks_;
  std::unordered_map<TimerId, double> dueById_;
  TimerId nextId_ = 1;
  std::function<void()> wakeUp_;
};

}  // namespace lv
