// The picture area's zoom in the real desktop window under a virtual X display,
// driven with xdotool (drive-zoom.sh): Ctrl+wheel zooms about the pointer and the
// zoomed picture shows its own pixels; Ctrl+0 and Ctrl+plus zoom by key.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "e2e/desktop/DriverRun.h"
#include "platform/graphics/ImageCodec.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

constexpr int kCell = 8;  // picture pixels a side of the checkerboard's cells
constexpr double kPictureWidth = 6000;

class DesktopZoomEndToEnd : public test::DriverSuite<DesktopZoomEndToEnd> {
 public:
  static void drive(test::DriverRun& run) {
    run.run("drive-zoom.sh", LV_APP_DESKTOP);
    steps_ = run.steps();
  }

 protected:
  static double number(const std::string& step, const std::string& name) {
    return std::atof(steps_[step][name].c_str());
  }
  // A step's X,Y,W,H field as a rectangle.
  static Rect rect(const std::string& step, const std::string& name) {
    std::istringstream in(steps_[step][name]);
    double v[4] = {};
    char comma = 0;
    in >> v[0] >> comma >> v[1] >> comma >> v[2] >> comma >> v[3];
    return {v[0], v[1], v[2], v[3]};
  }

  static inline std::map<std::string, std::map<std::string, std::string>> steps_;
};

// Six wheel steps of 1.25 zoom the picture 3.81 times: in a window up to 1440
// points wide fewer than the picture's 6000 pixels across, so a copy is made
// at that width in the background. Every window pixel whose
// middle lies at least 2.5 picture pixels inside a cell shows the cell's black or
// white, within 48 a channel, for all but 5 % of them (the blown-up display copy
// shows grey there).
TEST_F(DesktopZoomEndToEnd, CtrlWheelZoomsAboutThePointerAndTheZoomedPictureIsSharp) {
  EXPECT_NEAR(number("opened", "pzoom"), 1, 1e-9);
  EXPECT_EQ(steps_["opened"]["sharp"], "0");
  const double zoomed = number("wheel", "pzoom");
  EXPECT_NEAR(zoomed, std::pow(1.25, 6), 1e-3);
  const Rect fitted = rect("opened", "picture");
  const Rect shown = rect("wheel", "picture");
  EXPECT_NEAR(shown.width(), fitted.width() * zoomed, 0.5);
  EXPECT_EQ(number("wheel", "sharp"), std::min(kPictureWidth, std::ceil(fitted.width() * zoomed - 1e-6)));

  // The point under the pointer stayed there. The driver aimed at 0.6 and 0.55
  // of the fitted picture; xdotool put the pointer on the whole window pixel
  // there.
  const double windowZoom = number("wheel", "zoom");
  std::istringstream origin(steps_["wheel"]["origin"]);
  double ox = 0, oy = 0;
  char comma = 0;
  origin >> ox >> comma >> oy;
  const auto onPixel = [windowZoom](double o, double p) { return (std::floor(o + p * windowZoom) - o) / windowZoom; };
  const Point pointer(onPixel(ox, fitted.x() + fitted.width() * 0.6), onPixel(oy, fitted.y() + fitted.height() * 0.55));
  const double u = (pointer.x - fitted.x()) / fitted.width(), v = (pointer.y - fitted.y()) / fitted.height();
  EXPECT_NEAR(shown.x() + u * shown.width(), pointer.x, 0.1);
  EXPECT_NEAR(shown.y() + v * shown.height(), pointer.y, 0.1);

  auto shot = ImageCodec::loadFile((run_->dir() / "zoomed.png").string());
  ASSERT_TRUE(shot) << shot.reason();
  const double perPoint = kPictureWidth / shown.width();
  int samples = 0, matching = 0;
  for (int y = 0; y < shot->pixelHeight(); ++y) {
    for (int x = 0; x < shot->pixelWidth(); ++x) {
      // The window pixel's middle in screen points, then in picture pixels.
      const double sx = (x + 0.5 - ox) / windowZoom, sy = (y + 0.5 - oy) / windowZoom;
      const double picX = (sx - shown.x()) * perPoint, picY = (sy - shown.y()) * perPoint;
      if (picX < 0 || picY < 0 || picX >= kPictureWidth || picY >= 3375) continue;
      // Only what the picture area shows: below the bar, above the tool bar.
      if (sy < 80 || sy > rect("opened", "picture").maxY() - 4) continue;
      const double inX = std::fmod(picX, kCell), inY = std::fmod(picY, kCell);
      if (inX < 2.5 || inX > kCell - 2.5 || inY < 2.5 || inY > kCell - 2.5) continue;
      const bool black = (static_cast<int>(picX) / kCell + static_cast<int>(picY) / kCell) % 2;
      const int c = black ? 0 : 255;
      ++samples;
      if (test::pixelNear(test::pixelAt(*shot, x, y), {c, c, c, 255}, 48)) ++matching;
    }
  }
  ASSERT_GT(samples, 20000);
  EXPECT_GT(static_cast<double>(matching) / samples, 0.95) << matching << " of " << samples;
}

TEST_F(DesktopZoomEndToEnd, CtrlZeroAndCtrlPlusZoomByKey) {
  EXPECT_NEAR(number("reset", "pzoom"), 1, 1e-9);
  EXPECT_EQ(steps_["reset"]["sharp"], "0");
  EXPECT_NEAR(number("plus", "pzoom"), 1.25, 1e-9);
}

}  // namespace
}  // namespace lv
