#pragma once
// Takes the app down in a fixed order, the same in every host, so that no view
// is laid out or animated while it is being destroyed:
//
//   0. fingers still down are cancelled, as when an app goes away;
//   1. running animations stop, and every block waiting on the main loop
//      (timers, animation completions, queued work) is dropped, while every
//      screen still stands: what a block held (a screen on its way out) goes
//      as it would after a normal turn of the loop;
//   2. the app goes, its screens and window with it;
//   3. what the app queued on its way out runs, background work finishes and
//      hands back its results, and whatever still waits after that is dropped:
//      nothing of the app is left for the process's exit to destroy.
//
// The host calls it with its own native parts (the window) still there.

#include <memory>

#include "host/common/HostedApp.h"

namespace lv {

class AppShutdown {
 public:
  static void takeDown(std::unique_ptr<HostedApp>& app);
};

}  // namespace lv
