// The editor under a desktop pointer: the wheel scrolls the tool bar sideways,
// and resting on a tool, a bar item or a pad's button names it in a tooltip.

#include <gtest/gtest.h>

#include "editor/EditorFixture.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Tooltip.h"
#include "platform/ui/Window.h"
#include "support/PixelAssert.h"

namespace lv::test {
namespace {

class PointerOverEditor : public EditorTest {
 protected:
  void SetUp() override {
    launch();
    open(solidImage(400, 300, Color(0.9, 0.6, 0.2, 1)));
  }
  Point middleOf(const std::string& label) const {
    View* v = host_.findByLabel(label);
    EXPECT_NE(v, nullptr) << label;
    return v ? v->convertRectToView(v->bounds(), nullptr).center() : Point{};
  }
};

TEST_F(PointerOverEditor, AVerticalWheelOverTheToolBarScrollsItSideways) {
  ScrollView* bar = editor()->tabbarScrollView();
  ASSERT_GT(bar->contentSize().width, bar->bounds().width()) << "the phone's bar holds more tools than it shows";
  const Point over = bar->convertRectToView(bar->bounds(), nullptr).center();
  EXPECT_TRUE(host_.wheel(over, 0, 3));
  EXPECT_EQ(bar->contentOffset(), (Point{120, 0}));
  host_.wait(0.5);
  EXPECT_TRUE(host_.wheel(over, 0, -1));
  EXPECT_EQ(bar->contentOffset(), (Point{80, 0}));
  // Down to its end, every tool can be reached.
  EXPECT_TRUE(host_.wheel(over, 0, 50));
  EXPECT_EQ(bar->contentOffset().x, bar->contentSize().width - bar->bounds().width());
}

TEST_F(PointerOverEditor, RestingOnAToolABarItemOrAPadButtonShowsItsLabel) {
  const auto restOn = [this](const std::string& label) {
    SCOPED_TRACE(label);
    host_.hover(middleOf(label));
    const Image before = host_.screenshot();
    host_.wait(0.5);
    EXPECT_EQ(host_.window()->tooltip(), nullptr);
    host_.wait(0.1);
    const Tooltip* tip = host_.window()->tooltip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text(), label);
    const Rect box = tip->frame();
    const Rect screen = host_.window()->bounds();
    EXPECT_TRUE(screen.contains(box.origin));
    EXPECT_LE(box.maxX(), screen.maxX());
    EXPECT_LE(box.maxY(), screen.maxY());

    // On the screen: the box darkens what lay there to a fifth.
    const Image after = host_.screenshot();
    const int x = static_cast<int>((box.minX() + 3) * 2), y = static_cast<int>(box.midY() * 2);
    const Rgba under = pixelAt(before, x, y);
    const auto fifth = [](int c) { return c / 5; };
    EXPECT_TRUE(pixelNear(pixelAt(after, x, y), {fifth(under.r), fifth(under.g), fifth(under.b), 255}, 3));
    host_.hover({5, 300});
  };
  // A tool of the bar (the last row of the screen: the box goes above the pointer).
  restOn("Draw");
  // The blur pad's bar item and size button.
  tool("Blur");
  restOn("Apply");
  restOn("Blur 20");
}

}  // namespace
}  // namespace lv::test
