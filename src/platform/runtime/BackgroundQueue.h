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
// finish in any order. Work given a CancelToken is dropped when the token is
// cancelled before the work starts, and its result is not handed back when the
// token is cancelled before the main loop gets it.
//
// This is the one way the app runs work off the main thread. The photo library's
// watcher alone keeps a thread of its own (it blocks reading file-system events
// for the whole run; see PhotoAssetLibrary).

#include <concepts>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/runtime/CancelToken.h"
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
  requires std::invocable<Work&>
  bool async(Work work, Done done) { return async(CancelToken(), std::move(work), std::move(done)); }

  // Queues a job that is skipped when `token` is cancelled before it starts.
  bool async(const CancelToken& token, Job job) {
    return async([token, job = std::move(job)] {
      if (!token.isCancelled() && job) job();
    });
  }

  // As above; neither `work` nor `done` runs once `token` is cancelled.
  template <class Work, class Done>
  bool async(const CancelToken& token, Work work, Done done) {
    return async([token, work = std::move(work), done = std::move(done)]() mutable {
      if (token.isCancelled()) return;
      if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
        work();
        RunLoop::main().async([token, done = std::move(done)]() mutable {
          if (!token.isCancelled()) done();
        });
      } else {
        auto result = work();
        RunLoop::main().async([token, done = std::move(done), result = std::move(result)]() mutable {
          if (!token.isCancelled()) done(std::move(result));
        });
      }
    });
  }

  // Runs `here` on the calling thread and `beside` on the queue at the same
  // time, and returns when both are done. When no queue thread has taken
  // `beside` by the time `here` is done (all busy), the calling thread runs it
  // too: so a job on this queue may use it without waiting for itself.
  void alongside(const Job& here, const Job& beside);

  // The processor cores the machine has (at least 1): work split in parts gains
  // nothing with one.
  static unsigned coreCount();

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
