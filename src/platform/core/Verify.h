#pragma once
// Always-on checks of the program's own invariants. A broken invariant is a fault
// in our code, not bad input: going on would draw, store or show something wrong,
// so the check stops the app at once with a message that names the fault and where
// it was found. Unlike assert, the checks stay in every build.
//
//   LV_VERIFY(view != this, "a view cannot be added into its own subtree");
//   LV_VERIFY_MAIN_THREAD("View::addSubview");
//
// Bad input (a damaged file, a missing folder) is never a reason to stop: it comes
// back as an Error (platform/core/Result.h).

namespace lv {

// Prints "lorvane: invariant broken: MESSAGE (CHECK, FILE:LINE)" to standard error
// and aborts.
[[noreturn]] void verifyFailed(const char* message, const char* check, const char* file, int line);

// Whether the caller runs on the process's main thread, where everything that
// touches views, the run loop's turns and the screen happens.
bool isMainThread();

}  // namespace lv

#define LV_VERIFY(condition, message)                                \
  do {                                                               \
    if (!(condition)) [[unlikely]]                                   \
      ::lv::verifyFailed((message), #condition, __FILE__, __LINE__); \
  } while (false)

// `what` names the operation: "View::addSubview".
#define LV_VERIFY_MAIN_THREAD(what) LV_VERIFY(::lv::isMainThread(), what " is called off the main thread")
