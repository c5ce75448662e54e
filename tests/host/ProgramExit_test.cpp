// The `lorvane` program ends with status 0 when a script ends while an
// animation runs: a screen on its way out (sliding away after "Cancel", after
// a turn) must go before the process's exit, and without being laid out again
// while it is destroyed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/LibraryPictures.h"
#include "support/TempDir.h"

extern char** environ;

namespace lv {
namespace {

namespace fs = std::filesystem;

// Runs the program on `script` (beside a picture "pic.jpg", on preferences and
// a library of its own); its exit status, or 128 + the signal that ended it.
// What it wrote goes to `log`.
int runScript(const fs::path& folder, const std::string& script, const fs::path& log) {
  std::ofstream(folder / "script.lvs") << "prefs " << (folder / "prefs").string() << "\nlibrary "
                                       << (folder / "library").string() << "\n"
                                       << script;
  const std::string scriptPath = (folder / "script.lvs").string();
  const std::string outPath = (folder / "out").string();
  std::vector<std::string> args{LV_LORVANE, "--headless", "--script", scriptPath, "--out", outPath};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string contents(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ProgramExitTest, AScriptEndingWhileAScreenSlidesAwayAfterATurnExitsCleanly) {
  struct Case {
    const char* name;
    const char* script;
  };
  const Case cases[] = {
      {"the editor cancelled, then a turn", "launch\nopen pic.jpg\nwait 0.5\npress \"Cancel\"\nrotate left\n"},
      {"a turn, then the share sheet cancelled",
       "launch\nopen pic.jpg\nwait 0.5\npress \"Share\"\nwait 0.5\nrotate left\nwait 0.5\npress \"Cancel\"\n"},
      {"the apply alert answered, then a turn",
       "launch\nopen pic.jpg\nwait 0.5\ntool Draw\nwait 0.5\ndrag 120 250 250 350\nwait 0.5\ntool Crop\nwait "
       "0.5\npress \"OK\"\nrotate left\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::writeLibraryPicture(dir / "pic.jpg", 1'000'000, 128, 400, 300);
    const fs::path log = dir / "log.txt";
    EXPECT_EQ(runScript(dir.path(), c.script, log), 0) << contents(log);
  }
}

}  // namespace
}  // namespace lv
