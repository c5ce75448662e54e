#include "platform/runtime/BackgroundQueue.h"

#include <algorithm>
#include <atomic>
#include <memory>

namespace lv {

BackgroundQueue& BackgroundQueue::global() {
  // Touch the main loop first so that it is built before this queue and therefore
  // torn down after it: jobs finishing at exit still find a loop to hand back to.
  static BackgroundQueue queue((RunLoop::main(), 2));
  return queue;
}

BackgroundQueue::BackgroundQueue(int threadCount) {
  threadCount = std::max(1, threadCount);
  threads_.reserve(threadCount);
  for (int i = 0; i < threadCount; ++i) threads_.emplace_back([this] { workerLoop(); });
}

BackgroundQueue::~BackgroundQueue() { shutdown(); }

bool BackgroundQueue::async(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

void BackgroundQueue::workerLoop() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and nothing left to finish
      job = std::move(jobs_.front());
      jobs_.pop_front();
      ++running_;
    }
    if (job) job();
    job = nullptr;  // captures go away on this thread, before we report idle
    {
      std::lock_guard lock(mutex_);
      --running_;
      if (jobs_.empty() && running_ == 0) idle_.notify_all();
    }
  }
}

unsigned BackgroundQueue::coreCount() { return std::max(1u, std::thread::hardware_concurrency()); }

void BackgroundQueue::alongside(const Job& here, const Job& beside) {
  struct Shared {
    std::atomic<bool> taken{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
  };
  auto shared = std::make_shared<Shared>();
  // `beside` is only reached by whoever takes it first; this call does not return
  // before a queue thread that took it has finished with it.
  const bool queued = async([shared, &beside] {
    if (shared->taken.exchange(true)) return;
    beside();
    {
      std::lock_guard lock(shared->mutex);
      shared->done = true;
    }
    shared->finished.notify_all();
  });
  here();
  if (!queued || !shared->taken.exchange(true)) {
    beside();
    return;
  }
  std::unique_lock lock(shared->mutex);
  shared->finished.wait(lock, [&] { return shared->done; });
}

void BackgroundQueue::waitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

void BackgroundQueue::shutdown() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_) {
    // A job that shuts down its own queue cannot join the thread it runs on.
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
  }
  threads_.erase(std::remove_if(threads_.begin(), threads_.end(), [](std::thread& t) { return !t.joinable(); }),
                 threads_.end());
}

}  // namespace lv
