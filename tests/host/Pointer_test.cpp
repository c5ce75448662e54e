// The pointer of a desktop host, through the headless host and its script
// commands: the wheel scrolls the scroll view under the pointer (a row that
// scrolls only sideways takes a vertical turn sideways), and resting on a
// control shows its label in a tooltip that pressing, typing and leaving hide.

#include <gtest/gtest.h>

#include <sstream>

#include "host/headless/ScriptRunner.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Tooltip.h"
#include "platform/ui/Window.h"
#include "support/DemoApp.h"
#include "support/FreshApp.h"
#include "support/PixelAssert.h"
#include "support/TempDir.h"

namespace lv {
namespace {

// Counts the drags its scroll view begins.
class DragCounter : public ScrollViewDelegate {
 public:
  void scrollViewWillBeginDragging(ScrollView&) override { ++drags; }
  int drags = 0;
};

// The demo screen (square, tile, counter, text box) with a button, a table row,
// a row that scrolls sideways and a list that scrolls down.
class PointerTest : public ::testing::Test {
 protected:
  PointerTest()
      : host_([this] {
          auto app = std::make_unique<test::DemoApp>();
          demo_ = app.get();
          return app;
        }),
        runner_(host_, {dir_.path(), dir_.path()}, out_) {
    test::freshApp();
    EXPECT_TRUE(host_.launch());
    View& root = *demo_->window()->rootView();
    save_ = Button::create(ButtonType::System, Rect(200, 300, 100, 40));
    save_->setTitle("Save", ControlState::Normal);
    root.addSubview(save_);
    row_ = TableViewCell::create(TableViewCellStyle::Default, "row");
    row_->setFrame(Rect(200, 240, 135, 44));
    row_->setAccessibilityLabel("Automatic Save");
    root.addSubview(row_);
    sideways_ = ScrollView::create(Rect(40, 480, 295, 50));
    sideways_->setContentSize({1000, 50});
    sideways_->setDelegate(&sidewaysDrags_);
    root.addSubview(sideways_);
    list_ = ScrollView::create(Rect(40, 540, 295, 100));
    list_->setContentSize({295, 400});
    root.addSubview(list_);
  }

  Status run(const std::string& script) { return runner_.run(script); }
  std::string tooltipText() const {
    const Tooltip* tip = demo_->window()->tooltip();
    return tip ? tip->text() : "";
  }

  test::TempDir dir_;
  test::DemoApp* demo_ = nullptr;
  HeadlessHost host_;
  std::ostringstream out_;
  ScriptRunner runner_;
  std::shared_ptr<Button> save_;
  std::shared_ptr<TableViewCell> row_;
  std::shared_ptr<ScrollView> sideways_;
  std::shared_ptr<ScrollView> list_;
  DragCounter sidewaysDrags_;
};

TEST_F(PointerTest, TheWheelScrollsWhatCanScrollAndARowThatScrollsOnlySidewaysTakesItSideways) {
  struct Case {
    const char* script;
    ScrollView* scroll;
    Point offset;
  };
  const Case cases[] = {
      // Down two steps over the sideways row: it moves right 80 points; up one
      // brings it back by 40. A sideways turn moves it as well.
      {"wheel 100 500 0 2", sideways_.get(), {80, 0}},
      {"wheel 100 500 0 -1", sideways_.get(), {40, 0}},
      {"wheel 100 500 1 0", sideways_.get(), {80, 0}},
      // A slanted swipe goes by its larger part.
      {"wheel 100 500 0.25 -1", sideways_.get(), {40, 0}},
      // The list that scrolls down takes a vertical turn as it is, and a
      // sideways one not at all.
      {"wheel 100 580 0 1", list_.get(), {0, 40}},
      {"wheel 100 580 1 0", list_.get(), {0, 40}},
      // Past the end the offset stops at the content's edge.
      {"wheel 100 500 0 100", sideways_.get(), {1000 - 295, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Status s = run(c.script);
    ASSERT_TRUE(s) << s.reason();
    EXPECT_EQ(c.scroll->contentOffset(), c.offset);
  }
  // Nothing under the pointer scrolls: the turn does nothing.
  EXPECT_FALSE(host_.wheel({100, 140}, 0, 1));
}

TEST_F(PointerTest, ARunOfWheelStepsIsOneDrag) {
  ASSERT_TRUE(run("wheel 100 500 0 1\nwait 0.1\nwheel 100 500 0 1\nwait 0.1\nwheel 100 500 0 1\n"));
  EXPECT_EQ(sidewaysDrags_.drags, 1);
  ASSERT_TRUE(run("wait 0.5\nwheel 100 500 0 1\n"));
  EXPECT_EQ(sidewaysDrags_.drags, 2);
}

TEST_F(PointerTest, RestingOnAControlShowsItsLabelBelowThePointerAfterSixTenthsOfASecond) {
  const Status s = run("hover 250 320\nwait 0.59\n");
  ASSERT_TRUE(s) << s.reason();
  EXPECT_EQ(tooltipText(), "") << "not before 0.6 s";
  ASSERT_TRUE(run("wait 0.01\nscreenshot tip.png\n"));
  ASSERT_EQ(tooltipText(), "Save");
  const Rect box = demo_->window()->tooltip()->frame();
  EXPECT_NEAR(box.midX(), 250, 1e-9);
  EXPECT_GT(box.minY(), 320);

  // The box is dark (80 % black over the screen's grey) with light text in it.
  auto shot = ImageCodec::loadFile((dir_ / "tip.png").string());
  ASSERT_TRUE(shot) << shot.reason();
  const int scale = 2;
  const int edgeX = static_cast<int>((box.minX() + 3) * scale), midY = static_cast<int>(box.midY() * scale);
  EXPECT_TRUE(test::pixelNear(test::pixelAt(*shot, edgeX, midY), {9, 9, 9, 255}, 3));
  int light = 0;
  for (int x = static_cast<int>(box.minX() * scale); x < static_cast<int>(box.maxX() * scale); ++x)
    if (test::pixelAt(*shot, x, midY).r > 160) ++light;
  EXPECT_GT(light, 4) << "the label's text";

  // Moving inside the control keeps it; onto a table row starts over with the row's label.
  ASSERT_TRUE(run("hover 270 325\nwait 0.1\n"));
  EXPECT_EQ(tooltipText(), "Save");
  ASSERT_TRUE(run("hover 250 260\nwait 0.3\n"));
  EXPECT_EQ(tooltipText(), "");
  ASSERT_TRUE(run("wait 0.3\n"));
  EXPECT_EQ(tooltipText(), "Automatic Save");
}

TEST_F(PointerTest, PressingTypingTheWheelAndLeavingHideTheTooltip) {
  // The text box takes the keyboard first, so that typing has somewhere to go.
  ASSERT_TRUE(run("tap 180 440\n"));
  struct Case {
    const char* name;
    const char* action;
  };
  const Case cases[] = {
      {"a press", "touch-down 1 250 320"},
      {"typing", "type \"a\""},
      {"a key", "key backspace"},
      {"the wheel", "wheel 250 320 0 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(run("hover 250 320\nwait 0.7\n"));
    ASSERT_EQ(tooltipText(), "Save");
    const Status s = run(c.action);
    ASSERT_TRUE(s) << s.reason();
    EXPECT_EQ(tooltipText(), "");
    // It stays away while the pointer rests on the same control.
    ASSERT_TRUE(run("touch-up 1\nhover 251 321\nwait 1\n"));
    EXPECT_EQ(tooltipText(), "");
    ASSERT_TRUE(run("hover 100 140\n"));
  }
  // Leaving the control, or the screen, hides it; coming back is a new rest.
  ASSERT_TRUE(run("hover 250 320\nwait 0.7\nhover 100 140\n"));
  EXPECT_EQ(tooltipText(), "");
  ASSERT_TRUE(run("hover 250 320\nwait 0.7\n"));
  EXPECT_EQ(tooltipText(), "Save");
  host_.pointerLeft();
  EXPECT_EQ(tooltipText(), "");
}

TEST_F(PointerTest, TheTooltipNeverTakesATouch) {
  ASSERT_TRUE(run("hover 250 320\nwait 0.7\n"));
  const Rect box = demo_->window()->tooltip()->frame();
  // A tap on the box reaches what lies under it.
  EXPECT_NE(demo_->window()->hitTest(box.center(), nullptr), demo_->window()->tooltip());
  EXPECT_EQ(host_.findByLabel("Save"), save_.get());
}

}  // namespace
}  // namespace lv
