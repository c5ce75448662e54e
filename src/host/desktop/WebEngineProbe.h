#pragma once
// Finds out, once per process, whether WebKit can start its web process here.
//
// Where WebKit's sandbox cannot start (a container or chroot without user
// namespaces), the first page load stops the whole process with a trap inside
// WebKit that no handler can catch. So before the app makes its first WebKit
// view, a child process (this same executable, told by the environment) makes
// one and loads an empty page; the app uses WebKit only when the child did that
// within the time limit. The child's side runs before main() and never returns
// into the program.
//
// Asynchronous: the answer comes on the GLib main context, which the desktop
// host runs and the headless host pumps while a script waits for a page.

#include <functional>
#include <string>

namespace lv {

class WebEngineProbe {
 public:
  WebEngineProbe() = delete;

  struct Outcome {
    bool usable = false;
    // Why not, in the engine's words (empty when usable).
    std::string reason;
  };

  // How long the child may take to load its page.
  static constexpr int kTimeLimitSeconds = 20;
  // The environment variable that makes a process the probe's child.
  static constexpr const char* kChildVariable = "LV_WEB_ENGINE_PROBE";

  // Calls `done` with the outcome: at once when it is known, otherwise when the
  // probe (started by the first call) ends.
  static void whenKnown(std::function<void(const Outcome&)> done);
  // The outcome, once known.
  static const Outcome* known();

  // The child's work: a web view loads an empty page. 0 when it loaded.
  static int runChild();

  // The last informative line of what the child wrote to its error output.
  static std::string reasonFromLog(const std::string& log);
};

}  // namespace lv
