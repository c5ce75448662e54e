/*
 * Checks how views render into window snapshots: rounded, bordered and clipped backgrounds, group
 * alpha, transforms, hiding, cached drawn content, single-view snapshots and image view content
 * modes. Each test builds a small view tree on the fixture's window, renders it with render at
 * scale 1, and samples single pixels with pixelAt. It then compares each pixel to an expected
 * colour with pixelNear, so the coordinates in every check are window points.
 */
#include <numbers>

#include "UiFixture.h"
#include "platform/ui/ImageView.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

using test::pixelAt;
using test::pixelNear;
using test::Rgba;
using test::UiTest;

const Color kRed(1, 0, 0);
const Color kGreen(0, 1, 0);
const Color kBlue(0, 0, 1);
const Rgba red{255, 0, 0, 255};
const Rgba green{0, 255, 0, 255};
const Rgba blue{0, 0, 255, 255};
const Rgba clear{0, 0, 0, 0};
// Slack given to pixelNear in every check except the hidden-view test, which demands exact values
// with 0.
constexpr int kTolerance = 2;

// Renders the window at scale 1 so that pixels are window points.
Image render(Window& w) { return w.snapshot(1); }

// The view spans 10..50 on both axes, and its green subview covers all of it. So (10,10) lies
// outside the radius-10 corner and stays clear, and (30,30) shows the subview over the red.
// (11,30) and (48,30) fall inside the 4-point border on the left and right, so blue there proves
// the border is drawn above subviews.
TEST_F(UiTest, BackgroundCornerRadiusAndBorderOnTopOfSubviews) {
  auto v = View::create(Rect(10, 10, 40, 40));
  v->setBackgroundColor(kRed);
  v->setCornerRadius(10);
  v->setBorderWidth(4);
  v->setBorderColor(kBlue);
  v->setClipsToBounds(true);
  auto cover = View::create(Rect(0, 0, 40, 40));
  cover->setBackgroundColor(kGreen);
  v->addSubview(cover);
  window->addSubview(v);

  Image img = render(*window);
  EXPECT_TRUE(pixelNear(pixelAt(img, 10, 10), clear, kTolerance)) << "rounded corner is transparent";
  EXPECT_TRUE(pixelNear(pixelAt(img, 30, 30), green, kTolerance)) << "subview over the background";
  EXPECT_TRUE(pixelNear(pixelAt(img, 11, 30), blue, kTolerance)) << "border over the subview";
  EXPECT_TRUE(pixelNear(pixelAt(img, 48, 30), blue, kTolerance));
  EXPECT_TRUE(pixelNear(pixelAt(img, 5, 5), clear, kTolerance));
}

// A radius of 20 on a 40×40 view makes a circle. Unclipped, the child at the top-left still paints
// (1,1), while (39,1) lies outside the circle and stays clear. Once clipping is on, the same pixel
// (1,1) is cut away.
TEST_F(UiTest, BackgroundFollowsTheCornerRadiusEvenWithoutClipping) {
  auto v = View::create(Rect(0, 0, 40, 40));
  v->setBackgroundColor(kRed);
  v->setCornerRadius(20);
  auto child = View::create(Rect(0, 0, 10, 10));  // in the corner, not clipped
  child->setBackgroundColor(kGreen);
  v->addSubview(child);
  window->addSubview(v);
  Image img = render(*window);
  EXPECT_TRUE(pixelNear(pixelAt(img, 1, 1), green, kTolerance));
  EXPECT_TRUE(pixelNear(pixelAt(img, 39, 1), clear, kTolerance));
  EXPECT_TRUE(pixelNear(pixelAt(img, 20, 20), red, kTolerance));

  v->setClipsToBounds(true);
  img = render(*window);
  EXPECT_TRUE(pixelNear(pixelAt(img, 1, 1), clear, kTolerance));
}

// The subviews overlap at x 10..20. If each were faded on its own, red would show through the blue
// at (15,5). The expected pure blue at alpha 128 means the group is composited first and then
// faded once.
TEST_F(UiTest, AlphaAppliesToTheGroupNotToEachSubview) {
  auto group = View::create(Rect(0, 0, 30, 10));
  group->setAlpha(0.5);
  auto left = View::create(Rect(0, 0, 20, 10));
  left->setBackgroundColor(kRed);
  auto right = View::create(Rect(10, 0, 20, 10));
  right->setBackgroundColor(kBlue);
  group->addSubview(left);
  group->addSubview(right);
  window->addSubview(group);
  Image img = render(*window);
  // Where the two overlap only the front one shows, at half strength.
  EXPECT_TRUE(pixelNear(pixelAt(img, 15, 5), {0, 0, 255, 128}, kTolerance));
  EXPECT_TRUE(pixelNear(pixelAt(img, 5, 5), {255, 0, 0, 128}, kTolerance));
}

// The bar's centre is (50,50). A quarter turn about it makes a horizontal bar over x 10..90, y
// 40..60, so (15,50) is red and (50,15), which was inside the upright bar, is clear.
TEST_F(UiTest, SubviewsRenderWithTheirTransformAboutTheCentre) {
  auto parent = View::create(Rect(0, 0, 100, 100));
  auto bar = View::create(Rect(40, 10, 20, 80));  // upright bar
  bar->setBackgroundColor(kRed);
  bar->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
  parent->addSubview(bar);
  window->addSubview(parent);
  Image img = render(*window);
  EXPECT_TRUE(pixelNear(pixelAt(img, 15, 50), red, kTolerance));
  EXPECT_TRUE(pixelNear(pixelAt(img, 50, 15), clear, kTolerance));

  // Halving about the centre leaves a 10×40 bar over x 45..55, y 30..70. (50,31) is just inside
  // its new top edge, and (50,15) is now outside it.
  bar->setTransform(AffineTransform::makeScale(0.5, 0.5));
  img = render(*window);
  EXPECT_TRUE(pixelNear(pixelAt(img, 50, 50), red, kTolerance));
  EXPECT_TRUE(pixelNear(pixelAt(img, 50, 15), clear, kTolerance));
  EXPECT_TRUE(pixelNear(pixelAt(img, 50, 31), red, kTolerance));
}

TEST_F(UiTest, HiddenAndInvisibleViewsRenderNothing) {
  auto a = View::create(Rect(0, 0, 10, 10));
  a->setBackgroundColor(kRed);
  auto b = View::create(Rect(20, 0, 10, 10));
  b->setBackgroundColor(kRed);
  window->addSubview(a);
  window->addSubview(b);
  a->setHidden(true);
  b->setAlpha(0);
  Image img = render(*window);
  EXPECT_TRUE(pixelNear(pixelAt(img, 5, 5), clear, 0));
  EXPECT_TRUE(pixelNear(pixelAt(img, 25, 5), clear, 0));
}

// Paints a green square and counts how often it is asked to.
class CountingView : public View {
 public:
  using View::View;
  // Incremented on each call to draw, so the test can tell a fresh draw from reuse of kept
  // content.
  int draws = 0;

 protected:
  // The square is in the view's own coordinates, so with the frame at (10,10) it covers window
  // pixels 10..15.
  void draw(GraphicsContext& gc, const Rect&) override {
    ++draws;
    gc.setFillColor(kGreen);
    gc.fillRect(Rect(0, 0, 5, 5));
  }
};

TEST_F(UiTest, DrawnContentIsKeptUntilItIsAskedForAgain) {
  auto v = std::make_shared<CountingView>(Rect(10, 10, 20, 20));
  v->setBackgroundColor(kRed);
  window->addSubview(v);
  Image img = render(*window);
  // A second render with nothing changed must reuse the drawn content, which leaves the count at
  // 1.
  render(*window);
  EXPECT_EQ(v->draws, 1);
  EXPECT_TRUE(pixelNear(pixelAt(img, 12, 12), green, kTolerance)) << "content over the background";
  EXPECT_TRUE(pixelNear(pixelAt(img, 20, 20), red, kTolerance));
  v->setNeedsDisplay();
  v->setNeedsDisplay();  // requests merge into one redraw
  render(*window);
  EXPECT_EQ(v->draws, 2);
}

TEST_F(UiTest, RenderInContextIsTheViewAtItsOwnOriginAtAnyScale) {
  auto v = View::create(Rect(100, 100, 10, 10));
  v->setBackgroundColor(kBlue);
  v->setTransform(AffineTransform::makeRotation(0.3));  // not part of the view's own picture
  // A 10-point view at scale 2 gives 20 pixels. Blue at both (0,0) and (19,19) shows that neither
  // the frame origin nor the rotation moves the picture.
  Image shot = v->snapshotImage(2);
  EXPECT_EQ(shot.pixelWidth(), 20);
  EXPECT_EQ(shot.scale(), 2);
  EXPECT_TRUE(pixelNear(pixelAt(shot, 0, 0), blue, kTolerance));
  EXPECT_TRUE(pixelNear(pixelAt(shot, 19, 19), blue, kTolerance));
}

TEST_F(UiTest, ImageViewLaysOutItsPictureByContentMode) {
  const Image picture = test::solidImage(20, 10, kRed);
  auto iv = ImageView::create(picture);
  // A new image view takes its frame size from the picture, here 20×10.
  EXPECT_EQ(iv->frame(), Rect(0, 0, 20, 10));
  EXPECT_FALSE(iv->isUserInteractionEnabled());
  EXPECT_EQ(iv->backgroundColor(), Color::clear());

  iv->setFrame(Rect(0, 0, 40, 40));
  window->addSubview(iv);
  struct Case {
    ContentMode mode;
    Point inside, outside;
  };
  // The picture is 20×10 in a 40×40 view. AspectFit scales it by 2 to 40×20 at y 10..30. Center
  // puts it at (10,15)-(30,25), BottomRight at (20,30)-(40,40), and Top at (10,0)-(30,10). Each
  // case samples one pixel inside that area and one outside it.
  const Case cases[] = {
      {ContentMode::ScaleToFill, {2, 2}, {41, 41}}, {ContentMode::ScaleAspectFit, {2, 20}, {20, 5}},
      {ContentMode::Center, {20, 20}, {5, 20}},     {ContentMode::BottomRight, {38, 38}, {15, 38}},
      {ContentMode::Top, {20, 2}, {20, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    iv->setContentMode(c.mode);
    Image img = render(*window);
    EXPECT_TRUE(pixelNear(pixelAt(img, int(c.inside.x), int(c.inside.y)), red, kTolerance));
    EXPECT_TRUE(pixelNear(pixelAt(img, int(c.outside.x), int(c.outside.y)), clear, kTolerance));
  }
  // AspectFill scales by the larger ratio, 4, to 80×40, and centres it horizontally at (40-80)/2 =
  // -20.
  EXPECT_EQ(ImageView::imageRectForContentMode(ContentMode::ScaleAspectFill, {20, 10}, {40, 40}), Rect(-20, 0, 80, 40));
}

}  // namespace
}  // namespace lv
