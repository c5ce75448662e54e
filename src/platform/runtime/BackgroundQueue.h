#pragma once
// Work that must not hold up the main thread (the auto-save write, thumbnails,
// downloads) runs on a small pool of threads; results go back to the main loop
// before they touch any view:
//
//   BackgroundQueue::global().async(
//       [picture] { return library.save(picture); },
//       [](Status saved) { /* on the main thread, at a later turn of the loop */ });
//
// Jobs start in the order they were queued; with more than one thread they may
// finish in any order.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/runtime/RunLoop.h"

namespace lv {

class BackgroundQueue {
 public:
  using Job = std::function<void()>;

  // The process-wide queue of default priority, two threads.
  static BackgroundQueue& global();

  explicit BackgroundQueue(int threadCount = 2);
  // Finishes the queued jobs and joins the threads (see `shutdown`).
  ~BackgroundQueue();
  BackgroundQueue(const BackgroundQueue&) = delete;
  BackgroundQueue& operator=(const BackgroundQueue&) = delete;

  // Queues a job. False (and the job is dropped) once the queue is shut down.
  bool async(Job job);

  // Runs `work` here, then hands its result to `done` on the main loop. With a
  // `work` that returns nothing, `done` takes no argument.
  template <class Work, class Done>
  bool async(Work work, Done done) {
    return async([work = std::move(work), done = std::move(done)]() mutable {
      if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
        work();
        RunLoop::main().async([done = std::move(done)]() mutable { done(); });
      } else {
        auto result = work();
        RunLoop::main().async(
            [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); });
      }
    });
  }

  // Blocks until every job queued so far has finished. For tests and for a host
  // that wants pending saves done before it exits.
  void waitUntilIdle();

  // Stops taking jobs, lets the queued ones finish (a picture being saved is never
  // cut off) and joins the threads. Hosts call it on the global queue before
  // leaving; calling it again does nothing.
  void shutdown();

 private:
  void workerLoop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  int running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace lv
