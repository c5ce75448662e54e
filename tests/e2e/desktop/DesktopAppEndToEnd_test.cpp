// The real app in the desktop window under a virtual X display, driven with
// xdotool (drive-app.sh): the photo library picker's "Browse…" through GTK's
// file chooser, the photo grid scrolled by the wheel and by a drag with the
// controls sliding away and back, and pictures added to and removed from the
// library folder while the app runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "support/TempDir.h"

namespace lv {
namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The poll line recorded after each step, as key=value words by step name.
std::map<std::string, std::map<std::string, std::string>> readSteps(const std::filesystem::path& file) {
  std::map<std::string, std::map<std::string, std::string>> out;
  std::istringstream in(readFile(file));
  static const std::regex word(R"((\w+)=(\S+))");
  for (std::string line; std::getline(in, line);) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    auto& fields = out[line.substr(0, colon)];
    for (auto it = std::sregex_iterator(line.begin() + colon, line.end(), word); it != std::sregex_iterator(); ++it)
      fields[(*it)[1]] = (*it)[2];
  }
  return out;
}

class DesktopAppEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<test::TempDir>();
    std::ostringstream cmd;
    cmd << "xvfb-run -a -s '-screen 0 1400x1400x24' dbus-run-session -- bash '" << LV_E2E_APP_DRIVER << "' '"
        << LV_APP_DESKTOP << "' '" << dir_->path().string() << "' >'" << (dir_->path() / "xvfb.log").string()
        << "' 2>&1";
    const int status = std::system(cmd.str().c_str());
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    steps_ = readSteps(dir_->path() / "steps.txt");
  }
  static void TearDownTestSuite() { dir_.reset(); }

  void SetUp() override { ASSERT_EQ(status_, 0) << diagnostics(); }

  static std::string diagnostics() {
    const auto& d = dir_->path();
    return "\n--- drive.log\n" + readFile(d / "drive.log") + "--- steps.txt\n" + readFile(d / "steps.txt") +
           "--- app.err\n" + readFile(d / "app.err") + "--- xvfb.log\n" + readFile(d / "xvfb.log");
  }
  static double number(const std::string& step, const std::string& name) {
    return std::atof(steps_[step][name].c_str());
  }

  static std::unique_ptr<test::TempDir> dir_;
  static int status_;
  static std::map<std::string, std::map<std::string, std::string>> steps_;
};

std::unique_ptr<test::TempDir> DesktopAppEndToEnd::dir_;
int DesktopAppEndToEnd::status_ = -1;
std::map<std::string, std::map<std::string, std::string>> DesktopAppEndToEnd::steps_;

TEST_F(DesktopAppEndToEnd, BrowseOpensAPictureFromAnywhereThroughTheFileChooser) {
  // Closing the chooser left the picker waiting; a typed path opened the picture.
  EXPECT_EQ(steps_["browse-cancelled"]["picker"], "1");
  EXPECT_EQ(steps_["browse-cancelled"]["editor"], "none");
  EXPECT_EQ(steps_["browsed"]["editor"], "30x20");
  EXPECT_EQ(steps_["browsed"]["picker"], "0");
}

TEST_F(DesktopAppEndToEnd, WheelAndDragScrollTheGridAndTheControlsSlideAwayAndBack) {
  // The grid starts at the top, under the navigation bar, its controls shown.
  EXPECT_EQ(number("grid", "offset"), -64);
  EXPECT_EQ(steps_["grid"]["hidden"], "0");
  EXPECT_EQ(number("grid", "gallery"), 587);
  // Five wheel steps down: the grid moved on and the controls went below the screen.
  EXPECT_GE(number("wheel-down", "offset"), 64 + number("grid", "offset"));
  EXPECT_EQ(steps_["wheel-down"]["hidden"], "1");
  EXPECT_EQ(number("wheel-down", "gallery"), 667);
  // One step up: back they come.
  EXPECT_LT(number("wheel-up", "offset"), number("wheel-down", "offset"));
  EXPECT_EQ(steps_["wheel-up"]["hidden"], "0");
  EXPECT_EQ(number("wheel-up", "gallery"), 587);
  // A drag of 250 points up scrolls the grid on by about as much.
  EXPECT_GE(number("dragged", "offset"), number("wheel-up", "offset") + 200);
}

TEST_F(DesktopAppEndToEnd, PicturesAddedToAndRemovedFromTheFolderAppearAndDisappear) {
  EXPECT_EQ(steps_["grid"]["count"], "60");
  EXPECT_EQ(steps_["added"]["count"], "61");
  EXPECT_EQ(steps_["added"]["first"], "new.jpg");
  EXPECT_EQ(steps_["removed"]["count"], "60");
  EXPECT_EQ(steps_["removed"]["first"], "p00.jpg");
}

}  // namespace
}  // namespace lv
