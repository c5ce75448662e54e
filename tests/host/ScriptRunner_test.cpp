#include <gtest/gtest.h>

#include <sstream>

#include "host/headless/ScriptRunner.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/Window.h"
#include "support/DemoApp.h"
#include "support/PixelAssert.h"
#include "support/TempDir.h"

namespace lv {
namespace {

class ScriptRunnerTest : public ::testing::Test {
 protected:
  ScriptRunnerTest()
      : host_([this] {
          auto app = std::make_unique<test::DemoApp>();
          demo_ = app.get();
          return app;
        }),
        runner_(host_, {dir_.path(), dir_.path()}, out_) {}

  Status run(const std::string& script) { return runner_.run(script); }

  test::TempDir dir_;
  test::DemoApp* demo_ = nullptr;
  HeadlessHost host_;
  std::ostringstream out_;
  ScriptRunner runner_;
};

TEST_F(ScriptRunnerTest, DragsPinchesTapsTypesAndTakesAScreenshot) {
  const Status s = run(R"(# the demo screen
prefs prefs
launch
drag 80 140 100 240 8     # move the square by (20, 100)
pinch 260 160 40 80       # spread two fingers: the tile doubles
tap 100 330
wait 1
double-tap 100 330
wait 1
tap 180 440               # the text box takes the keyboard
type "Hello, wörld"
key backspace
key return
wait 0.5
screenshot shots/demo.png
)");
  ASSERT_TRUE(s) << s.reason();
  EXPECT_EQ(demo_->square()->center(), (Point{100, 240}));
  EXPECT_NEAR(demo_->tileScale(), 2.0, 1e-9);
  EXPECT_EQ(demo_->taps(), 1);
  EXPECT_EQ(demo_->doubleTaps(), 1);
  EXPECT_EQ(demo_->textBox()->text(), "Hello, wörl");
  EXPECT_EQ(demo_->textBox()->returns(), 1);

  auto shot = ImageCodec::loadFile((dir_ / "shots/demo.png").string());
  ASSERT_TRUE(shot) << shot.reason();
  EXPECT_EQ(shot->pixelWidth(), 750);  // the phone's screen at scale 2
  EXPECT_EQ(shot->pixelHeight(), 1334);
  // The square now covers (60..140, 200..280) points, the doubled tile (140..380, 40..280).
  EXPECT_TRUE(test::pixelNear(test::pixelAt(*shot, 160, 480), {230, 77, 51, 255}, 2));
  EXPECT_TRUE(test::pixelNear(test::pixelAt(*shot, 600, 120), {51, 128, 230, 255}, 2));
  EXPECT_TRUE(test::pixelNear(test::pixelAt(*shot, 100, 280), {46, 46, 46, 255}, 2));
}

TEST_F(ScriptRunnerTest, DumpsTheVisibleViewTree) {
  ASSERT_TRUE(run("launch\ndump-views\n"));
  const std::string dump = out_.str();
  EXPECT_NE(dump.find("View frame=(40, 100, 80, 80) tag=1 label=\"Square\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("DemoTextBox frame=(40, 420, 295, 44) tag=4"), std::string::npos) << dump;
}

TEST_F(ScriptRunnerTest, PressTapsTheLabelledView) {
  ASSERT_TRUE(run("launch\npress \"Counter\"\nwait 1\n"));
  EXPECT_EQ(demo_->taps(), 1);
}

TEST_F(ScriptRunnerTest, ErrorsNameTheLineAndWhatWasExpected) {
  struct Case {
    std::string script;
    std::string message;
  };
  const Case cases[] = {
      {"launch\ntap 10\n", "line 2: expected: tap X Y"},
      {"launch\ntap ten 20\n", "line 2: expected a number for X, got \"ten\""},
      {"tap 1 2\n", "line 1: tap needs the app: put launch first"},
      {"launch\nfly away\n", "line 2: unknown command \"fly\""},
      {"launch\npress \"Nothing\"\n", "line 2: no visible button, item or row labelled \"Nothing\""},
      {"launch\ntype \"abc\"\n", "line 2: no text field has the keyboard"},
      {"device toaster\n", "line 1: unknown device \"toaster\""},
      {"launch\nprefs x\n", "line 2: prefs must come before launch"},
      {"launch\nopen missing.png\n", "line 2: "},
      {"launch\npress \"Counter\n", "line 2: a quoted text is not closed"},
      {"launch\nsave-target out.png\n", "line 2: no editor is open"},
      {"launch\nwait-load -1\n", "line 2: SECONDS must not be negative"},
      {"launch\nwait-load 1 2\n", "line 2: expected: wait-load [SECONDS]"},
      {"launch\nhelp now\n", "line 2: expected: help"},
      {"launch\nhelp\n", "line 2: this app has no help page"},
  };
  for (const Case& c : cases) {
    HeadlessHost host([] { return std::make_unique<test::DemoApp>(); });
    std::ostringstream out;
    ScriptRunner runner(host, {dir_.path(), dir_.path()}, out);
    const Status s = runner.run(c.script);
    ASSERT_FALSE(s) << c.script;
    EXPECT_EQ(s.reason().rfind(c.message, 0), 0u) << s.reason();
  }
}

}  // namespace
}  // namespace lv
