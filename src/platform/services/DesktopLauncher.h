#pragma once
// The desktop's own programs for addresses: whether one is set up for a scheme
// ("mailto", "https", "appstream"), whether a helper program is installed, and
// starting a program with an argument vector, never through a shell, so no
// address or text is ever interpreted. MailComposer and AddressOpener build
// on it.
//
// The backend is the desktop's (GIO for the handlers, posix_spawn for programs)
// unless a test puts one of its own in place to see what would be started.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace lv {

class DesktopLauncher {
 public:
  using Completion = std::function<void(Status launched)>;

  // How long a launch waits for a helper that may stay with the program it
  // started before it counts as launched.
  static constexpr double kPatience = 3.0;

  class Backend {
   public:
    virtual ~Backend() = default;
    // Whether the desktop names a default program for addresses of `scheme`.
    virtual bool hasHandlerForScheme(const std::string& scheme) = 0;
    // Whether a program of that name is on the path.
    virtual bool hasProgram(const std::string& name) = 0;
    // Starts `argv` (argv[0] a program's name) and reports once, on the main
    // thread, later than this call: launched, or why not.
    virtual void launch(const std::vector<std::string>& argv, Completion done) = 0;
  };

  DesktopLauncher() = delete;

  static bool hasHandlerForScheme(const std::string& scheme);
  static bool hasProgram(const std::string& name);
  // `done` may be empty.
  static void launch(const std::vector<std::string>& argv, Completion done = {});

  // nullptr puts the desktop's backend back. Main thread only.
  static void setBackend(std::shared_ptr<Backend> backend);

 private:
  static std::shared_ptr<Backend> backend();
};

}  // namespace lv
