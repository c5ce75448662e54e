#include "platform/runtime/ScheduledRunLoop.h"

#include <cmath>

#include "platform/core/Verify.h"

namespace lv {

void ScheduledRunLoop::async(Block block) {
  double due;
  {
    std::lock_guard lock(mutex_);
    due = clockLocked();
  }
  schedule(due, std::move(block));
}

RunLoop::TimerId ScheduledRunLoop::after(double seconds, Block block) {
  // A negative or undefined delay means "as soon as possible". An infinite one
  // never falls due: the block is dropped at once and the id cancels nothing.
  if (std::isinf(seconds) && seconds > 0) {
    std::lock_guard lock(mutex_);
    return nextId_++;
  }
  if (!(seconds > 0)) seconds = 0;
  double due;
  {
    std::lock_guard lock(mutex_);
    due = clockLocked() + seconds;
  }
  return schedule(due, std::move(block));
}

RunLoop::TimerId ScheduledRunLoop::schedule(double due, Block block) {
  TimerId id;
  std::function<void()> wake;
  {
    std::lock_guard lock(mutex_);
    id = nextId_++;
    blocks_.emplace(Key{due, id}, std::move(block));
    dueById_.emplace(id, due);
    wake = wakeUp_;
  }
  if (wake) wake();
  return id;
}

void ScheduledRunLoop::cancel(TimerId id) {
  Block dropped;  // destroyed outside the lock: its captures may queue work
  {
    std::lock_guard lock(mutex_);
    auto found = dueById_.find(id);
    if (found == dueById_.end()) return;
    auto entry = blocks_.find(Key{found->second, id});
    if (entry != blocks_.end()) {
      dropped = std::move(entry->second);
      blocks_.erase(entry);
    }
    dueById_.erase(found);
  }
}

size_t ScheduledRunLoop::cancelAll() {
  size_t dropped = 0;
  for (;;) {
    std::map<Key, Block> blocks;  // destroyed outside the lock: captures may queue work
    {
      std::lock_guard lock(mutex_);
      if (blocks_.empty()) return dropped;
      blocks.swap(blocks_);
      dueById_.clear();
    }
    dropped += blocks.size();
  }
}

int ScheduledRunLoop::runDue() {
  double time;
  {
    std::lock_guard lock(mutex_);
    time = clockLocked();
  }
  return runUntil(time, false);
}

int ScheduledRunLoop::runUntil(double time, bool moveClock) {
  // Blocks queued for the main thread touch views and the app's state.
  LV_VERIFY_MAIN_THREAD("running the main loop");
  int ran = 0;
  for (;;) {
    Block block;
    {
      std::lock_guard lock(mutex_);
      // The real clock keeps moving while blocks run; a block that fell due in
      // the meantime waits for the next turn so that one turn always ends.
      if (blocks_.empty() || blocks_.begin()->first.first > time) break;
      auto first = blocks_.begin();
      if (moveClock && first->first.first > clockLocked()) setClockLocked(first->first.first);
      dueById_.erase(first->first.second);
      block = std::move(first->second);
      blocks_.erase(first);
    }
    if (block) block();
    ++ran;
  }
  return ran;
}

double ScheduledRunLoop::nextDueTime() const {
  std::lock_guard lock(mutex_);
  return blocks_.empty() ? -1.0 : blocks_.begin()->first.first;
}

void ScheduledRunLoop::setWakeUpHandler(std::function<void()> handler) {
  std::lock_guard lock(mutex_);
  wakeUp_ = std::move(handler);
}

size_t ScheduledRunLoop::pendingCount() const {
  std::lock_guard lock(mutex_);
  return blocks_.size();
}

}  // namespace lv
