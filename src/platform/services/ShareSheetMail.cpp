/*
 * Finds programs on $PATH and starts them through posix_spawn to check for, and open, the
 * desktop's mail program. findProgram turns a name into an executable path. runProgram runs a
 * program to its end and collects its stdout through a pipe. startAndWait launches one with no
 * input or output and polls until it ends or its patience runs out, handing a child still running
 * to reapWhenDone. isMailHandlerAvailable joins findProgram with a runProgram of xdg-mime, and
 * composeMailWithAttachment runs xdg-email through startAndWait and wraps the reason it gives.
 */
#include "platform/services/ShareSheetMail.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/core/Translate.h"
#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/RunLoop.h"

// Passed to every posix_spawn here, so each child gets the app's own environment, $PATH included.
extern char** environ;

namespace lv {

namespace {

// Closes a file descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() { reset(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes the descriptor held before taking the new one; with no argument it leaves the object
  // empty, as runProgram does with its write end.
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Frees the spawn attributes' file actions when they go out of scope.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// A folder with its search bit set is not a program, so the file must be regular as well as
// executable by us; a failed status check counts as no file.
bool isExecutableFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

// A string of only whitespace gives an empty string; "  mail.desktop\n" gives "mail.desktop".
std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

// Reaps `pid` once it ends, so it leaves no zombie behind: a look on the
// background queue every few seconds. A wait that blocks would hold a queue
// thread, and the app's exit, for as long as the mail program stays open.
void reapWhenDone(pid_t pid) {
  constexpr double kInterval = 2;  // seconds
  // A look that finds the child still running (waitpid gives 0) waits kInterval seconds on the
  // main run loop's timer and then starts again here on the background queue.
  BackgroundQueue::global().async([pid] {
    int status = 0;
    pid_t reaped = 0;
    do {
      reaped = ::waitpid(pid, &status, WNOHANG);
    } while (reaped < 0 && errno == EINTR);
    // A positive pid means it ended and is now reaped; -1 means it is no longer ours to wait for.
    // Either way there is nothing more to do.
    if (reaped != 0) return;  // ended and reaped, or no child of ours any more
    RunLoop::main().async([pid] { RunLoop::main().after(kInterval, [pid] { reapWhenDone(pid); }); });
  });
}

}  // namespace

std::optional<std::filesystem::path> ShareSheetMail::findProgram(const std::string& name) {
  if (name.empty()) return std::nullopt;
  // A name with a slash is checked as given and never searched, so a relative one is taken from
  // the current folder.
  if (name.find('/') != std::string::npos) {
    if (isExecutableFile(name)) return std::filesystem::path(name);
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // The test is <= so the entry after a final colon is visited too: in "/usr/bin:" the empty
  // second entry starts at 9, the string's size, and is skipped.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(start, end - start);
    // An empty entry means the current folder, which we never search.
    if (!dir.empty() && dir[0] == '/') {
      // The first folder in $PATH order that holds an executable file wins.
      const std::filesystem::path candidate = std::filesystem::path(dir) / name;
      if (isExecutableFile(candidate)) return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

Result<std::string> ShareSheetMail::runProgram(const std::vector<std::string>& argv) {
  if (argv.empty()) return Error{"No program to run."};
  int fds[2];
  // O_CLOEXEC keeps both ends out of the child; only the dup2 below gives it the write end, as its
  // stdout.
  if (::pipe2(fds, O_CLOEXEC) != 0) return Error{std::string("Cannot start a program: ") + std::strerror(errno) + "."};
  FileDescriptor readEnd(fds[0]);
  FileDescriptor writeEnd(fds[1]);

  FileActions actions;
  posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDOUT_FILENO);

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = 0;
  // posix_spawn does not search $PATH, so argv[0] must already be a path.
  const int spawned = ::posix_spawn(&pid, argv[0].c_str(), actions.get(), nullptr, args.data(), environ);
  // The parent's copy of the write end is closed at once, whether or not the spawn worked; while
  // it stays open, read below would never see the end of the output.
  writeEnd.reset();
  if (spawned != 0) return Error{"Cannot start " + argv[0] + ": " + std::strerror(spawned) + "."};

  std::string out;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(readEnd.get(), buffer, sizeof buffer);
    if (n > 0) {
      // Text is kept only while fewer than 65536 bytes are held, so it may end up to one buffer
      // over that; the rest is still read and dropped so the child never blocks on a full pipe.
      if (out.size() < 65536) out.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  int status = 0;
  // A blocking wait, retried when a signal interrupts it; without WUNTRACED it returns only once
  // the child has ended.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return Error{"Lost track of " + argv[0] + "."};
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return out;
  if (WIFEXITED(status))
    return Error{std::filesystem::path(argv[0]).filename().string() + " ended with status " +
                 std::to_string(WEXITSTATUS(status)) + "."};
  return Error{std::filesystem::path(argv[0]).filename().string() + " was stopped by signal " +
               std::to_string(WTERMSIG(status)) + "."};
}

bool ShareSheetMail::isMailHandlerAvailable() {
  // Both programs must be on the path; a failed query, or one that prints only whitespace, means
  // no handler.
  if (!findProgram("xdg-email")) return false;
  const auto mime = findProgram("xdg-mime");
  if (!mime) return false;
  auto handler = runProgram({mime->string(), "query", "default", "x-scheme-handler/mailto"});
  return handler && !trimmed(*handler).empty();
}

Status ShareSheetMail::composeMailWithAttachment(const std::filesystem::path& attachment, double patience) {
  const auto email = findProgram("xdg-email");
  if (!email) return Error{_("There is no mail program on this computer.")};
  Status started = startAndWait({email->string(), "--attach", attachment.string()}, patience);
  if (started) return started;
  std::string why = started.reason();
  // The trailing period is dropped so the reason fits in parentheses: "xdg-email ended with status
  // 2." becomes "The mail program could not be opened (xdg-email ended with status 2)."
  if (!why.empty() && why.back() == '.') why.pop_back();
  return Error{"The mail program could not be opened (" + why + ")."};
}

Status ShareSheetMail::startAndWait(std::vector<std::string> argv, double patience) {
  if (argv.empty()) return Error{"No program to run."};
  const auto program = findProgram(argv.front());
  if (!program) return Error{substitute(_("The program %s is not installed."), argv.front())};
  // Replaced by the found path because posix_spawn does not search $PATH.
  argv.front() = program->string();
  std::vector<char*> args;
  // args points into argv's own strings, which must stay unchanged until the spawn.
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);

  // Nothing it prints matters, and a program it starts must not hold a pipe of
  // ours open.
  FileActions actions;
  posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const std::string name = program->filename().string();
  const int spawned = ::posix_spawn(&pid, argv.front().c_str(), actions.get(), nullptr, args.data(), environ);
  if (spawned != 0) return Error{name + " could not be started: " + std::strerror(spawned) + "."};

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(patience);
  for (;;) {
    int status = 0;
    // Polled every 20 ms without blocking, so the wait can end at the deadline.
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ok();
      // A program killed by a signal reports 128 plus the signal's number, as shells do: SIGTERM
      // (15) gives "ended with status 143.".
      return Error{name + " ended with status " +
                   std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) + "."};
    }
    if (done < 0 && errno != EINTR) return Error{"Lost track of " + name + "."};
    // Checked after waitpid, so a program that ended just before the deadline is still judged by
    // its status.
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Still running: a helper such as xdg-open or xdg-email may stay with the
  // program it started, which then counts as launched.
  reapWhenDone(pid);
  return ok();
}

}  // namespace lv
