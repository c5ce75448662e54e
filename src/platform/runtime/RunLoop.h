#pragma once
// The main queue and its clock. Everything of the app runs on the main thread; the
// host drives the loop: the desktop host from the GLib main loop with the real
// clock, the headless host with a virtual clock that moves only when a test or a
// script waits.
//
// Blocks run in the order of their due time, then of their submission.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace lv {

class RunLoop {
 public:
  using Block = std::function<void()>;
  using TimerId = uint64_t;

  // The process's main loop (virtual clock until a host says otherwise).
  static RunLoop& main();
  // Makes `loop` the process's main loop. Hosts call it once at start-up, before
  // any work is queued; tests may call it between tests when no background work
  // is running. A replaced loop is kept (with whatever it still holds) until the
  // process ends, so references to it stay valid.
  static void install(std::unique_ptr<RunLoop> loop);

  virtual ~RunLoop() = default;

  // Seconds since the loop started (monotonic).
  virtual double now() const = 0;

  // Runs `block` on the main thread at the next turn of the loop. Safe from any thread.
  virtual void async(Block block) = 0;
  // Runs `block` once, `seconds` from now. Safe from any thread.
  virtual TimerId after(double seconds, Block block) = 0;
  // A cancelled block never runs; cancelling a finished or unknown id does nothing.
  virtual void cancel(TimerId id) = 0;
  // Drops every block waiting (timers, animation completions, queued work),
  // also those queued while the dropped ones go (their captures may queue
  // more). Hosts call it before and after taking the app down, so that nothing
  // of the app is left to go when the process ends. Returns how many went.
  virtual size_t cancelAll() = 0;

  // Runs every block that is due now (blocks added while running that are also due
  // run too). Returns how many ran.
  virtual int runDue() = 0;
  // The time the next block is due, or a negative value when nothing is waiting.
  virtual double nextDueTime() const = 0;

  // Virtual clock only: moves time forward by `seconds`, running every block that
  // falls due on the way at its own time. The real clock ignores it.
  virtual void advance(double seconds) = 0;

  // Delayed performing on behalf of an object: `action(target)` runs after
  // `seconds` only if the target is still alive then, so a pad that was closed in
  // the meantime is not called back. Cancel with the returned id.
  template <class T, class Action>
  TimerId after(double seconds, std::weak_ptr<T> target, Action action) {
    return after(seconds, [target = std::move(target), action = std::move(action)]() mutable {
      if (auto strong = target.lock()) action(*strong);
    });
  }
};

}  // namespace lv
