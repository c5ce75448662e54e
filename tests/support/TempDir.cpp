/*
 * Gives each test a fresh folder named after the running test, the process id and a per-process
 * counter, so parallel processes and several TempDirs in one test never share a folder. The
 * destructor deletes it.
 */
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace lv::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  const char* base = std::getenv("LV_TEST_TMP");
  std::filesystem::path root = base ? base : std::filesystem::temp_directory_path();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
  for (char& c : name)
    if (c == '/') c = '_';
  path_ = root / (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // Owner permissions are added first, so folders a test made read-only can still be removed.
  // Errors are ignored.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

}  // namespace lv::test
