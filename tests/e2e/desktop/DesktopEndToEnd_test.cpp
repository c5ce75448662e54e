// The real desktop window under a virtual X display, driven with xdotool
// (drive.sh), checked against the headless host doing the same things: what the
// app saw (its state lines) and what the window showed (its pixels).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "e2e/desktop/DriverRun.h"
#include "e2e/desktop/E2eDemoApp.h"
#include "host/headless/HeadlessHost.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/Window.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

using test::fields;
using test::geometry;
using test::linesStartingWith;
using test::readFile;

// Where the screen lies in the window, from the app's "ready origin=X,Y" line.
Point screenOrigin(const std::string& appOut) {
  const auto ready = linesStartingWith(appOut, "ready ");
  if (ready.empty()) return {};
  const std::string origin = fields(ready[0])["origin"];
  const auto comma = origin.find(',');
  if (comma == std::string::npos) return {};
  return {std::stod(origin.substr(0, comma)), std::stod(origin.substr(comma + 1))};
}

// The window's screen area: `size` pixels from the screen's origin in the window.
Image cropScreen(const Image& window, Point origin, int width, int height) {
  auto cropped = window.bitmap()->cropped(Rect(origin.x, origin.y, width, height));
  return cropped ? Image(cropped, 1.0) : Image();
}

// Counts pixels whose channels differ by more than `tolerance`.
int differingPixels(const Image& a, const Image& b, int tolerance) {
  int count = 0;
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x) {
      const test::Rgba p = test::pixelAt(a, x, y), q = test::pixelAt(b, x, y);
      if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance || std::abs(p.b - q.b) > tolerance)
        ++count;
    }
  return count;
}

// What the headless host shows after the same actions as drive.sh.
Image headlessReference(const std::string& url) {
  test::E2eDemoApp* demo = nullptr;
  HeadlessHost host([&demo, &url] {
    auto app = std::make_unique<test::E2eDemoApp>();
    app->setWebPage(url, {});  // no engine here: the view shows its white background
    demo = app.get();
    return app;
  });
  EXPECT_TRUE(host.launch());
  host.drag({80, 140}, {100, 240}, 8);
  // Alt+drag: the second finger mirrored through the screen's centre.
  auto fingers = [&](Point p, TouchPhase phase) {
    host.window()->sendTouches({{1, phase, p}, {2, phase, Point{375 - p.x, 667 - p.y}}});
    host.wait(0.02);
  };
  fingers({200, 300}, TouchPhase::Began);
  for (int i = 1; i <= 6; ++i) fingers(Point{200 + 30.0 * i / 6, 300 - 10.0 * i / 6}, TouchPhase::Moved);
  fingers({}, TouchPhase::Ended);
  host.wait(0.5);
  host.tap({275, 130});
  host.wait(0.6);
  host.tap({180, 440});
  EXPECT_TRUE(host.type("Hello, wörld"));
  EXPECT_TRUE(host.key("backspace"));
  EXPECT_TRUE(host.key("return"));
  host.wait(0.6);
  host.tap({187, 388});
  EXPECT_TRUE(host.type("Grüße"));
  host.wait(1);
  EXPECT_EQ(demo->textBox()->text(), "Hello, wörl");
  EXPECT_EQ(demo->field()->text(), "Grüße");
  return host.screenshot();
}

// One run of the real window serves every test: starting it costs seconds.
class DesktopEndToEnd : public test::DriverSuite<DesktopEndToEnd> {
 public:
  static void drive(test::DriverRun& run) {
    const auto page = std::filesystem::absolute(run.dir() / "page.html");
    std::ofstream(page) << "<!doctype html><html><body style=\"margin:0;background:#1e90ff\"></body></html>";
    url_ = "file://" + page.string();
    run.run("drive.sh", LV_DEMO_DESKTOP, {url_}, "WEBKIT_DISABLE_COMPOSITING_MODE=1");
    appOut_ = run.read("app.out");
  }

 protected:
  static Image screenshot(const std::string& name) {
    auto shot = ImageCodec::loadFile((run_->dir() / name).string());
    EXPECT_TRUE(shot) << shot.reason();
    return shot ? *shot : Image();
  }

  static inline std::string url_;
  static inline std::string appOut_;
};

TEST_F(DesktopEndToEnd, MouseAltDragTypingAndKeyboardAsInTheHeadlessHost) {
  const auto states = linesStartingWith(appOut_, "state ");
  ASSERT_EQ(states.size(), 3u) << run_->logs();
  // Idle for a second: not a single frame drawn.
  EXPECT_EQ(fields(states[0])["frames"], fields(states[1])["frames"]);
  auto last = fields(states[2]);
  EXPECT_EQ(last["square"], "100,240");
  // Fingers mirrored through (187.5, 333.5): 71.5 points apart, then 121.6.
  EXPECT_NEAR(std::stod(last["tile"]), std::hypot(85.0, 87.0) / std::hypot(25.0, 67.0), 0.01);
  EXPECT_EQ(last["taps"], "1");
  EXPECT_EQ(last["doubleTaps"], "0");
  EXPECT_EQ(last["text"], "\"Hello, wörl\"");
  EXPECT_EQ(last["returns"], "1");
  EXPECT_EQ(last["focused"], "1");
  EXPECT_EQ(last["field"], "\"Grüße\"");
  EXPECT_EQ(last["keyboard"], "1");

  // The window turned with the device.
  auto before = geometry(run_->dir() / "geometry-start.txt");
  auto after = geometry(run_->dir() / "geometry-turned.txt");
  EXPECT_GT(before["HEIGHT"], before["WIDTH"]);
  EXPECT_GT(after["WIDTH"], after["HEIGHT"]);

  // Pixels: the window's screen area at zoom 2 against the headless screenshot
  // at the phone's scale 2, the keyboard panel up in both (and over the web
  // view, which the window cuts short above the keyboard). Tolerance: channels
  // within 24, and at most 0.2 % of the pixels beyond that.
  const Image shot = screenshot("input.png");
  ASSERT_FALSE(shot.isNull());
  const Image reference = headlessReference(url_);
  ASSERT_EQ(reference.pixelWidth(), 750);
  ASSERT_EQ(reference.pixelHeight(), 1334);
  const Image desktop = cropScreen(shot, screenOrigin(appOut_), 750, 1334);
  ASSERT_EQ(desktop.pixelWidth(), 750);
  ASSERT_EQ(desktop.pixelHeight(), 1334);
  const int differing = differingPixels(desktop, reference, 24);
  EXPECT_LE(differing, 750 * 1334 / 500) << "differing pixels: " << differing << "; see "
                                         << test::dumpForInspection(desktop, "desktop-input") << " and "
                                         << test::dumpForInspection(reference, "headless-input");
}

TEST_F(DesktopEndToEnd, WebViewLiesOverTheDrawingAtItsFrame) {
  EXPECT_NE(appOut_.find("web finished " + url_ + "\n"), std::string::npos) << appOut_;
  // The snapshot: the web view's 295 x 150 points at the phone's scale.
  EXPECT_NE(appOut_.find("web snapshot 590x300 scale 2 centre 30,144,255"), std::string::npos) << appOut_;

  const Point origin = screenOrigin(appOut_);
  const Image shot = screenshot("web.png");
  ASSERT_FALSE(shot.isNull());
  const Rect web = test::E2eDemoApp::kWebFrame;
  const double zoom = 2;
  const auto at = [&](double x, double y) {
    return test::shownPixelAt(shot, static_cast<int>(origin.x + x * zoom), static_cast<int>(origin.y + y * zoom));
  };
  for (Point p : {web.center(), Point{web.minX() + 1, web.minY() + 1}, Point{web.maxX() - 1, web.maxY() - 1}})
    EXPECT_TRUE(test::pixelNear(at(p.x, p.y), {30, 144, 255, 255}, 6)) << "inside the web view at " << p;
  // Just outside it, the drawn screen (the demo's dark background).
  for (Point p :
       {Point{web.minX() - 1, web.midY()}, Point{web.maxX() + 1, web.midY()}, Point{web.midX(), web.maxY() + 1}})
    EXPECT_TRUE(test::pixelNear(at(p.x, p.y), {46, 46, 46, 255}, 6)) << "outside the web view at " << p;
}

TEST_F(DesktopEndToEnd, PicturesCrossTheProcessBoundary) {
  // "Copy": xclip found a PNG on the clipboard, of the copied picture's size.
  EXPECT_NE(run_->read("clip-targets.txt").find("image/png"), std::string::npos) << run_->read("clip-targets.txt");
  const Image copied = screenshot("copied.png");
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(copied.pixelWidth(), 64);
  EXPECT_EQ(copied.pixelHeight(), 48);
  EXPECT_TRUE(test::pixelNear(test::pixelAt(copied, 32, 24), {255, 128, 0, 255}, 2));

  // Ctrl+V: the picture xclip offered opened upright (a 40 x 20 JPEG turned by
  // its EXIF orientation).
  const auto polls = linesStartingWith(appOut_, "poll ");
  ASSERT_FALSE(polls.empty());
  EXPECT_EQ(fields(polls.back())["opened"], "20x40");

  // "Save to Files" wrote a JPEG where the chooser was told to, by its extension.
  EXPECT_NE(appOut_.find("save done\n"), std::string::npos) << run_->logs();
  const auto saved = run_->dir() / "saved.jpg";
  EXPECT_EQ(readFile(saved).substr(0, 2), "\xFF\xD8") << "not a JPEG";
  const Image savedImage = screenshot("saved.jpg");
  ASSERT_FALSE(savedImage.isNull());
  EXPECT_EQ(savedImage.pixelWidth(), 64);
  EXPECT_EQ(savedImage.pixelHeight(), 48);
}

}  // namespace
}  // namespace lv
