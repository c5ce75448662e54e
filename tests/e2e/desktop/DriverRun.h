#pragma once
// One run of a desktop driver script (drive*.sh) in a fresh virtual X display
// and session bus, and what it left: the program's lines, the steps it recorded,
// the window's geometry, and its logs for a failing test.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace lv::test {

std::string readFile(const std::filesystem::path& path);
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix);
// The key=value words of a program's line; a quoted value keeps its quotes.
std::map<std::string, std::string> fields(const std::string& line);
// A window's size as `xdotool getwindowgeometry --shell` wrote it.
std::map<std::string, int> geometry(const std::filesystem::path& file);

class DriverRun {
 public:
  const std::filesystem::path& dir() const { return dir_.path(); }
  // Runs `bash DRIVER PROGRAM DIR ARGS...` (DRIVER a file next to this one)
  // under xvfb-run and dbus-run-session, with `env` ("NAME=VALUE ...") set.
  void run(const std::string& driver, const std::string& program, const std::vector<std::string>& args = {},
           const std::string& env = "");
  // The driver's exit status, -1 before it ran.
  int status() const { return status_; }
  std::string read(const std::string& name) const { return readFile(dir() / name); }
  // The steps the driver recorded ("NAME: poll line" in steps.txt): the poll
  // line's words by step name.
  std::map<std::string, std::map<std::string, std::string>> steps() const;
  // drive.log, every program's output and errors, steps.txt and xvfb.log.
  std::string logs() const;

 private:
  TempDir dir_;
  int status_ = -1;
};

// Tests that share one run of a driver, made by `Suite::drive(DriverRun&)`
// before the first of them; each fails with the logs when the run failed.
template <typename Suite>
class DriverSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    run_ = std::make_unique<DriverRun>();
    Suite::drive(*run_);
  }
  static void TearDownTestSuite() { run_.reset(); }
  void SetUp() override { ASSERT_EQ(run_->status(), 0) << run_->logs(); }

  static inline std::unique_ptr<DriverRun> run_;
};

}  // namespace lv::test
