#include "platform/runtime/AtomicFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace lv {
namespace {

namespace fs = std::filesystem;
using Durability = AtomicFile::Durability;

std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t modeOf(const fs::path& file) {
  struct stat info {};
  EXPECT_EQ(::stat(file.c_str(), &info), 0);
  return info.st_mode & 07777;
}

// Sets the umask for one test and puts the old one back.
struct UmaskScope {
  explicit UmaskScope(mode_t mask) : old(::umask(mask)) {}
  ~UmaskScope() { ::umask(old); }
  mode_t old;
};

TEST(AtomicFileTest, ReplacesTheFileWithItsModeAndLeavesNothingElse) {
  test::TempDir dir;
  const UmaskScope mask(027);
  struct Case {
    Durability durability;
    mode_t mode;
    mode_t expected;
  } cases[] = {
      {Durability::Flushed, AtomicFile::kUserFileMode, 0640},  // as open(2) makes a new file
      {Durability::RenameOnly, AtomicFile::kPrivateMode, 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.durability));
    const fs::path file = dir / "notes.txt";
    ASSERT_TRUE(AtomicFile::write(file, "first", c.durability, c.mode));
    ASSERT_TRUE(AtomicFile::write(file, "second, longer", c.durability, c.mode));
    EXPECT_EQ(contentOf(file), "second, longer");
    EXPECT_EQ(modeOf(file), c.expected);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"notes.txt"});
  }
}

TEST(AtomicFileTest, AFailureNamesTheFileKeepsTheOldContentAndLeavesNoTemporary) {
  test::TempDir dir;
  const fs::path missing = dir / "no-folder" / "notes.txt";
  const Status noFolder = AtomicFile::write(missing, "text", Durability::Flushed);
  ASSERT_FALSE(noFolder);
  EXPECT_NE(noFolder.reason().find(missing.string()), std::string::npos) << noFolder.reason();
  EXPECT_NE(noFolder.reason().find("No such file or directory"), std::string::npos) << noFolder.reason();
  const Status worded = AtomicFile::write(missing, "text", Durability::Flushed, AtomicFile::kUserFileMode,
                                          [](int error) { return error == ENOENT ? "no folder" : "other"; });
  ASSERT_FALSE(worded);
  EXPECT_EQ(worded.reason(), "no folder") << "the caller words a system error its own way";

  const fs::path file = dir / "notes.txt";
  ASSERT_TRUE(AtomicFile::write(file, "old", Durability::Flushed));
  const Status refused = AtomicFile::writeWith(file, Durability::Flushed, AtomicFile::kUserFileMode,
                                               [](int fd, const fs::path&) -> Status {
                                                 EXPECT_EQ(::write(fd, "half", 4), 4);
                                                 return Error{"the encoder gave up"};
                                               });
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.reason(), "the encoder gave up");
  EXPECT_EQ(contentOf(file), "old");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"notes.txt"});

  // A folder in the file's place is not replaced.
  fs::create_directory(dir / "pictures");
  const Status folderInTheWay = AtomicFile::write(dir / "pictures", "text", Durability::RenameOnly);
  ASSERT_FALSE(folderInTheWay);
  EXPECT_TRUE(fs::is_directory(dir / "pictures"));
}

TEST(AtomicFileTest, AFlushedWriteRemovesItsOwnOldLeftoversOnly) {
  test::TempDir dir;
  const auto leftover = [&](const std::string& name, std::chrono::hours age) {
    std::ofstream(dir / name) << "torn";
    fs::last_write_time(dir / name, fs::file_time_type::clock::now() - age);
  };
  leftover(".notes.txt.lorvane-Ab12Cd.tmp", std::chrono::hours(2));       // a killed writer's
  leftover(".notes.txt.lorvane-Xy34Zw.tmp", std::chrono::hours(0));       // perhaps still being written
  leftover(".other.txt.lorvane-Ab12Cd.tmp", std::chrono::hours(2));       // another file's
  leftover(".notes.txt.lorvane-Ab12Cd.tmp.keep", std::chrono::hours(2));  // not a name we give

  ASSERT_TRUE(AtomicFile::write(dir / "notes.txt", "cache", Durability::RenameOnly));
  EXPECT_EQ(namesIn(dir.path()).size(), 5u) << "a cache write does not look for leftovers";

  ASSERT_TRUE(AtomicFile::write(dir / "notes.txt", "kept", Durability::Flushed));
  EXPECT_EQ(namesIn(dir.path()),
            (std::vector<std::string>{".notes.txt.lorvane-Ab12Cd.tmp.keep", ".notes.txt.lorvane-Xy34Zw.tmp",
                                      ".other.txt.lorvane-Ab12Cd.tmp", "notes.txt"}));
}

// What killed writers of any file left, and the hidden pictures saving links
// into place, go at start once an hour old; names of others, links and fresh
// files stay.
TEST(AtomicFileTest, TheSweepAtStartRemovesOnlyOldTemporariesOfOurOwnNames) {
  test::TempDir dir;
  const auto file = [&](const std::string& name, std::chrono::hours age) {
    std::ofstream(dir / name) << "torn";
    fs::last_write_time(dir / name, fs::file_time_type::clock::now() - age);
  };
  const std::chrono::hours old(2), fresh(0);
  file(".notes.txt.lorvane-Ab12Cd.tmp", old);                 // gone
  file(".lorvane-Ab12Cd.tmp", old);                           // a long name's: gone
  file(".lorvane-share-123-0.png", old);                      // gone
  file("..lorvane-share-123-0.png.lorvane-Ab12Cd.tmp", old);  // gone
  file(".notes.txt.lorvane-Xy34Zw.tmp", fresh);               // perhaps being written
  file(".notes.txt.lorvane-Ab12.tmp", old);                   // not a name we give
  file("notes.txt.lorvane-Ab12Cd.tmp", old);                  // not hidden
  file(".lorvane-share-123-0.png.keep", old);
  fs::create_symlink("/nowhere", dir / ".lorvane-Zz99Zz.tmp");
  fs::create_directory(dir / ".lorvane-Qq11Qq.tmp");

  EXPECT_EQ(AtomicFile::removeStaleTemporaries(dir.path()), 4);
  EXPECT_EQ(namesIn(dir.path()),
            (std::vector<std::string>{".lorvane-Qq11Qq.tmp", ".lorvane-Zz99Zz.tmp", ".lorvane-share-123-0.png.keep",
                                      ".notes.txt.lorvane-Ab12.tmp", ".notes.txt.lorvane-Xy34Zw.tmp",
                                      "notes.txt.lorvane-Ab12Cd.tmp"}));
  EXPECT_EQ(AtomicFile::removeStaleTemporaries(dir / "no-such-folder"), 0);
}

// The temporary name adds 20 characters to the destination's: a name near the
// 255-byte limit still saves, under a short temporary name, and its own
// leftovers are still found.
TEST(AtomicFileTest, ANameNearTheLimitSavesThroughAShortTemporaryName) {
  test::TempDir dir;
  for (size_t length : {235u, 236u, 244u, 255u}) {
    SCOPED_TRACE(length);
    const std::string name = std::string(length - 4, 'n') + ".png";
    ASSERT_TRUE(AtomicFile::write(dir / name, "picture", Durability::Flushed));
    EXPECT_EQ(contentOf(dir / name), "picture");
  }
  EXPECT_EQ(namesIn(dir.path()).size(), 4u);

  const std::string longName = std::string(240, 'n') + ".png";
  std::ofstream(dir / ".lorvane-Ab12Cd.tmp") << "torn";
  fs::last_write_time(dir / ".lorvane-Ab12Cd.tmp", fs::file_time_type::clock::now() - std::chrono::hours(2));
  ASSERT_TRUE(AtomicFile::write(dir / longName, "again", Durability::Flushed));
  EXPECT_FALSE(fs::exists(dir / ".lorvane-Ab12Cd.tmp"));
}

// A writer process replaces the file over and over with one of two contents of
// different lengths; it is killed at a random moment. Whatever instant the kill
// lands on, the file holds one whole content.
TEST(AtomicFileTest, AWriterKilledAtARandomMomentLeavesTheOldOrTheNewFile) {
  test::TempDir dir;
  const fs::path file = dir / "picture.bin";
  const std::string first(300 * 1024, 'a');
  const std::string second(200 * 1024 + 7, 'b');
  ASSERT_TRUE(AtomicFile::write(file, first, Durability::RenameOnly));

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
  constexpr int kRounds = 25;
  for (int round = 0; round < kRounds; ++round) {
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      for (int n = 0;; ++n) {
        // Both durabilities, and the filler form, take their turn.
        const Durability durability = n % 3 == 0 ? Durability::Flushed : Durability::RenameOnly;
        const std::string& text = n % 2 == 0 ? second : first;
        if (n % 4 == 1) {
          (void)AtomicFile::writeWith(file, durability, AtomicFile::kUserFileMode, [&](int fd, const fs::path&) {
            for (size_t at = 0; at < text.size(); at += 4096) {
              const size_t piece = std::min<size_t>(4096, text.size() - at);
              if (::write(fd, text.data() + at, piece) != static_cast<ssize_t>(piece)) return Status(Error{"short"});
            }
            return ok();
          });
        } else {
          (void)AtomicFile::write(file, text, durability);
        }
      }
    }
    ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
    ASSERT_EQ(::kill(writer, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string now = contentOf(file);
    ASSERT_TRUE(now == first || now == second) << "round " << round << ": a torn file of " << now.size() << " bytes";
  }
  // What killed writers left behind is hidden and never the file itself.
  for (const std::string& name : namesIn(dir.path())) {
    if (name == "picture.bin") continue;
    EXPECT_TRUE(name.starts_with(".picture.bin.lorvane-") && name.ends_with(".tmp")) << name;
  }
}

}  // namespace
}  // namespace lv
