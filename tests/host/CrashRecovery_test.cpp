// A real crash: the `lorvane` program draws on the desktop device and is
// killed with SIGKILL while its edits are unsaved; the next start offers the
// picture back, and "Restore" brings back the same pixels.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/ImageCodec.h"
#include "support/PixelAssert.h"
#include "support/TempDir.h"

extern char** environ;

namespace lv {
namespace {

namespace fs = std::filesystem;

// Starts the program on `script` (written into `folder` after the lines that
// point it at the folder's preferences, library and cache, on the desktop
// device); its output goes to `log`.
pid_t startScript(const fs::path& folder, const std::string& name, const std::string& script, const fs::path& log) {
  const fs::path file = folder / name;
  std::ofstream(file) << "device desktop\nprefs " << (folder / "prefs").string() << "\nlibrary "
                      << (folder / "library").string() << "\ncache " << (folder / "cache").string() << "\n"
                      << script;
  std::vector<std::string> args{LV_LORVANE, "--headless", "--script", file.string(), "--out", folder.string()};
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
  return failed ? -1 : pid;
}

// The exit status, or 128 + the signal that ended it.
int waitFor(pid_t pid) {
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

TEST(CrashRecoveryTest, AfterSigkillTheNextStartOffersTheUnsavedPictureBack) {
  test::TempDir dir;
  ASSERT_TRUE(
      ImageCodec::savePng(test::solidImage(400, 300, Color::fromBytes(40, 120, 200)), (dir / "pic.png").string()));

  // Draws across the picture (shown at its own size in the middle of the
  // 1280 x 800 window), waits past the pause after which the picture is kept,
  // notes what it drew, then keeps busy for a long while
  // in real time (screenshots of a large window) until it is killed.
  std::string drawing =
      "launch\nopen pic.png\nwait 0.5\ntool Line\ndrag 480 380 800 400\nwait 2\nsave-target drawn.png\n"
      "window 3840 2160 2\n";
  for (int i = 0; i < 40; ++i) drawing += "screenshot busy.png\n";
  const pid_t first = startScript(dir.path(), "draw.lvs", drawing, dir / "draw.log");
  ASSERT_GT(first, 0);
  const fs::path drawn = dir / "drawn.png";
  const fs::path kept = dir / "cache" / "recovery" / (std::to_string(first) + ".png");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!(fs::exists(drawn) && fs::exists(kept)) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(::kill(first, SIGKILL), 0);
  ASSERT_EQ(waitFor(first), 128 + SIGKILL) << "the program ended before it was killed:\n" << contents(dir / "draw.log");
  ASSERT_TRUE(fs::exists(kept)) << contents(dir / "draw.log");

  const pid_t second =
      startScript(dir.path(), "restore.lvs", "launch\nwait 1\npress \"Restore\"\nwait 1\nsave-target restored.png\n",
                  dir / "restore.log");
  ASSERT_GT(second, 0);
  ASSERT_EQ(waitFor(second), 0) << contents(dir / "restore.log");
  auto before = ImageCodec::loadFile(drawn.string());
  auto after = ImageCodec::loadFile((dir / "restored.png").string());
  ASSERT_TRUE(before) << before.reason();
  ASSERT_TRUE(after) << after.reason();
  // Lossless PNG of an opaque picture both ways: the very same pixels.
  EXPECT_TRUE(test::imagesNear(*before, *after, 0));
}

}  // namespace
}  // namespace lv
