#include "platform/runtime/RunLoop.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/runtime/VirtualRunLoop.h"

namespace lv {

namespace {

// Every loop ever installed stays alive until the process ends: a background
// thread may still hold the reference it got from `main()` a moment before a
// test installed a fresh loop.
struct Installed {
  std::mutex mutex;
  std::vector<std::unique_ptr<RunLoop>> loops;
  std::atomic<RunLoop*> current{nullptr};

  Installed() {
    loops.push_back(std::make_unique<VirtualRunLoop>());
    current = loops.back().get();
  }
};

Installed& installed() {
  static Installed state;
  return state;
}

}  // namespace

RunLoop& RunLoop::main() { return *installed().current.load(std::memory_order_acquire); }

void RunLoop::install(std::unique_ptr<RunLoop> loop) {
  if (!loop) return;
  Installed& state = installed();
  std::lock_guard lock(state.mutex);
  state.loops.push_back(std::move(loop));
  state.current.store(state.loops.back().get(), std::memory_order_release);
}

}  // namespace lv
