// The editor's desktop habits in the real window under a virtual X display,
// driven with xdotool and read back with xclip (drive-habits.sh): Ctrl+C serves
// the picture to other programs, Ctrl+S asks once and then saves to the same
// file, redo brings back undone strokes, and closing with edits asks first.

#include <gtest/gtest.h>

#include "e2e/desktop/DriverRun.h"
#include "platform/graphics/ImageCodec.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

class DesktopHabitsEndToEnd : public test::DriverSuite<DesktopHabitsEndToEnd> {
 public:
  static void drive(test::DriverRun& run) { run.run("drive-habits.sh", LV_APP_DESKTOP); }

 protected:
  static Image load(const std::string& name) {
    auto picture = ImageCodec::loadFile((run_->dir() / name).string());
    EXPECT_TRUE(picture) << name << ": " << picture.reason();
    return picture ? *picture : Image();
  }
};

TEST_F(DesktopHabitsEndToEnd, CopyAndSaveKeepTheSessionAndRedoBringsBackTheStrokes) {
  const Image original = load("picture.png");
  const Image copied = load("copied.png");
  const Image first = load("first-save.png");
  const Image second = load("second-save.png");
  const Image redone = load("redo-save.png");
  ASSERT_TRUE(original && copied && first && second && redone);
  EXPECT_EQ(first.size(), Size(200, 150)) << "saved at the picture's own size";
  EXPECT_FALSE(test::imagesNear(first, original, 8)) << "the first line is in the saved picture";
  EXPECT_TRUE(test::imagesNear(copied, first, 0)) << "the clipboard holds the state that was copied";
  EXPECT_FALSE(test::imagesNear(second, first, 8)) << "the second Ctrl+S wrote the second line";
  EXPECT_TRUE(test::imagesNear(redone, second, 0)) << "two undos and two redos bring back both lines";
}

TEST_F(DesktopHabitsEndToEnd, ClosingWithEditsAsksAndDiscardEndsTheProgram) {
  const auto steps = run_->steps();
  ASSERT_TRUE(steps.count("asked"));
  EXPECT_EQ(steps.at("asked").at("alert"), "\"Discard changes?\"");
  ASSERT_TRUE(steps.count("closed"));
  EXPECT_EQ(steps.at("closed").at("status"), "0");
}

}  // namespace
}  // namespace lv
