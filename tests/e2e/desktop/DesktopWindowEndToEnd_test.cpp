// The app as a desktop application in a real window under a virtual X display,
// driven with xdotool (drive-desktop.sh): the window is the screen, opens at the
// size fitted to the display, lays the editor out again when resized, takes
// typing from the keyboard with no keys drawn, and keeps its size for the next
// start.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "e2e/desktop/DriverRun.h"
#include "platform/graphics/ImageCodec.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

using test::geometry;

class DesktopWindowEndToEnd : public test::DriverSuite<DesktopWindowEndToEnd> {
 public:
  static void drive(test::DriverRun& run) {
    run.run("drive-desktop.sh", LV_APP_DESKTOP);
    steps_ = run.steps();
  }

 protected:
  // How many pixels of the screenshot's middle row show the picture's blue
  // (within 6 per channel).
  static int blueAcross(const std::string& shot) {
    auto image = ImageCodec::loadFile((run_->dir() / shot).string());
    if (!image) {
      ADD_FAILURE() << image.reason();
      return 0;
    }
    int count = 0;
    for (int x = 0; x < image->pixelWidth(); ++x)
      if (test::pixelNear(test::pixelAt(*image, x, image->pixelHeight() / 2), {0x22, 0x66, 0xcc, 255}, 6)) ++count;
    return count;
  }

  static inline std::map<std::string, std::map<std::string, std::string>> steps_;
};

TEST_F(DesktopWindowEndToEnd, TheWindowOpensFittedToTheDisplayAndThePictureFillsIt) {
  // The 1400 x 1400 display less the margins and the title bar's room.
  const auto first = geometry(run_->dir() / "geometry-first.txt");
  EXPECT_EQ(first.at("WIDTH"), 1304);
  EXPECT_EQ(first.at("HEIGHT"), 900);
  EXPECT_EQ(steps_["first"]["screen"], "1304x900");
  EXPECT_EQ(steps_["first"]["zoom"], "1");
  // The tablet's picture area at that size: the 16:9 picture nearly as wide as
  // the window (the phone in a window showed it 525 pixels wide).
  EXPECT_GT(blueAcross("first.png"), 1100);
}

TEST_F(DesktopWindowEndToEnd, ResizingLaysTheEditorOutAgainAndNothingTurnsIt) {
  const auto resized = geometry(run_->dir() / "geometry-resized.txt");
  EXPECT_EQ(resized.at("WIDTH"), 1000);
  EXPECT_EQ(resized.at("HEIGHT"), 700);
  EXPECT_EQ(steps_["resized"]["screen"], "1000x700");
  const int blue = blueAcross("resized.png");
  EXPECT_GT(blue, 800);
  EXPECT_LE(blue, 1000);
  EXPECT_EQ(steps_["ctrl-right"]["screen"], "1000x700");
}

TEST_F(DesktopWindowEndToEnd, TheKeyboardTypesIntoAStickerWithNoKeysDrawn) {
  EXPECT_EQ(steps_["typing"]["keys"], "0");
  EXPECT_EQ(steps_["typing"]["field"], "\"Hi\"");
  EXPECT_EQ(steps_["applied"]["editor"], "1920x1080");
  EXPECT_EQ(steps_["applied"]["keys"], "-1");
}

TEST_F(DesktopWindowEndToEnd, TheNextStartOpensAtTheSizeTheWindowWasLeftAt) {
  const auto restart = geometry(run_->dir() / "geometry-restart.txt");
  EXPECT_EQ(restart.at("WIDTH"), 1000);
  EXPECT_EQ(restart.at("HEIGHT"), 700);
  EXPECT_NE(run_->read("prefs/desktop-window.conf").find("window 1000 700"), std::string::npos);
}

}  // namespace
}  // namespace lv
