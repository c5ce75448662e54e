/*
 * Drives the headless host through ScriptRunner scripts against the demo app and checks the
 * results in the app's state, the runner's printed output and the files it writes. The fixture's
 * factory hands ownership of each new DemoApp to the host and keeps a raw pointer in demo_, so
 * tests can inspect the app after a `launch` line. runner_ prints to out_ and is given the
 * temporary directory's path twice. The tests cover gestures and typing, view-tree dumps, presses
 * that are refused and why, errors tagged with line numbers, and the rule that each command row
 * rejects one word too many.
 */
#include "host/headless/ScriptRunner.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "platform/graphics/ImageCodec.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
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
          // demo_ stays null until the host calls this factory, so tests read it only after a
          // script has run `launch`.
          demo_ = app.get();
          return app;
        }),
        runner_(host_, {dir_.path(), dir_.path()}, out_) {}

  Status run(const std::string& script) { return runner_.run(script); }

  // Members are initialised in declaration order, so dir_, host_ and out_ already exist when
  // runner_ is constructed with them.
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
  // The square starts with frame (40, 100, 80, 80), so its centre is (80, 140). The drag from (80,
  // 140) to (100, 240) moves that centre to (100, 240).
  EXPECT_EQ(demo_->square()->center(), (Point{100, 240}));
  // The fingers spread from 40 to 80 points apart, a ratio of 2, which matches the expected tile
  // scale.
  EXPECT_NEAR(demo_->tileScale(), 2.0, 1e-9);
  EXPECT_EQ(demo_->taps(), 1);
  EXPECT_EQ(demo_->doubleTaps(), 1);
  // Backspace removes the last character, the "d" of "wörld". The multi-byte "ö" is left alone.
  EXPECT_EQ(demo_->textBox()->text(), "Hello, wörl");
  EXPECT_EQ(demo_->textBox()->returns(), 1);

  auto shot = ImageCodec::loadFile((dir_ / "shots/demo.png").string());
  ASSERT_TRUE(shot) << shot.reason();
  // 750 × 1334 pixels at scale 2 is a screen of 375 × 667 points.
  EXPECT_EQ(shot->pixelWidth(), 750);  // the phone's screen at scale 2
  EXPECT_EQ(shot->pixelHeight(), 1334);
  // The square now covers (60..140, 200..280) points, the doubled tile (140..380, 40..280).
  EXPECT_TRUE(test::pixelNear(test::pixelAt(*shot, 160, 480), {230, 77, 51, 255}, 2));
  // Pixel (600, 120) is point (300, 60), which lies inside the doubled tile.
  EXPECT_TRUE(test::pixelNear(test::pixelAt(*shot, 600, 120), {51, 128, 230, 255}, 2));
  // Pixel (100, 280) is point (50, 140), which lies outside both the square and the tile.
  EXPECT_TRUE(test::pixelNear(test::pixelAt(*shot, 100, 280), {46, 46, 46, 255}, 2));
}

TEST_F(ScriptRunnerTest, DumpsTheVisibleViewTree) {
  // dump-views writes to out_, so the test searches the captured text for each view's line.
  ASSERT_TRUE(run("launch\ndump-views\n"));
  const std::string dump = out_.str();
  EXPECT_NE(dump.find("View frame=(40, 100, 80, 80) tag=1 label=\"Square\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("DemoTextBox frame=(40, 420, 295, 44) tag=4"), std::string::npos) << dump;
}

TEST_F(ScriptRunnerTest, PressTapsTheLabelledView) {
  ASSERT_TRUE(run("launch\npress \"Counter\"\nwait 1\n"));
  EXPECT_EQ(demo_->taps(), 1);
}

// Says no to every edit.
class LockedField : public TextFieldDelegate {
 public:
  std::optional<bool> textFieldShouldBeginEditing(TextField&) override { return false; }
};

TEST_F(ScriptRunnerTest, PressScrollsToTheViewAndTapsOnlyWhatAFingerWouldReach) {
  ASSERT_TRUE(run("launch\n"));
  View& root = *demo_->window()->rootView();
  int presses = 0;
  auto button = [&](const std::string& title, Rect frame) {
    auto b = Button::create(ButtonType::System, frame);
    b->setTitle(title, ControlState::Normal);
    b->addTarget(ControlEvent::TouchUpInside, [&presses] { ++presses; });
    return b;
  };
  // A row that scrolls sideways, with "Far" beyond its right edge (and, later,
  // under the keyboard).
  auto row = ScrollView::create(Rect(40, 480, 295, 50));
  row->setContentSize({1000, 50});
  // "Far" ends at x = 980 in content coordinates. Since the row is 295 wide, the smallest offset
  // that shows the button whole is 980 − 295 = 685.
  row->addSubview(button("Far", Rect(900, 5, 80, 40)));
  root.addSubview(row);
  // "Under" lies below a plain view; "Off" is disabled.
  root.addSubview(button("Under", Rect(40, 560, 100, 40)));
  // The cover spans (30..150, 550..610) and hides all of "Under" (40..140, 560..600), including
  // the centre (90, 580) that a press aims at.
  auto cover = View::create(Rect(30, 550, 120, 60));
  cover->setTag(9);
  root.addSubview(cover);
  auto off = button("Off", Rect(200, 560, 100, 40));
  off->setEnabled(false);
  root.addSubview(off);
  auto name = TextField::create(Rect(40, 370, 295, 36));
  name->setAccessibilityLabel("Name");
  root.addSubview(name);
  LockedField refuses;
  auto locked = TextField::create(Rect(40, 236, 295, 36));
  locked->setAccessibilityLabel("Locked");
  locked->setDelegate(&refuses);
  root.addSubview(locked);

  Status s = run("press \"Far\"\n");
  ASSERT_TRUE(s) << s.reason();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(row->contentOffset(), (Point{980 - 295, 0})) << "scrolled just far enough to show it whole";

  struct Refusal {
    const char* label;
    std::string reason;
  };
  const Refusal refusals[] = {
      {"Under", "\"Under\" cannot be tapped: View tag=9 at (30, 550, 120, 60) covers it at (90, 580)"},
      {"Off", "\"Off\" cannot be tapped: it is disabled"},
  };
  for (const Refusal& r : refusals) {
    s = run(std::string("press \"") + r.label + "\"\n");
    ASSERT_FALSE(s) << r.label;
    EXPECT_EQ(s.reason(), "line 1: " + r.reason);
  }
  EXPECT_EQ(presses, 1) << "a refused press touches nothing";
  // A view that takes no touches lets them through to what lies below it.
  cover->setUserInteractionEnabled(false);
  s = run("press \"Under\"\n");
  ASSERT_TRUE(s) << s.reason();
  EXPECT_EQ(presses, 2);

  // A text field found by its label takes the keyboard; one that refuses to
  // edit fails the press.
  s = run("press \"Name\"\ntype \"Ann\"\n");
  ASSERT_TRUE(s) << s.reason();
  EXPECT_EQ(name->text(), "Ann");
  s = run("press \"Locked\"\n");
  ASSERT_FALSE(s);
  EXPECT_EQ(s.reason(), "line 1: \"Locked\" did not take the keyboard");
  // The keyboard now lies over the row.
  s = run("press \"Far\"\n");
  ASSERT_FALSE(s);
  EXPECT_NE(s.reason().find("\"Far\" cannot be tapped: the on-screen keyboard covers it"), std::string::npos)
      << s.reason();
  EXPECT_EQ(presses, 2);
  ASSERT_TRUE(run("key escape\n"));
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
      {"fly away\nlaunch\n", "line 1: unknown command \"fly\""},
      {"launch\npress \"Nothing\"\n", "line 2: no visible button, item, row or text field labelled \"Nothing\""},
      {"launch\ntool Draw\n", "line 2: no editor shows the tool \"Draw\""},
      {"launch\ntype \"abc\"\n", "line 2: no text field has the keyboard"},
      {"device toaster\n", "line 1: unknown device \"toaster\""},
      {"launch\nprefs x\n", "line 2: prefs must come before launch"},
      {"launch\nopen missing.png\n", "line 2: "},
      {"launch\npress \"Counter\n", "line 2: a quoted text is not closed"},
      {"launch\nsave-target out.png\n", "line 2: no editor is open"},
      {"camera front\n", "line 1: expected: camera test|none|auto"},
      {"launch\ncamera test\n", "line 2: camera must come before launch"},
      {"launch\nwait-load -1\n", "line 2: expected a number from 0 to 3600 for SECONDS, got \"-1\""},
      {"launch\nwait 1e9\n", "line 2: expected a number from 0 to 3600 for SECONDS, got \"1e9\""},
      {"launch\ndrag 0 0 10 10 1e12\n", "line 2: expected a number from 1 to 10000 for STEPS, got \"1e12\""},
      {"launch\ntap 5 1e300\n", "line 2: expected a number from -100000 to 100000 for Y, got \"1e300\""},
      {"launch\nctrl-wheel 10 10 -5000\n", "line 2: expected a number from -1000 to 1000 for STEPS"},
      {"device desktop\nwindow 9000 700\n", "line 2: expected a number from 1 to 7680 for W"},
      {"device desktop\nwindow 5000 700 4\n", "line 2: the window would be more than 16384 pixels across"},
      {"launch\nwait-load 1 2\n", "line 2: expected: wait-load [SECONDS]"},
      {"launch\nhelp now\n", "line 2: expected: help"},
      {"launch\nhelp\n", "line 2: this app has no help page"},
  };
  // Each case gets a fresh host and runner, so a launch or a setting from one script cannot change
  // the next case's error.
  for (const Case& c : cases) {
    HeadlessHost host([] { return std::make_unique<test::DemoApp>(); });
    std::ostringstream out;
    ScriptRunner runner(host, {dir_.path(), dir_.path()}, out);
    const Status s = runner.run(c.script);
    ASSERT_FALSE(s) << c.script;
    EXPECT_EQ(s.reason().rfind(c.message, 0), 0u) << s.reason();
  }
}

// The command table checks each row's argument count: one word more than a row
// names is refused with that row's usage, before the command acts.
TEST_F(ScriptRunnerTest, EveryCommandRefusesAWordMoreThanItsRowNames) {
  // commands() is the runner's command table. Each of its rows gives a name, a usage string and
  // whether the command needs a launched app.
  for (const ScriptRunner::Command& c : ScriptRunner::commands()) {
    HeadlessHost host([] { return std::make_unique<test::DemoApp>(); });
    std::ostringstream out;
    ScriptRunner runner(host, {dir_.path(), dir_.path()}, out);
    // Commands that need the app are run after `launch`. Otherwise the refusal would be "needs the
    // app" instead of the usage message.
    if (c.when == ScriptRunner::When::launched) {
      ASSERT_TRUE(runner.run("launch\n"));
    }
    // Appending " extra" to the usage gives exactly one word more than the row names. splitWords
    // returns a failing result if the quoting is unbalanced.
    auto words = ScriptRunner::splitWords(c.usage() + " extra");
    ASSERT_TRUE(words) << c.name;
    // runCommand takes the words directly and knows no line, so its reason has no "line N: "
    // prefix, unlike run.
    const Status s = runner.runCommand(*words);
    ASSERT_FALSE(s) << c.name;
    EXPECT_EQ(s.reason(), "expected: " + c.usage());
  }
}

}  // namespace
}  // namespace lv
