#include "platform/runtime/BackgroundQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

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

}  // namespace
}  // namespace lv
