#include "host/common/KeyboardPanel.h"

#include <gtest/gtest.h>

#include "host/headless/HeadlessHost.h"
#include "platform/graphics/ImageContext.h"
#include "platform/runtime/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "support/FreshApp.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

// A screen with one text field at the top.
class FieldApp : public HostedApp {
 public:
  void launch() override {
    window_ = Window::create(Device::current().screenBounds());
    auto root = View::create(window_->bounds());
    root->setBackgroundColor(Color(0, 0, 0, 1));
    window_->setRootView(root);
    field = TextField::create(Rect(20, 100, 335, 36));
    root->addSubview(field);
  }
  std::shared_ptr<Window> window() const override { return window_; }
  Status openPictureFile(const std::filesystem::path&) override { return Error{"no pictures here"}; }

  std::shared_ptr<TextField> field;

 private:
  std::shared_ptr<Window> window_;
};

class KeyboardPanelTest : public ::testing::Test {
 protected:
  KeyboardPanelTest()
      : host_([this] {
          auto app = std::make_unique<FieldApp>();
          app_ = app.get();
          return app;
        }) {
    test::freshApp();
    EXPECT_TRUE(host_.launch());
  }
  ~KeyboardPanelTest() override { test::freshApp(); }

  // The screenshot's pixel at (x, y) in points.
  test::Rgba shownAt(double x, double y) {
    const Image shot = host_.screenshot();
    return test::pixelAt(shot, static_cast<int>(x * shot.scale()), static_cast<int>(y * shot.scale()));
  }

  KeyboardPanel panel_;  // listens as the host's own panel does
  FieldApp* app_ = nullptr;
  HeadlessHost host_;
};

const test::Rgba kPanel{209, 212, 217, 255};
const test::Rgba kBlack{0, 0, 0, 255};

TEST_F(KeyboardPanelTest, SlidesUpWithTheKeyboardAndAwayAgain) {
  EXPECT_FALSE(panel_.isShown());
  EXPECT_TRUE(test::pixelNear(shownAt(2, 665), kBlack, 0));

  host_.tap(Point{180, 118});  // the field starts editing
  ASSERT_TRUE(Keyboard::shared().isVisible());
  EXPECT_TRUE(panel_.isShown());
  EXPECT_TRUE(panel_.isMoving());
  EXPECT_EQ(panel_.keysFrame().minY(), 667);  // it starts below the screen
  host_.wait(0.125);
  // Part of the way up: below where it ends, above where it began.
  const double y = panel_.keysFrame().minY();
  EXPECT_GT(y, 667 - 216);
  EXPECT_LT(y, 667);

  host_.wait(0.2);
  EXPECT_FALSE(panel_.isMoving());
  EXPECT_EQ(panel_.keysFrame(), Rect(0, 667 - 216, 375, 216));
  EXPECT_TRUE(test::pixelNear(shownAt(1, 665), kPanel, 1));
  EXPECT_TRUE(test::pixelNear(shownAt(1, 440), kBlack, 0));  // above the keys: the screen
  // The first key ("Q") is white, below the panel's top margin.
  EXPECT_TRUE(test::pixelNear(shownAt(6, 667 - 216 + 12), {255, 255, 255, 255}, 1));

  ASSERT_TRUE(host_.key("escape"));  // the field gives the keyboard up
  EXPECT_TRUE(panel_.isShown());     // still leaving
  host_.wait(0.3);
  EXPECT_FALSE(panel_.isShown());
  EXPECT_TRUE(panel_.keysFrame().isEmpty());
  EXPECT_TRUE(test::pixelNear(shownAt(2, 665), kBlack, 0));
}

TEST_F(KeyboardPanelTest, KeyAreaFollowsTheDeviceAndLeavesRoomForTheInputBar) {
  auto bar = View::create(Rect(0, 0, 375, 44));
  app_->field->setInputAccessoryView(bar);
  host_.tap(Point{180, 118});
  host_.wait(0.3);
  // The bar rides on the keys; the keys keep their height.
  EXPECT_EQ(Keyboard::shared().frame(), Rect(0, 667 - 216 - 44, 375, 216 + 44));
  EXPECT_EQ(panel_.keysFrame(), Rect(0, 667 - 216, 375, 216));
  EXPECT_EQ(bar->frame().maxY(), panel_.keysFrame().minY());
}

TEST_F(KeyboardPanelTest, ForgottenKeyboardIsNotDrawn) {
  host_.tap(Point{180, 118});
  host_.wait(0.3);
  ASSERT_TRUE(panel_.isShown());
  Keyboard::shared().reset();  // tells nobody
  EXPECT_FALSE(panel_.isShown());
  EXPECT_TRUE(test::pixelNear(shownAt(2, 665), kBlack, 0));
}

TEST(KeyboardPanelDrawing, KeysFitAnyFrame) {
  // A pad's landscape keyboard and a tiny one: the panel fills its frame and
  // draws nothing outside it.
  for (const Rect frame : {Rect(0, 416, 1024, 352), Rect(10, 10, 60, 30)}) {
    ImageContext ctx(Size(frame.maxX() + 10, frame.maxY() + 10), 1);
    KeyboardPanel::drawKeys(ctx.context(), frame);
    const Image image = ctx.takeImage();
    EXPECT_TRUE(test::pixelNear(
        test::pixelAt(image, static_cast<int>(frame.minX()) + 1, static_cast<int>(frame.maxY()) - 1), kPanel, 1));
    EXPECT_EQ(test::pixelAt(image, static_cast<int>(frame.maxX()) + 2, static_cast<int>(frame.maxY()) + 2).a, 0);
  }
}

}  // namespace
}  // namespace lv
