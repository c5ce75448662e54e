// The picture area zoomed under an open drawing canvas, and the device turned
// with a tool open: what the user draws lands under the finger, and every view
// stays on the screen.

#include <gtest/gtest.h>

#include <string>

#include "editor/EditorFixture.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "support/LayoutCheck.h"
#include "support/PixelAssert.h"
#include "tools/DrawFixture.h"

namespace lv::test {
namespace {

using ZoomAndTurnTest = EditorTest;

// ---- Drawing on a zoomed picture ----

// The 750 x 500 picture shows at 375 x 250 points from y 204.5; its middle is at
// (187.5, 329.5). A pinch there takes it to three times its size; a level drag
// 50 points below the middle then lands in the picture under the finger (the
// free-hand line 20 screen points above it), 3 points thick as seen at zoom 1.
struct ZoomCase {
  const char* tool;
  double lineAboveFinger;  // screen points
};

class StrokeOnZoomedPictureTest : public EditorTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(StrokeOnZoomedPictureTest, LandsUnderTheFinger) {
  const ZoomCase c = GetParam();
  launch();
  open(solidImage(750, 500, Color(1, 1, 1, 1)));
  tool(c.tool);
  host_.pinch({187.5, 329.5}, 40, 120, 12);
  host_.wait(0.2);
  EditorViewController& e = *editor();
  ASSERT_GT(e.mainContainerScrollView()->zoomScale(), 2.5);

  const double fingerY = 380;
  host_.drag({130, fingerY}, {250, fingerY}, 10);
  host_.wait(0.2);
  // Where the line shows on the screen, in the picture's pixels (2 a point).
  const Point onPicture = e.imageView()->convertPointFromView({190, fingerY - c.lineAboveFinger}, nullptr);
  const double px = onPicture.x * 2, py = onPicture.y * 2;
  // Where it would land if the canvas kept the unzoomed place.
  const double unzoomedY = (fingerY - c.lineAboveFinger - 204.5) * 2;
  ASSERT_GT(unzoomedY - py, 40);

  press("Apply");
  const Image result = e.resultImage();
  ASSERT_EQ(result.size(), Size(750, 500));
  EXPECT_TRUE(inkedAt(result, px, py));
  // 3 points wide: 6 pixels in the picture, and no more.
  EXPECT_TRUE(inkedAt(result, px, py - 2));
  EXPECT_TRUE(inkedAt(result, px, py + 2));
  EXPECT_FALSE(inkedAt(result, px, py - 8));
  EXPECT_FALSE(inkedAt(result, px, py + 8));
  EXPECT_FALSE(inkedAt(result, px, unzoomedY));
}

INSTANTIATE_TEST_SUITE_P(Canvases, StrokeOnZoomedPictureTest,
                         ::testing::Values(ZoomCase{"Line", 0}, ZoomCase{"Draw", 20}, ZoomCase{"Curve", 0}),
                         [](const auto& info) { return std::string(info.param.tool); });

TEST_F(ZoomAndTurnTest, OverAZoomedCanvasTwoFingersMoveThePictureAndOneDraws) {
  launch();
  open(solidImage(750, 500, Color(1, 1, 1, 1)));
  tool("Line");
  EditorViewController& e = *editor();
  host_.pinch({187.5, 329.5}, 40, 160, 12);
  host_.wait(0.2);
  ScrollView& area = *e.mainContainerScrollView();
  ASSERT_GT(area.zoomScale(), 3);
  // A pinch on the canvas zooms back out and leaves no stroke behind.
  host_.pinch({187.5, 329.5}, 160, 40, 12);
  host_.wait(0.2);
  EXPECT_LT(area.zoomScale(), 1.5);
  EXPECT_FALSE(e.modifiedImage()) << "no stroke from the fingers of a pinch";
  // The canvas follows the picture back.
  View* canvas = e.padForTool("Draw");
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->convertRectToView(canvas->bounds(), nullptr),
            e.imageView()->convertRectToView(e.imageView()->bounds(), nullptr));
}

// ---- Turning the phone with a tool open ----

class TurnWithToolOpenTest : public EditorTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TurnWithToolOpenTest, KeepsEveryViewOnTheScreen) {
  launch();
  open(gradientImage(600, 900));
  tool(GetParam());
  host_.wait(0.5);
  ASSERT_EQ(offScreenViews(*host_.window()), "") << "before turning";
  host_.rotate(true);
  host_.wait(0.5);
  EXPECT_EQ(offScreenViews(*host_.window()), "") << "landscape";
  host_.rotate(false);
  host_.wait(0.5);
  EXPECT_EQ(offScreenViews(*host_.window()), "") << "back to portrait";
}

INSTANTIATE_TEST_SUITE_P(Tools, TurnWithToolOpenTest,
                         ::testing::Values("Text", "Number", "Rotate", "Blur", "Crop", "Focus", "Line", "Curve"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace lv::test
