#include "platform/services/DesktopLauncher.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/RunLoop.h"
#include "platform/services/ShareSheetMail.h"

extern char** environ;

namespace lv {

namespace {

// Frees posix_spawn's file actions when they go out of scope.
class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// Starts the program and waits a while for it: a helper such as xdg-open
// returns once it has handed over, but may also stay with the program it
// started, which then counts as launched.
Status spawnAndWait(std::vector<std::string> argv, double patience) {
  const auto program = ShareSheetMail::findProgram(argv.front());
  if (!program) return Error{"The program " + argv.front() + " is not installed."};
  argv.front() = program->string();
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);

  SpawnActions actions;
  posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const std::string name = program->filename().string();
  const int spawned = ::posix_spawn(&pid, argv.front().c_str(), actions.get(), nullptr, args.data(), environ);
  if (spawned != 0) return Error{name + " could not be started: " + std::strerror(spawned) + "."};

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(patience);
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ok();
      return Error{name + " ended with status " +
                   std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) + "."};
    }
    if (done < 0 && errno != EINTR) return Error{"Lost track of " + name + "."};
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Still running: reap it whenever it ends, so it leaves no zombie behind.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return ok();
}

class DesktopBackend : public DesktopLauncher::Backend {
 public:
  bool hasHandlerForScheme(const std::string& scheme) override {
    if (scheme.empty()) return false;
    GAppInfo* info = g_app_info_get_default_for_uri_scheme(scheme.c_str());
    if (!info) return false;
    g_object_unref(info);
    return true;
  }

  bool hasProgram(const std::string& name) override { return ShareSheetMail::findProgram(name).has_value(); }

  void launch(const std::vector<std::string>& argv, DesktopLauncher::Completion done) override {
    auto report = std::make_shared<DesktopLauncher::Completion>(std::move(done));
    const bool queued =
        BackgroundQueue::global().async([argv] { return spawnAndWait(argv, DesktopLauncher::kPatience); },
                                        [report](Status s) {
                                          if (*report) (*report)(s);
                                        });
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
  if (!b) b = std::make_shared<DesktopBackend>();
  return b;
}

void DesktopLauncher::setBackend(std::shared_ptr<Backend> backend) { installed() = std::move(backend); }

bool DesktopLauncher::hasHandlerForScheme(const std::string& scheme) { return backend()->hasHandlerForScheme(scheme); }

bool DesktopLauncher::hasProgram(const std::string& name) { return backend()->hasProgram(name); }

void DesktopLauncher::launch(const std::vector<std::string>& argv, Completion done) {
  if (argv.empty() || argv.front().empty()) {
    RunLoop::main().async([done = std::move(done)] {
      if (done) done(Error{"No program to start."});
    });
    return;
  }
  backend()->launch(argv, std::move(done));
}

}  // namespace lv
