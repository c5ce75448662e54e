// The pointer in the real window under a virtual X display, driven with
// xdotool (drive-pointer.sh): wheel steps down over the editor's tool bar
// scroll it sideways, and the pointer resting on a tool shows the tool's name
// in a dark box that goes when the pointer moves off.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "e2e/desktop/DriverRun.h"
#include "platform/graphics/ImageCodec.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

class DesktopPointer : public test::DriverSuite<DesktopPointer> {
 public:
  static void drive(test::DriverRun& run) {
    run.run("drive-pointer.sh", LV_APP_DESKTOP);
    steps_ = run.steps();
  }

 protected:
  static inline std::map<std::string, std::map<std::string, std::string>> steps_;
};

TEST_F(DesktopPointer, AVerticalWheelOverTheToolBarScrollsItSideways) {
  EXPECT_EQ(steps_["opened"]["toolbar"], "0");
  // Three steps of 40 points.
  EXPECT_EQ(steps_["wheeled"]["toolbar"], "120");
  EXPECT_EQ(steps_["wheeled"]["tooltip"], "\"\"") << "the wheel hides a tooltip";
}

TEST_F(DesktopPointer, ATooltipNamesTheToolThePointerRestsOnAndGoesWhenItMovesOff) {
  EXPECT_EQ(steps_["tooltip"]["tooltip"], "\"Crop\"");
  EXPECT_EQ(steps_["moved-off"]["tooltip"], "\"\"");
  EXPECT_EQ(steps_["moved-off"]["tipbox"], "none");

  // The box on the screen (zoom 1, screen at the window's corner): what lay
  // there darkened to a fifth.
  ASSERT_EQ(steps_["tooltip"]["zoom"], "1");
  ASSERT_EQ(steps_["tooltip"]["origin"], "0,0");
  double x = 0, y = 0, w = 0, h = 0;
  char comma = 0;
  std::istringstream box(steps_["tooltip"]["tipbox"]);
  ASSERT_TRUE(box >> x >> comma >> y >> comma >> w >> comma >> h) << steps_["tooltip"]["tipbox"];
  auto before = ImageCodec::loadFile((run_->dir() / "before-tip.png").string());
  auto shown = ImageCodec::loadFile((run_->dir() / "tip.png").string());
  ASSERT_TRUE(before) << before.reason();
  ASSERT_TRUE(shown) << shown.reason();
  const int px = static_cast<int>(x + 3), py = static_cast<int>(y + h / 2);
  const test::Rgba under = test::pixelAt(*before, px, py);
  EXPECT_TRUE(test::pixelNear(test::pixelAt(*shown, px, py), {under.r / 5, under.g / 5, under.b / 5, 255}, 3));
  // Light text across its middle.
  int light = 0;
  for (int i = static_cast<int>(x); i < static_cast<int>(x + w); ++i)
    if (test::pixelAt(*shown, i, py).r > 160) ++light;
  EXPECT_GT(light, 3);
}

}  // namespace
}  // namespace lv
