#include "platform/core/Verify.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace lv {

void verifyFailed(const char* message, const char* check, const char* file, int line) {
  std::fprintf(stderr, "lorvane: invariant broken: %s (%s, %s:%d)\n", message, check, file, line);
  std::fflush(stderr);
  std::abort();
}

// The process's first thread has the process's id as its thread id; every host
// runs the app there.
bool isMainThread() {
  thread_local const bool main = ::gettid() == ::getpid();
  return main;
}

}  // namespace lv
