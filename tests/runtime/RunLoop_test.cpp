/*
 * Exercises the run loops: a virtual loop whose clock moves only when told to, timers built on it,
 * the real loop, and the process-wide main loop. Most tests drive a VirtualRunLoop by hand with
 * async, after, runDue and advance, then check which blocks ran and at what virtual time. The
 * timer tests check that a fired or invalidated timer lets go of its action and of what it
 * captured. The last test installs a new main loop, and that loop stays installed as main when the
 * test ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/geometry/Geometry.h"
#include "platform/runtime/RealRunLoop.h"
#include "platform/runtime/Timer.h"
#include "platform/runtime/VirtualRunLoop.h"

namespace lv {
namespace {

TEST(VirtualRunLoop, RunsBlocksInDueOrderThenSubmissionOrderAtTheirOwnTime) {
  VirtualRunLoop loop;
  std::vector<std::string> log;
  auto record = [&](std::string name) {
    return [&log, &loop, name] { log.push_back(name + "@" + std::to_string(loop.now()).substr(0, 3)); };
  };
  loop.after(0.3, record("c"));
  loop.after(0.1, record("a"));
  loop.async(record("now1"));
  loop.after(0.1, record("b"));
  loop.async(record("now2"));

  // Async blocks are due at once, so the next due time is 0 while two wait; the delayed blocks are
  // not yet due.
  EXPECT_EQ(loop.nextDueTime(), 0.0);
  // Only the two async blocks run, in the order they were queued, and runDue returns how many ran.
  EXPECT_EQ(loop.runDue(), 2);
  EXPECT_EQ((std::vector<std::string>{"now1@0.0", "now2@0.0"}), log);

  // Time stands still until advanced.
  EXPECT_EQ(loop.runDue(), 0);
  EXPECT_DOUBLE_EQ(loop.nextDueTime(), 0.1);

  // Advancing to 0.2 runs a and b, both due at 0.1, in submission order; c at 0.3 still waits.
  loop.advance(0.2);
  EXPECT_EQ((std::vector<std::string>{"now1@0.0", "now2@0.0", "a@0.1", "b@0.1"}), log);
  EXPECT_DOUBLE_EQ(loop.now(), 0.2);

  loop.advance(1.0);
  EXPECT_EQ(log.back(), "c@0.3");
  EXPECT_DOUBLE_EQ(loop.now(), 1.2);
  // A negative next due time means nothing is pending.
  EXPECT_LT(loop.nextDueTime(), 0);
}

TEST(VirtualRunLoop, BlocksQueuedDuringAnAdvanceRunWhenTheyFallDueInsideIt) {
  VirtualRunLoop loop;
  std::vector<double> times;
  // A chain like an animation's frames: each step schedules the next.
  std::function<void()> step = [&] {
    times.push_back(loop.now());
    // Each step queues the next 0.25 after the current virtual time, so steps fall at 0.25, 0.5
    // and 0.75; the one due at 1.0 lies past this 0.9 advance.
    if (times.size() < 5) loop.after(0.25, step);
  };
  loop.after(0.25, step);
  loop.advance(0.9);
  EXPECT_EQ((std::vector<double>{0.25, 0.5, 0.75}), times);
  // The clock now reaches 1.9, running the steps at 1.0 and 1.25; the fifth step queues nothing
  // more.
  loop.advance(1.0);
  EXPECT_EQ(times.size(), 5u);
  EXPECT_DOUBLE_EQ(times.back(), 1.25);
}

TEST(VirtualRunLoop, CancelledBlocksNeverRunAndOddIdsAreHarmless) {
  VirtualRunLoop loop;
  int ran = 0;
  auto first = loop.after(0.5, [&] { ran += 1; });
  auto second = loop.after(0.5, [&] { ran += 10; });
  // A block may cancel a later one that is due at the same moment.
  loop.after(0.4, [&] { loop.cancel(second); });
  loop.cancel(first);
  // Cancelling twice, and cancelling an id never handed out, must change nothing.
  loop.cancel(first);
  loop.cancel(987654);
  loop.advance(1);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(loop.pendingCount(), 0u);
}

TEST(VirtualRunLoop, CancellingAllDropsEveryBlockAndWhatTheirCapturesQueueAsTheyGo) {
  VirtualRunLoop loop;
  int ran = 0;
  // A capture that queues more work when it goes, as a screen released by a
  // dropped animation completion may; the clock still answers meanwhile.
  struct QueuesOnDestruction {
    QueuesOnDestruction(VirtualRunLoop* l, int* r) : loop(l), ran(r) {}
    VirtualRunLoop* loop;
    int* ran;
    ~QueuesOnDestruction() {
      // The clock is read from inside cancelAll; the block queued here is dropped along with the
      // rest.
      if (loop->now() >= 0) loop->after(1, [r = ran] { *r += 100; });
    }
  };
  auto capture = std::make_shared<QueuesOnDestruction>(&loop, &ran);
  loop.after(0.5, [capture] {});
  capture.reset();
  loop.async([&] { ran += 1; });
  const auto timer = loop.after(2, [&] { ran += 10; });
  // Four: the block holding the capture, the async block, the timer, and the block the capture's
  // destructor queued while being dropped.
  EXPECT_EQ(loop.cancelAll(), 4u);
  EXPECT_EQ(loop.pendingCount(), 0u);
  loop.advance(5);
  EXPECT_EQ(ran, 0);
  loop.cancel(timer);  // harmless once gone
  // The loop goes on as before.
  loop.async([&] { ran += 1; });
  // advance(0) runs what is due now without moving the clock.
  loop.advance(0);
  EXPECT_EQ(ran, 1);
}

TEST(VirtualRunLoop, DelayedPerformingSkipsATargetThatHasGone) {
  VirtualRunLoop loop;
  struct Pad {
    int added = 0;
  };
  auto alive = std::make_shared<Pad>();
  auto closed = std::make_shared<Pad>();
  // The target is held weakly; the block is handed a reference only if the target is still alive
  // when it falls due.
  loop.after(0.3, std::weak_ptr<Pad>(alive), [](Pad& pad) { ++pad.added; });
  loop.after(0.3, std::weak_ptr<Pad>(closed), [](Pad& pad) { ++pad.added; });
  std::weak_ptr<Pad> watch = closed;
  closed.reset();
  loop.advance(0.3);
  EXPECT_EQ(alive->added, 1);
  // The loop held no strong reference, so resetting closed destroyed it before its block came due.
  EXPECT_TRUE(watch.expired());
}

TEST(VirtualRunLoop, OtherThreadsMayQueueWhileTheMainThreadRuns) {
  VirtualRunLoop loop;
  std::atomic<int> ran{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 250; ++i) {
        loop.async([&] { ++ran; });
        loop.after(0.5, [&] { ++ran; });
      }
    });
  }
  int ranHere = 0;
  while (ranHere < 1000) ranHere += loop.runDue();
  for (auto& t : threads) t.join();
  loop.advance(0.5);
  EXPECT_EQ(ran, 2000);
}

TEST(Timer, FiresOnceWithItsValueAndLetsGoOfItsAction) {
  VirtualRunLoop loop;
  auto owner = std::make_shared<int>(0);
  std::weak_ptr<int> watch = owner;
  Point seen;
  // The Point is stored as the timer's user info and read back by type; asking for another type
  // gives null.
  auto timer = Timer::scheduleOnce(
      0.5, Point(12, 34),
      [owner, &seen](Timer& t) {
        // The timer is already invalid while its action runs, so a one-shot timer counts as spent
        // during its own firing.
        EXPECT_FALSE(t.isValid());
        seen = *t.userInfo<Point>();
      },
      loop);
  owner.reset();
  EXPECT_TRUE(timer->isValid());
  EXPECT_EQ(timer->userInfo<std::string>(), nullptr);
  EXPECT_DOUBLE_EQ(timer->fireTime(), 0.5);

  // At 0.49 the 0.5 timer is not yet due; the extra 0.01 reaches it exactly.
  loop.advance(0.49);
  EXPECT_EQ(seen, Point());
  loop.advance(0.01);
  EXPECT_EQ(seen, Point(12, 34));
  EXPECT_FALSE(timer->isValid());
  // What the action captured is gone once it has fired.
  EXPECT_TRUE(watch.expired());
}

TEST(Timer, InvalidatedTimerNeverFiresAndIsReleasedByTheLoop) {
  VirtualRunLoop loop;
  int fired = 0;
  auto timer = Timer::scheduleOnce(
      0, std::any(), [&](Timer&) { ++fired; }, loop);
  std::weak_ptr<Timer> watch = timer;
  timer->invalidate();
  timer->invalidate();
  // Invalidating released the loop's hold, so dropping the test's pointer destroys the timer.
  timer.reset();
  EXPECT_TRUE(watch.expired());
  loop.advance(1);
  EXPECT_EQ(fired, 0);
}

TEST(RealRunLoop, RunsQueuedBlocksAndWakesTheHostWhenAnotherThreadQueues) {
  RealRunLoop loop;
  std::atomic<int> wakeUps{0};
  loop.setWakeUpHandler([&] { ++wakeUps; });
  int ran = 0;
  std::thread worker([&] { loop.async([&] { ++ran; }); });
  worker.join();
  // Queuing from another thread calls the wake-up handler once, so the host knows to run the loop.
  EXPECT_EQ(wakeUps, 1);
  EXPECT_EQ(loop.secondsUntilNextDue(), 0);
  EXPECT_EQ(loop.runDue(), 1);
  EXPECT_EQ(ran, 1);

  // Far-off blocks are not due; advance() does not move real time.
  loop.after(3600, [&] { ++ran; });
  // On a real loop advance does not skip wall time, so the hour-long block stays pending.
  loop.advance(7200);
  EXPECT_EQ(loop.runDue(), 0);
  EXPECT_GT(loop.secondsUntilNextDue(), 3000);
}

TEST(RunLoop, MainIsVirtualUntilAHostInstallsAnotherLoop) {
  RunLoop& before = RunLoop::main();
  // Before anything is installed, main is a VirtualRunLoop.
  EXPECT_NE(dynamic_cast<VirtualRunLoop*>(&before), nullptr);
  auto fresh = std::make_unique<VirtualRunLoop>();
  RunLoop* freshLoop = fresh.get();
  RunLoop::install(std::move(fresh));
  EXPECT_EQ(&RunLoop::main(), freshLoop);
  // The replaced loop stays usable for anyone still holding it.
  before.async([] {});
  EXPECT_EQ(before.runDue(), 1);
}

}  // namespace
}  // namespace lv
