// The real app in the desktop window under a virtual X display, driven with
// xdotool: a first start with a picture, the zoom a resizing chooses and a
// window closed while a screen slides away (drive-lorvane.sh); the photo library picker's "Browse…" through GTK's file
// chooser, the photo grid scrolled by the wheel and by a drag with the controls
// sliding away and back, and pictures added to and removed from the library
// folder while the app runs (drive-app.sh).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "e2e/desktop/DriverRun.h"
#include "platform/graphics/ImageCodec.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

using test::fields;
using test::geometry;
using test::linesStartingWith;

// The Lorvane app in the window: a first start with a picture, and the zoom a
// resizing chooses. One run of drive-lorvane.sh serves these tests.
class DesktopLorvane : public test::DriverSuite<DesktopLorvane> {
 public:
  static void drive(test::DriverRun& run) { run.run("drive-lorvane.sh", LV_APP_DESKTOP); }

 protected:
  static std::vector<std::string> polls(const std::string& start) {
    return linesStartingWith(run_->read(start + ".out"), "poll ");
  }
};

TEST_F(DesktopLorvane, APictureGivenAtFirstStartOpensOnceTheAccessQuestionIsAnswered) {
  for (const char* start : {"named", "stdin"}) {
    SCOPED_TRACE(start);
    const auto lines = polls(start);
    ASSERT_FALSE(lines.empty()) << run_->logs();
    // While the question was up the editor had not opened; it has now.
    EXPECT_EQ(fields(lines.front())["editor"], "none");
    EXPECT_NE(lines.front().find("Access Your Photos"), std::string::npos) << lines.front();
    EXPECT_EQ(fields(lines.back())["editor"], "60x40");
    EXPECT_EQ(run_->read(std::string(start) + ".err").find("lorvane:"), std::string::npos) << run_->logs();
  }
  // "Don't Allow" is stored as the answer; the picture opened all the same.
  EXPECT_EQ(run_->read("prefs-stdin/photos-access"), "denied\n");
}

TEST_F(DesktopLorvane, ResizingRefitsTheScreenAndTheNextStartKeepsTheZoom) {
  // 700 x 600 fits the 375 x 667 screen at 600 / 667, centred across.
  const double zoom = 0.89955;
  const auto resized = polls("resize");
  ASSERT_FALSE(resized.empty());
  EXPECT_EQ(fields(resized.back())["zoom"], "0.89955");
  EXPECT_EQ(fields(resized.back())["origin"], "181,0");
  // The click at the re-fitted "Allow" reached it.
  EXPECT_EQ(fields(resized.back())["alert"], "\"\"");
  EXPECT_EQ(run_->read("remembered.conf"), "zoom 0.89955\n");
  // The app's own preferences are untouched by the window's zoom.
  EXPECT_EQ(run_->read("prefs-size/preferences.plist").find("zoom"), std::string::npos);

  // Drawn at the new zoom: letterboxed in black either side, the screen between.
  auto shot = ImageCodec::loadFile((run_->dir() / "resized.png").string());
  ASSERT_TRUE(shot) << shot.reason();
  ASSERT_EQ(shot->pixelWidth(), 700);
  EXPECT_TRUE(test::pixelNear(test::pixelAt(*shot, 90, 300), {0, 0, 0, 255}, 2));
  EXPECT_TRUE(test::pixelNear(test::pixelAt(*shot, 610, 300), {0, 0, 0, 255}, 2));
  EXPECT_FALSE(test::pixelNear(test::pixelAt(*shot, 350, 300), {0, 0, 0, 255}, 8));

  const auto restart = geometry(run_->dir() / "geometry-restart.txt");
  EXPECT_EQ(restart.at("WIDTH"), static_cast<int>(std::ceil(375 * zoom - 1e-6)));
  EXPECT_EQ(restart.at("HEIGHT"), static_cast<int>(std::ceil(667 * zoom - 1e-6)));
  // --zoom wins over the remembered zoom.
  const auto zoomed = geometry(run_->dir() / "geometry-zoom.txt");
  EXPECT_EQ(zoomed.at("WIDTH"), 563);
  EXPECT_EQ(zoomed.at("HEIGHT"), 1001);
}

TEST_F(DesktopLorvane, ClosingTheWindowWhileTheEditorSlidesAwayExitsCleanly) {
  EXPECT_EQ(run_->read("closing.status"), "0\n") << run_->read("closing.err") << run_->logs();
  EXPECT_EQ(run_->read("closing.err").find("pure virtual"), std::string::npos);
}

class DesktopAppEndToEnd : public test::DriverSuite<DesktopAppEndToEnd> {
 public:
  static void drive(test::DriverRun& run) {
    run.run("drive-app.sh", LV_APP_DESKTOP);
    steps_ = run.steps();
  }

 protected:
  static double number(const std::string& step, const std::string& name) {
    return std::atof(steps_[step][name].c_str());
  }

  static inline std::map<std::string, std::map<std::string, std::string>> steps_;
};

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
