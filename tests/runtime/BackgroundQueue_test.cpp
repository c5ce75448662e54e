#include "platform/runtime/BackgroundQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/VirtualRunLoop.h"

namespace lv {
namespace {

// Each test gets a fresh main loop, so results left over from another test
// cannot arrive here.
class BackgroundQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto loop = std::make_unique<VirtualRunLoop>();
    main_ = loop.get();
    RunLoop::install(std::move(loop));
  }
  VirtualRunLoop* main_ = nullptr;
};

TEST_F(BackgroundQueueTest, ResultArrivesOnTheMainThreadOnlyWhenTheMainLoopRuns) {
  BackgroundQueue queue(2);
  const auto mainThread = std::this_thread::get_id();
  std::thread::id workThread;
  std::thread::id doneThread;
  int result = 0;
  queue.async(
      [&] {
        workThread = std::this_thread::get_id();
        return 6 * 7;
      },
      [&](int value) {
        doneThread = std::this_thread::get_id();
        result = value;
      });
  queue.waitUntilIdle();
  EXPECT_NE(workThread, mainThread);
  EXPECT_EQ(result, 0) << "the result must wait for the main loop";
  EXPECT_EQ(main_->runDue(), 1);
  EXPECT_EQ(result, 42);
  EXPECT_EQ(doneThread, mainThread);
}

TEST_F(BackgroundQueueTest, WorkWithoutAResultStillReportsBackAndMoveOnlyishResultsTravel) {
  BackgroundQueue queue(2);
  bool finished = false;
  std::shared_ptr<std::string> text;
  queue.async([] {}, [&] { finished = true; });
  queue.async([] { return std::make_shared<std::string>("saved"); },
              [&](std::shared_ptr<std::string> value) { text = std::move(value); });
  queue.waitUntilIdle();
  main_->runDue();
  EXPECT_TRUE(finished);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "saved");
}

TEST_F(BackgroundQueueTest, UsesTwoThreadsAtOnce) {
  BackgroundQueue queue(2);
  // Each job waits a while for the other to arrive: both meet only when they run
  // at once. A queue that runs one job at a time lets the first give up.
  std::atomic<int> arrived{0};
  std::atomic<int> met{0};
  for (int i = 0; i < 2; ++i) {
    queue.async([&] {
      ++arrived;
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (arrived < 2 && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
      if (arrived == 2) ++met;
    });
  }
  queue.waitUntilIdle();
  EXPECT_EQ(met, 2) << "the two jobs did not run at the same time";
}

TEST_F(BackgroundQueueTest, ShutdownFinishesQueuedJobsJoinsAndRefusesNewOnes) {
  std::atomic<int> done{0};
  {
    BackgroundQueue queue(2);
    for (int i = 0; i < 50; ++i) queue.async([&] { ++done; });
    queue.shutdown();
    EXPECT_EQ(done, 50) << "queued work (a picture being saved) is never dropped";
    EXPECT_FALSE(queue.async([&] { ++done; }));
    queue.shutdown();
  }
  EXPECT_EQ(done, 50);
}

TEST_F(BackgroundQueueTest, GlobalQueueHandsBackThroughTheInstalledMainLoop) {
  int value = 0;
  BackgroundQueue::global().async([] { return 7; }, [&](int v) { value = v; });
  BackgroundQueue::global().waitUntilIdle();
  main_->runDue();
  EXPECT_EQ(value, 7);
}

TEST_F(BackgroundQueueTest, CancellingDropsWorkNotYetStartedAndResultsNotYetHandedBack) {
  BackgroundQueue queue(1);
  // The one thread is held up, so what is queued behind it has not started.
  std::atomic<bool> release{false};
  queue.async([&] {
    while (!release) std::this_thread::yield();
  });
  CancelToken before;
  CancelToken after;
  CancelToken kept;
  int ran = 0;
  std::vector<std::string> handedBack;
  queue.async(before, [&] { ++ran; });
  queue.async(
      before, [&] { return ++ran; }, [&](int) { handedBack.push_back("before"); });
  queue.async(
      after, [&] { return ++ran; }, [&](int) { handedBack.push_back("after"); });
  queue.async(
      kept, [&] { return ++ran; }, [&](int) { handedBack.push_back("kept"); });
  before.cancel();
  release = true;
  queue.waitUntilIdle();
  EXPECT_EQ(ran, 2) << "the cancelled work was dropped";
  after.cancel();  // done, but the main loop has not run yet
  main_->runDue();
  EXPECT_EQ(handedBack, std::vector<std::string>{"kept"});
}

TEST_F(BackgroundQueueTest, AlongsideRunsBothPartsEvenWhenTheQueueIsBusyWithTheCaller) {
  // From the main thread with a free queue, the second part runs on the queue.
  BackgroundQueue queue(1);
  std::thread::id besideThread;
  bool here = false;
  queue.alongside([&] { here = true; }, [&] { besideThread = std::this_thread::get_id(); });
  EXPECT_TRUE(here);
  EXPECT_NE(besideThread, std::thread::id());

  // From the queue's only thread: nobody else can take the second part, so the
  // caller does, instead of waiting for itself for ever.
  std::atomic<int> parts{0};
  queue.async([&] { queue.alongside([&] { ++parts; }, [&] { ++parts; }); });
  queue.waitUntilIdle();
  EXPECT_EQ(parts, 2);

  // A shut-down queue takes nothing: both parts run here.
  queue.shutdown();
  std::thread::id shutThread;
  queue.alongside([] {}, [&] { shutThread = std::this_thread::get_id(); });
  EXPECT_EQ(shutThread, std::this_thread::get_id());
}

}  // namespace
}  // namespace lv
