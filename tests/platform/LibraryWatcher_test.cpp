// The library watcher: one watch per folder of the library however folders come
// and go (removed, moved out, moved back, the library folder itself going and
// coming back), a report for each burst of changes, and a stop while folders
// churn.

#include "platform/services/LibraryWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "support/FolderChurn.h"
#include "support/TempDir.h"

namespace lv {
namespace {

namespace fs = std::filesystem;

// Polls `done` until it holds or `seconds` of real time have passed.
template <class Done>
bool eventually(Done done, double seconds = 10) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The folders of `root` a watcher watches: itself and every folder under it
// that is neither hidden nor reached through a link.
size_t folderCount(const fs::path& root) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return 0;
  size_t count = 1;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const bool hidden = it->path().filename().native().starts_with(".");
    if (it->symlink_status().type() != fs::file_type::directory) continue;
    if (hidden)
      it.disable_recursion_pending();
    else
      ++count;
  }
  return count;
}

class LibraryWatcherTest : public ::testing::Test {
 protected:
  fs::path library() const { return dir_ / "library"; }
  void start() {
    watcher_ = std::make_unique<LibraryWatcher>(library(), [this] { ++reports_; });
    ASSERT_TRUE(eventually([&] { return watcher_->isReady(); }));
  }
  // The watcher has caught up: one watch per folder, as the kernel counts too.
  void expectOneWatchPerFolder() {
    const size_t folders = folderCount(library());
    EXPECT_TRUE(eventually([&] {
      return watcher_->watchedFolderCount() == folders && test::kernelWatchCount() == static_cast<int>(folders);
    })) << watcher_->watchedFolderCount()
        << " watches (the kernel counts " << test::kernelWatchCount() << ") for " << folders << " folders";
  }
  test::TempDir dir_;
  std::atomic<int> reports_{0};
  std::unique_ptr<LibraryWatcher> watcher_;
};

TEST_F(LibraryWatcherTest, FoldersThatComeGoAndMoveKeepOneWatchEach) {
  fs::create_directories(library() / "2024" / "june");
  fs::create_directories(library() / ".hidden" / "inside");
  fs::create_directory(dir_ / "elsewhere");
  fs::create_directory_symlink(dir_ / "elsewhere", library() / "link");
  start();
  EXPECT_EQ(watcher_->watchedFolderCount(), 3u);  // the library, 2024, june
  expectOneWatchPerFolder();

  // A folder made with folders inside it at once, and a picture in the deepest.
  fs::create_directories(library() / "new" / "a" / "b");
  std::ofstream(library() / "new" / "a" / "b" / "p.jpg") << "x";
  expectOneWatchPerFolder();
  EXPECT_TRUE(eventually([&] { return reports_ > 0; }));

  // Moved out of the library, the folder and those under it give their
  // watches back; moved back in, they are watched again; removed, they go.
  fs::rename(library() / "new", dir_ / "outside");
  expectOneWatchPerFolder();
  fs::rename(dir_ / "outside", library() / "2024" / "back");
  expectOneWatchPerFolder();
  // Moved inside the library: the same watches, now under the new path, so a
  // folder made in it later is watched too.
  fs::rename(library() / "2024" / "back", library() / "moved");
  fs::create_directory(library() / "moved" / "later");
  expectOneWatchPerFolder();
  fs::remove_all(library() / "moved");
  expectOneWatchPerFolder();
  EXPECT_EQ(watcher_->watchedFolderCount(), 3u);

  // Changes in the library after all that are still reported.
  const int before = reports_;
  std::ofstream(library() / "2024" / "june" / "q.jpg") << "x";
  EXPECT_TRUE(eventually([&] { return reports_ > before; }));
}

TEST_F(LibraryWatcherTest, ALibraryFolderThatGoesAndComesBackIsWatchedAgain) {
  // Not there at the start either.
  start();
  EXPECT_EQ(watcher_->watchedFolderCount(), 0u);
  fs::create_directories(library() / "sub");
  expectOneWatchPerFolder();
  fs::remove_all(library());
  EXPECT_TRUE(eventually([&] { return watcher_->watchedFolderCount() == 0; }));
  fs::create_directories(library() / "one" / "two");
  const int before = reports_;
  expectOneWatchPerFolder();
  EXPECT_TRUE(eventually([&] { return reports_ > before; }));
}

TEST_F(LibraryWatcherTest, FoldersChurningLeaveOneWatchPerFolderAndTheWatcherStopsWhileTheyChurn) {
  for (const char* name : {"a", "b", "c", "d"}) fs::create_directories(library() / name / "inner");
  start();
  {
    test::FolderChurn churn(library() / "b");
    ASSERT_TRUE(eventually([&] { return churn.rounds() >= 10; }, 120));
  }
  expectOneWatchPerFolder();
  EXPECT_EQ(watcher_->watchedFolderCount(), 9u);

  // Stopped in the middle of a burst: the destructor returns (the test's
  // time-out guards against a stop that waits for the churn to end).
  test::FolderChurn churn(library() / "c");
  ASSERT_TRUE(eventually([&] { return churn.rounds() >= 2; }, 120));
  watcher_.reset();
  EXPECT_EQ(test::kernelWatchCount(), 0);
}

}  // namespace
}  // namespace lv
