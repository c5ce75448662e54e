/*
 * Answers questions about schemes and programs, and starts programs through one process-wide
 * backend, created lazily as the desktop's own unless a test installs another. launch() turns away
 * an empty argv itself; otherwise the desktop backend runs the start-and-wait on the background
 * queue and reports through the completion.
 */
#include "platform/services/DesktopLauncher.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/GLibHandles.h"
#include "platform/runtime/RunLoop.h"
#include "platform/services/ShareSheetMail.h"

namespace lv {

namespace {

class DesktopBackend : public DesktopLauncher::Backend {
 public:
  bool hasHandlerForScheme(const std::string& scheme) override {
    if (scheme.empty()) return false;
    // Asks GIO for the default app for the scheme; the returned info is released at once, since
    // only its presence matters.
    return static_cast<bool>(GObjectPtr<GAppInfo>::adopt(g_app_info_get_default_for_uri_scheme(scheme.c_str())));
  }

  bool hasProgram(const std::string& name) override { return ShareSheetMail::findProgram(name).has_value(); }

  void launch(const std::vector<std::string>& argv, DesktopLauncher::Completion done) override {
    // Shared, so that the same completion can be reached from the queue's reply or, when queuing
    // fails, from a main-loop post.
    auto report = std::make_shared<DesktopLauncher::Completion>(std::move(done));
    const bool queued = BackgroundQueue::global().async(
        [argv] { return ShareSheetMail::startAndWait(argv, DesktopLauncher::kPatience); },
        [report](Status s) {
          if (*report) (*report)(s);
        });
    // A queue that refuses the work still reports back, with a shutdown error.
    if (!queued)
      RunLoop::main().async([report] {
        if (*report) (*report)(Error{"The app is shutting down."});
      });
  }
};

std::shared_ptr<DesktopLauncher::Backend>& installed() {
  static std::shared_ptr<DesktopLauncher::Backend> backend;
  return backend;
}

}  // namespace

std::shared_ptr<DesktopLauncher::Backend> DesktopLauncher::backend() {
  std::shared_ptr<Backend>& b = installed();
  // Made on first use, and again after setBackend(nullptr).
  if (!b) b = std::make_shared<DesktopBackend>();
  return b;
}

void DesktopLauncher::setBackend(std::shared_ptr<Backend> backend) { installed() = std::move(backend); }

bool DesktopLauncher::hasHandlerForScheme(const std::string& scheme) { return backend()->hasHandlerForScheme(scheme); }

bool DesktopLauncher::hasProgram(const std::string& name) { return backend()->hasProgram(name); }

void DesktopLauncher::launch(const std::vector<std::string>& argv, Completion done) {
  // An empty argv or an empty program name fails without reaching the backend; the error is posted
  // rather than called inline, so it comes later than this call, like a backend's report.
  if (argv.empty() || argv.front().empty()) {
    RunLoop::main().async([done = std::move(done)] {
      if (done) done(Error{"No program to start."});
    });
    return;
  }
  backend()->launch(argv, std::move(done));
}

}  // namespace lv
