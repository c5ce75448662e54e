/*
 * Exercises ScrollView in a 375 x 300 area placed 100 points down the window, with a delegate that
 * counts scroll, drag and zoom callbacks and hands back a chosen view to zoom. The tests use the
 * fixture's drag and tap gestures and raw sendTouches. They check that content offsets stay
 * clamped between zero and content minus bounds, and that buttons inside still get taps unless a
 * drag takes the touch. They also check that zooming, whether in code or by pinch, stays between
 * the minimum and maximum scale.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/Button.h"
#include "ui/controls/ControlsFixture.h"

namespace lv::test {
namespace {

// Records the callbacks and re-centres the zoomed view the way the editor does.
class ZoomDelegate : public ScrollViewDelegate {
 public:
  // While this is null there is no view to zoom, and setZoomScale leaves the scale at 1.
  View* zoomView = nullptr;
  int scrolls = 0, dragsBegun = 0, dragsEnded = 0, zooms = 0;
  void scrollViewDidScroll(ScrollView&) override { ++scrolls; }
  void scrollViewWillBeginDragging(ScrollView&) override { ++dragsBegun; }
  void scrollViewDidEndDraggingWillDecelerate(ScrollView&, bool) override { ++dragsEnded; }
  View* viewForZoomingInScrollView(ScrollView&) override { return zoomView; }
  // Centres the zoomed view when it is smaller than the bounds: each axis gets half the content
  // size plus half of any leftover space. For example, content 375 x 200 in bounds 375 x 300 gives
  // centre (187.5, 100 + 50), so the frame starts at y 50.
  void scrollViewDidZoom(ScrollView& s) override {
    ++zooms;
    const Size b = s.bounds().size, c = s.contentSize();
    zoomView->setCenter({c.width * 0.5 + std::max(0.0, (b.width - c.width) * 0.5),
                         c.height * 0.5 + std::max(0.0, (b.height - c.height) * 0.5)});
  }
};

class ScrollViewTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    root = View::create(window().bounds());
    window().setRootView(root);
    // root has the window's bounds, so window point (x, y) lies at (x, y - 100) inside the scroll
    // view.
    scroll = ScrollView::create({0, 100, 375, 300});
    scroll->setDelegate(&delegate);
    root->addSubview(scroll);
  }

  ZoomDelegate delegate;
  std::shared_ptr<View> root;
  std::shared_ptr<ScrollView> scroll;
};

TEST_F(ScrollViewTest, DragScrollsInsideTheContent) {
  scroll->setContentSize({1000, 300});
  // The finger moves 100 left, so the offset moves 100 right, with one drag begin and one drag
  // end.
  drag({300, 200}, {200, 200});
  EXPECT_EQ(scroll->contentOffset(), Point(100, 0));
  EXPECT_EQ(delegate.dragsBegun, 1);
  EXPECT_EQ(delegate.dragsEnded, 1);
  EXPECT_GT(delegate.scrolls, 0);

  // Far past either end: clamped to 0 … content − bounds, the height never moves.
  drag({100, 200}, {370, 260});
  // Moving right by 270 would give -170, which clamps to 0. The 60-point vertical move is dropped
  // because the content height equals the bounds.
  EXPECT_EQ(scroll->contentOffset(), Point(0, 0));
  drag({370, 200}, {5, 100}, 3);
  drag({370, 200}, {5, 100}, 3);
  // Two 365-point left drags would reach 730, but the maximum is 1000 - 375 = 625.
  EXPECT_EQ(scroll->contentOffset(), Point(625, 0));

  scroll->setContentSize({500, 300});  // a smaller content pulls the offset back
  // The new maximum is 500 - 375 = 125.
  EXPECT_EQ(scroll->contentOffset(), Point(125, 0));
  // Explicit offsets are clamped the same way on both axes.
  scroll->setContentOffset({-40, 80});
  EXPECT_EQ(scroll->contentOffset(), Point(0, 0));
}

TEST_F(ScrollViewTest, ContentThatFitsDoesNotScrollAndButtonsInsideGetTheirTaps) {
  auto button = Button::create(ButtonType::Custom, {10, 10, 50, 50});
  int taps = 0;
  button->addTarget(ControlEvent::TouchUpInside, [&] { ++taps; });
  scroll->addSubview(button);

  scroll->setContentSize({375, 300});
  // Point (35, 135) is the button's centre: the scroll origin at y 100, plus the button origin at
  // 10, plus half its 50-point size. With content equal to the bounds there is nothing to scroll,
  // so this drag never starts.
  drag({35, 135}, {35 + 60, 135}, 4);
  EXPECT_EQ(scroll->contentOffset(), Point(0, 0));
  EXPECT_EQ(delegate.dragsBegun, 0);

  scroll->setContentSize({2000, 300});
  tap({35, 135});
  EXPECT_EQ(taps, 1);
  // A drag that starts on the button scrolls and takes the touch from it.
  drag({35, 135}, {5, 135}, 4);
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(button->isHighlighted());
  // The 30-point drag to the left becomes an offset of 30. The button gets no tap and loses its
  // highlight.
  EXPECT_EQ(scroll->contentOffset(), Point(30, 0));

  scroll->setScrollEnabled(false);
  drag({200, 200}, {100, 200});
  // With scrolling disabled the offset stays at 30.
  EXPECT_EQ(scroll->contentOffset(), Point(30, 0));
}

TEST_F(ScrollViewTest, ZoomStaysWithinItsLimitsAndReportsEachZoom) {
  auto picture = View::create({0, 0, 375, 200});
  scroll->addSubview(picture);
  scroll->setContentSize({375, 300});
  scroll->setMinimumZoomScale(1);
  scroll->setMaximumZoomScale(5);

  // No view to zoom: nothing happens.
  scroll->setZoomScale(2);
  EXPECT_EQ(scroll->zoomScale(), 1);
  EXPECT_EQ(delegate.zooms, 0);

  delegate.zoomView = picture.get();
  scroll->setZoomScale(2);
  EXPECT_EQ(scroll->zoomScale(), 2);
  EXPECT_EQ(delegate.zooms, 1);
  // Content and picture both double from 375 x 200. contentSize follows the zoomed view, not the
  // 375 x 300 set earlier.
  EXPECT_EQ(scroll->contentSize(), Size(750, 400));
  EXPECT_EQ(picture->frame(), Rect(0, 0, 750, 400));

  // Scales outside 1 … 5 are clamped to the nearest limit.
  scroll->setZoomScale(9);
  EXPECT_EQ(scroll->zoomScale(), 5);
  scroll->setZoomScale(0.2);
  EXPECT_EQ(scroll->zoomScale(), 1);
  // Back at scale 1 the picture is smaller than the area and the delegate centred it.
  EXPECT_EQ(picture->frame(), Rect(0, 50, 375, 200));
  EXPECT_EQ(scroll->contentOffset(), Point(0, 0));
  const int zooms = delegate.zooms;
  scroll->setZoomScale(1);
  EXPECT_EQ(delegate.zooms, zooms) << "an unchanged scale is no zoom";
}

TEST_F(ScrollViewTest, PinchZoomsAboutTheFingers) {
  auto picture = View::create({0, 0, 375, 300});
  scroll->addSubview(picture);
  scroll->setContentSize({375, 300});
  scroll->setMaximumZoomScale(5);
  delegate.zoomView = picture.get();

  // Fingers 100 apart around (187.5, 250) in the window, spreading to 300 apart.
  const Point c(187.5, 250);
  window().sendTouches({{1, TouchPhase::Began, {c.x - 50, c.y}}, {2, TouchPhase::Began, {c.x + 50, c.y}}});
  // Each step widens each side by 25 points, so after four steps the fingers are 300 apart, three
  // times the starting 100, hence scale 3.
  for (int i = 1; i <= 4; ++i) {
    const double half = 50 + 25.0 * i;
    window().sendTouches({{1, TouchPhase::Moved, {c.x - half, c.y}}, {2, TouchPhase::Moved, {c.x + half, c.y}}});
  }
  window().sendTouches({{1, TouchPhase::Ended, {}}, {2, TouchPhase::Ended, {}}});
  EXPECT_NEAR(scroll->zoomScale(), 3.0, 1e-9);
  EXPECT_GT(delegate.zooms, 0);
  // The content point under the fingers (the middle of the picture) stayed there.
  const Point underFingers = scroll->convertPointFromView(c, nullptr);
  EXPECT_NEAR(picture->convertPointFromView(underFingers, scroll.get()).x, 187.5, 1e-6);
  EXPECT_NEAR(picture->convertPointFromView(underFingers, scroll.get()).y, 150, 1e-6);

  // Pinching far past the maximum stops at it.
  window().sendTouches({{1, TouchPhase::Began, {c.x - 20, c.y}}, {2, TouchPhase::Began, {c.x + 20, c.y}}});
  // Spreading from 40 apart to 20 + 160 on each side, 360 apart, is a ninefold spread from scale
  // 3, far past the maximum of 5.
  for (int i = 1; i <= 4; ++i)
    window().sendTouches(
        {{1, TouchPhase::Moved, {c.x - 20 - 40.0 * i, c.y}}, {2, TouchPhase::Moved, {c.x + 20 + 40.0 * i, c.y}}});
  window().sendTouches({{1, TouchPhase::Ended, {}}, {2, TouchPhase::Ended, {}}});
  EXPECT_EQ(scroll->zoomScale(), 5);
}

}  // namespace
}  // namespace lv::test
