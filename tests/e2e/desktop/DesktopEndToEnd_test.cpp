// The real desktop window under a virtual X display, driven with xdotool
// (drive.sh), checked against the headless host doing the same things: what the
// app saw (its state lines) and what the window showed (its pixels).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "e2e/desktop/E2eDemoApp.h"
#include "host/headless/HeadlessHost.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/Window.h"
#include "support/PixelAssert.h"
#include "support/TempDir.h"

namespace lv {
namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

// key=value words of a state line ("text" is quoted).
std::map<std::string, std::string> fields(const std::string& line) {
  std::map<std::string, std::string> out;
  static const std::regex word(R"((\w+)=(\"[^\"]*\"|\S+))");
  for (auto it = std::sregex_iterator(line.begin(), line.end(), word); it != std::sregex_iterator(); ++it)
    out[(*it)[1]] = (*it)[2];
  return out;
}

std::map<std::string, int> geometry(const std::filesystem::path& file) {
  std::map<std::string, int> out;
  std::istringstream in(readFile(file));
  for (std::string line; std::getline(in, line);) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) out[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
  }
  return out;
}

// Where the screen lies in the window, from the app's "ready origin=X,Y" line.
Point screenOrigin(const std::string& appOut) {
  const auto ready = linesStartingWith(appOut, "ready ");
  if (ready.empty()) return {};
  const std::string origin = fields(ready[0])["origin"];
  const auto comma = origin.find(',');
  if (comma == std::string::npos) return {};
  return {std::stod(origin.substr(0, comma)), std::stod(origin.substr(comma + 1))};
}

// Runs drive.sh in a fresh virtual display and session bus; returns its status.
int drive(const std::filesystem::path& out, const std::string& url) {
  std::ostringstream cmd;
  cmd << "WEBKIT_DISABLE_COMPOSITING_MODE=1 xvfb-run -a -s '-screen 0 1400x1400x24' dbus-run-session -- bash '"
      << LV_E2E_DRIVER << "' '" << LV_DEMO_DESKTOP << "' '" << out.string() << "' '" << url << "' >'"
      << (out / "xvfb.log").string() << "' 2>&1";
  const int status = std::system(cmd.str().c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Runs drive-lorvane.sh (the Lorvane app itself) in a fresh virtual display.
int driveLorvane(const std::filesystem::path& out) {
  std::ostringstream cmd;
  cmd << "xvfb-run -a -s '-screen 0 1400x1400x24' dbus-run-session -- bash '" << LV_E2E_LORVANE_DRIVER << "' '"
      << LV_DEMO_DESKTOP << "' '" << out.string() << "' >'" << (out / "xvfb.log").string() << "' 2>&1";
  const int status = std::system(cmd.str().c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::string diagnostics(const std::filesystem::path& out) {
  return "\n--- drive.log\n" + readFile(out / "drive.log") + "--- app.out\n" + readFile(out / "app.out") +
         "--- app.err\n" + readFile(out / "app.err") + "--- xvfb.log\n" + readFile(out / "xvfb.log");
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
class DesktopEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<test::TempDir>();
    const auto page = std::filesystem::absolute(dir_->path() / "page.html");
    std::ofstream(page) << "<!doctype html><html><body style=\"margin:0;background:#1e90ff\"></body></html>";
    url_ = "file://" + page.string();
    status_ = drive(dir_->path(), url_);
    appOut_ = readFile(dir_->path() / "app.out");
  }
  static void TearDownTestSuite() { dir_.reset(); }

  void SetUp() override { ASSERT_EQ(status_, 0) << diagnostics(dir_->path()); }

  static Image screenshot(const std::string& name) {
    auto shot = ImageCodec::loadFile((dir_->path() / name).string());
    EXPECT_TRUE(shot) << shot.reason();
    return shot ? *shot : Image();
  }

  static std::unique_ptr<test::TempDir> dir_;
  static std::string url_;
  static int status_;
  static std::string appOut_;
};

std::unique_ptr<test::TempDir> DesktopEndToEnd::dir_;
std::string DesktopEndToEnd::url_;
int DesktopEndToEnd::status_ = -1;
std::string DesktopEndToEnd::appOut_;

TEST_F(DesktopEndToEnd, MouseAltDragTypingAndKeyboardAsInTheHeadlessHost) {
  const auto states = linesStartingWith(appOut_, "state ");
  ASSERT_EQ(states.size(), 3u) << diagnostics(dir_->path());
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
  auto before = geometry(dir_->path() / "geometry-start.txt");
  auto after = geometry(dir_->path() / "geometry-turned.txt");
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
  EXPECT_NE(readFile(dir_->path() / "clip-targets.txt").find("image/png"), std::string::npos)
      << readFile(dir_->path() / "clip-targets.txt");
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
  EXPECT_NE(appOut_.find("save done\n"), std::string::npos) << diagnostics(dir_->path());
  const auto saved = dir_->path() / "saved.jpg";
  EXPECT_EQ(readFile(saved).substr(0, 2), "\xFF\xD8") << "not a JPEG";
  const Image savedImage = screenshot("saved.jpg");
  ASSERT_FALSE(savedImage.isNull());
  EXPECT_EQ(savedImage.pixelWidth(), 64);
  EXPECT_EQ(savedImage.pixelHeight(), 48);
}

// The Lorvane app in the window: a first start with a picture, and the zoom a
// resizing chooses. One run of drive-lorvane.sh serves these tests.
class DesktopLorvane : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<test::TempDir>();
    status_ = driveLorvane(dir_->path());
  }
  static void TearDownTestSuite() { dir_.reset(); }

  void SetUp() override { ASSERT_EQ(status_, 0) << logs(); }

  static std::string logs() {
    std::string text = "\n--- drive.log\n" + readFile(dir_->path() / "drive.log");
    for (const char* start : {"named", "stdin", "resize", "restart", "zoom"})
      text += std::string("--- ") + start + ".out\n" + readFile(dir_->path() / (std::string(start) + ".out")) + "--- " +
              start + ".err\n" + readFile(dir_->path() / (std::string(start) + ".err"));
    return text + "--- xvfb.log\n" + readFile(dir_->path() / "xvfb.log");
  }
  static std::vector<std::string> polls(const std::string& start) {
    return linesStartingWith(readFile(dir_->path() / (start + ".out")), "poll ");
  }

  static std::unique_ptr<test::TempDir> dir_;
  static int status_;
};

std::unique_ptr<test::TempDir> DesktopLorvane::dir_;
int DesktopLorvane::status_ = -1;

TEST_F(DesktopLorvane, APictureGivenAtFirstStartOpensOnceTheAccessQuestionIsAnswered) {
  for (const char* start : {"named", "stdin"}) {
    SCOPED_TRACE(start);
    const auto lines = polls(start);
    ASSERT_FALSE(lines.empty()) << logs();
    // While the question was up the editor had not opened; it has now.
    EXPECT_EQ(fields(lines.front())["editor"], "none");
    EXPECT_NE(lines.front().find("Access Your Photos"), std::string::npos) << lines.front();
    EXPECT_EQ(fields(lines.back())["editor"], "60x40");
    EXPECT_EQ(readFile(dir_->path() / (std::string(start) + ".err")).find("lorvane:"), std::string::npos) << logs();
  }
  // "Don't Allow" is stored as the answer; the picture opened all the same.
  EXPECT_EQ(readFile(dir_->path() / "prefs-stdin" / "photos-access"), "denied\n");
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
  EXPECT_EQ(readFile(dir_->path() / "remembered.conf"), "zoom 0.89955\n");
  // The app's own preferences are untouched by the window's zoom.
  EXPECT_EQ(readFile(dir_->path() / "prefs-size" / "preferences.plist").find("zoom"), std::string::npos);

  // Drawn at the new zoom: letterboxed in black either side, the screen between.
  auto shot = ImageCodec::loadFile((dir_->path() / "resized.png").string());
  ASSERT_TRUE(shot) << shot.reason();
  ASSERT_EQ(shot->pixelWidth(), 700);
  EXPECT_TRUE(test::pixelNear(test::pixelAt(*shot, 90, 300), {0, 0, 0, 255}, 2));
  EXPECT_TRUE(test::pixelNear(test::pixelAt(*shot, 610, 300), {0, 0, 0, 255}, 2));
  EXPECT_FALSE(test::pixelNear(test::pixelAt(*shot, 350, 300), {0, 0, 0, 255}, 8));

  const auto restart = geometry(dir_->path() / "geometry-restart.txt");
  EXPECT_EQ(restart.at("WIDTH"), static_cast<int>(std::ceil(375 * zoom - 1e-6)));
  EXPECT_EQ(restart.at("HEIGHT"), static_cast<int>(std::ceil(667 * zoom - 1e-6)));
  // --zoom wins over the remembered zoom.
  const auto zoomed = geometry(dir_->path() / "geometry-zoom.txt");
  EXPECT_EQ(zoomed.at("WIDTH"), 563);
  EXPECT_EQ(zoomed.at("HEIGHT"), 1001);
}

}  // namespace
}  // namespace lv
