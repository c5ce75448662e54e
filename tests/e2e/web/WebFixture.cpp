/*
 * Gives the web tests their outside processes and their second run. spawn starts a child with
 * extra environment entries and sends its output either to a pipe or to a log file.
 * HelperProcess::start uses the pipe to read the helper's "port N" line. runInsideNamespaces uses
 * the log file while the same test binary runs again under unshare, with the role in
 * LV_WEB_TEST_INSIDE, which insideRole reads back in that child. webEngineOutcome asks the app's
 * probe once per process and keeps the answer, and the WebAppTest methods drive the headless
 * host's web screen.
 */
#include "e2e/web/WebFixture.h"

#include <fcntl.h>
#include <gtk/gtk.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "host/desktop/HeadlessWebEngine.h"
#include "support/TempDir.h"

extern char** environ;

namespace lv::test {

namespace {

constexpr const char* kRoleVariable = "LV_WEB_TEST_INSIDE";

// Runs `argv` with `extraEnv` added, its output into `outputFile` (or a pipe
// whose read end lands in `pipeOut`). The child's process id, or -1.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            const std::filesystem::path& outputFile, int* pipeOut) {
  // The argument strings stay owned by argv and the environment strings by envStrings, so both
  // vectors must outlive posix_spawnp.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The extra entries come first, then a copy of this process's whole environment.
  std::vector<std::string> envStrings(extraEnv);
  for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
  std::vector<char*> env;
  for (std::string& e : envStrings) env.push_back(e.data());
  env.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int fds[2] = {-1, -1};
  if (pipeOut) {
    if (pipe(fds) != 0) return -1;
    // In pipe mode only stdout goes to the pipe; stderr is left as it was.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // In file mode stderr joins stdout in the same file, so the log holds both.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (pipeOut) {
    // The parent's write end is closed so that a read sees end of file once the child exits, which
    // readLine turns into nullopt.
    close(fds[1]);
    if (failed) {
      close(fds[0]);
      return -1;
    }
    *pipeOut = fds[0];
  }
  return failed ? -1 : pid;
}

// The first line of `fd`, waiting up to `seconds`.
std::optional<std::string> readLine(int fd, double seconds) {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // Polls in 100 ms steps, so the deadline is overshot by at most one step; reading one byte at a
  // time consumes nothing past the newline.
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    // End of file or a read error ends the wait at once with no line.
    if (read(fd, &c, 1) != 1) return std::nullopt;
    if (c == '\n') return line;
    line += c;
  }
  return std::nullopt;
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::filesystem::path webTestFolder() { return LV_WEB_TEST_DIR; }

Result<std::unique_ptr<HelperProcess>> HelperProcess::start(const std::filesystem::path& script,
                                                            const std::vector<std::string>& args) {
  // -u keeps python's output unbuffered so the port line reaches the pipe as soon as it is
  // printed.
  std::vector<std::string> argv{"python3", "-u", script.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  int out = -1;
  const pid_t pid = spawn(argv, {}, {}, &out);
  if (pid < 0) return Error{"cannot start python3 (scripts/setup.sh installs it)"};
  const auto line = readLine(out, 10);
  close(out);
  int port = 0;
  // "port 8000" gives port 8000; a missing line or any other text kills and reaps the helper so it
  // is not left behind.
  if (!line || std::sscanf(line->c_str(), "port %d", &port) != 1) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return Error{script.filename().string() + " did not start listening"};
  }
  return std::unique_ptr<HelperProcess>(new HelperProcess(pid, port));
}

HelperProcess::~HelperProcess() {
  // SIGTERM and then waitpid, so the helper has exited before the destructor returns.
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

const WebEngineProbe::Outcome& webEngineOutcome() {
  // A function-local static: the probe runs only on the first call and every later call returns
  // the same outcome.
  static const WebEngineProbe::Outcome outcome = [] {
    if (!gtk_init_check()) return WebEngineProbe::Outcome{false, "there is no display"};
    std::optional<WebEngineProbe::Outcome> known;
    // The GLib main context is run until the probe's callback has stored its answer.
    WebEngineProbe::whenKnown([&known](const WebEngineProbe::Outcome& o) { known = o; });
    while (!known) g_main_context_iteration(nullptr, TRUE);
    return *known;
  }();
  return outcome;
}

std::string insideRole() {
  const char* role = std::getenv(kRoleVariable);
  return role ? role : "";
}

bool canMakeNamespaces(const std::string& flags) {
  // Succeeds only if unshare can make these namespaces and the ip command is present.
  const std::string check = "unshare " + flags + " -- true >/dev/null 2>&1 && command -v ip >/dev/null 2>&1";
  return std::system(check.c_str()) == 0;
}

InsideRun runInsideNamespaces(const std::string& flags, const std::string& setup, const std::string& role) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
  std::vector<std::string> argv{"unshare"};
  std::istringstream words(flags);
  // Each space-separated word of flags becomes its own argument to unshare.
  for (std::string w; words >> w;) argv.push_back(w);
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  // The binary path and the test name reach sh as $0 and $1, so their text is never parsed by the
  // shell. exec runs the test only after setup succeeds and replaces the shell, so the exit status
  // is the test's.
  argv.insert(argv.end(), {"--", "sh", "-c", setup + " && exec \"$0\" --gtest_filter=\"$1\"", self, filter});
  TempDir dir;
  const std::filesystem::path log = dir / "inside.log";
  InsideRun run;
  const pid_t pid = spawn(argv, {std::string(kRoleVariable) + "=" + role}, log, nullptr);
  // If the spawn fails, status stays -1 and output stays empty.
  if (pid < 0) return run;
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by a signal is reported in the shell's way, so SIGKILL (9) gives 137.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.output = readFile(log);
  return run;
}

WebAppTest::WebAppTest() { useWebKitInHeadlessHost(); }

void WebAppTest::openWebScreen() {
  launch("phone", true);
  // A fatal assertion here only returns from this helper, and the test goes on after it.
  ASSERT_TRUE(host().press("Web"));
  host().wait(0.5);
  ASSERT_NE(web(), nullptr);
}

void WebAppTest::typeAddress(const std::string& text) {
  ASSERT_TRUE(host().press("Address"));
  ASSERT_TRUE(host().type(text));
  ASSERT_TRUE(host().key("return"));
}

bool WebAppTest::waitLoad(double seconds) {
  // The result is whether the load ended, whatever the settling wait after it does.
  const bool ended = host().waitLoad(seconds);
  // An alert or a dismissal the load set off takes virtual time.
  host().wait(0.5);
  return ended;
}

std::string WebAppTest::storedAddress() const {
  // The address saved under "weburl" in this test's preferences folder, or "" when none is stored.
  return PreferencesStore(prefsFolder_).stringForKey("weburl").value_or("");
}

}  // namespace lv::test
