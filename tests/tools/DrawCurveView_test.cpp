// The curve canvas: ends from the first drag, a middle point the curve passes
// through from every later touch, a result after every touch sequence, points at
// the origin that count as not set, "Undo", colour changes and the iPad turning.

#include "tools/draw/DrawCurveView.h"

#include <gtest/gtest.h>

#include "editor/CommonMethodsHelper.h"
#include "editor/EditorFixture.h"
#include "tools/DrawFixture.h"

namespace lv::test {
namespace {

const Color kRed(1, 0, 0, 1);
const Color kBlue(0, 0, 1, 1);

class DrawCurveViewTest : public WindowTest {
 protected:
  // A 300 x 200 canvas at the window's origin over a white 300 x 200 picture,
  // so canvas points are window points and picture pixels.
  DrawCurveView& canvas() {
    canvas_ = std::make_shared<DrawCurveView>(Rect(0, 0, 300, 200), solidImage(300, 200, Color(1, 1, 1, 1)), kRed, 3);
    canvas_->setDelegate(delegate);
    window->addSubview(canvas_);
    window->displayIfNeeded();
    return *canvas_;
  }
  void tap(Point p) { drag({p}); }

  std::shared_ptr<DrawCurveView> canvas_;
};

TEST_F(DrawCurveViewTest, TheSecondDragBendsTheCurveThroughItsEnd) {
  DrawCurveView& c = canvas();
  drag({{10, 50}, {60, 50}, {110, 50}});
  drag({{60, 30}, {60, 20}, {60, 10}});
  EXPECT_EQ(c.startPoint(), Point(10, 50));
  EXPECT_EQ(c.endPoint(), Point(110, 50));
  EXPECT_EQ(c.controlPoint(), Point(60, 10));
  ASSERT_EQ(delegate->curves.size(), 2u) << "one result after each touch sequence";
  const Image& straight = delegate->curves[0];
  const Image& bent = delegate->curves[1];
  EXPECT_EQ(bent.size(), Size(300, 200));
  EXPECT_TRUE(inkedAt(straight, 60, 50));
  EXPECT_TRUE(inkedAt(bent, 60, 10)) << "the curve passes through the middle point";
  EXPECT_TRUE(inkedAt(bent, 10, 50) && inkedAt(bent, 109, 50));
  EXPECT_FALSE(inkedAt(bent, 60, 50));
  EXPECT_TRUE(c.holdsUnappliedDrawing());
}

TEST_F(DrawCurveViewTest, ALaterTouchGrabsTheMiddleAtOnceAndATapGivesAResult) {
  DrawCurveView& c = canvas();
  drag({{10, 50}, {110, 50}});
  window->touchDown(1, {60, 90});
  EXPECT_EQ(c.controlPoint(), Point(60, 90)) << "before any movement";
  EXPECT_EQ(delegate->touches, 2);
  window->touchUp(1);
  ASSERT_EQ(delegate->curves.size(), 2u) << "a tap gives a result too";
  // The drawing follows at the next move: the tap's result shows the curve drawn.
  EXPECT_TRUE(inkedAt(delegate->curves.back(), 60, 50));
  EXPECT_FALSE(inkedAt(delegate->curves.back(), 60, 90));
  drag({{60, 90}, {60, 91}});
  EXPECT_TRUE(inkedAt(delegate->curves.back(), 60, 91));
  EXPECT_FALSE(inkedAt(delegate->curves.back(), 60, 50));
}

TEST_F(DrawCurveViewTest, PointsAtTheOriginCountAsNotSet) {
  DrawCurveView& c = canvas();
  // A first touch exactly at (0, 0) starts nothing: the next one starts the curve.
  tap({0, 0});
  EXPECT_EQ(delegate->curves.size(), 1u);
  drag({{10, 50}, {110, 50}});
  EXPECT_EQ(c.startPoint(), Point(10, 50));
  EXPECT_EQ(c.endPoint(), Point(110, 50));
  EXPECT_EQ(c.controlPoint(), Point());
  // A middle point dragged to (0, 0) is no middle point: the curve is straight
  // again, and further moves drag the end.
  window->touchDown(1, {60, 20});
  window->touchMove(1, {0, 0});
  EXPECT_EQ(c.controlPoint(), Point());
  window->touchMove(1, {150, 100});
  window->touchUp(1);
  EXPECT_EQ(c.endPoint(), Point(150, 100));
  EXPECT_EQ(c.controlPoint(), Point());
  EXPECT_TRUE(inkedAt(delegate->curves.back(), 80, 75)) << "the straight line from (10, 50)";
}

TEST_F(DrawCurveViewTest, AColorChangeRepaintsTheWholeCurveAtTheNextRedraw) {
  DrawCurveView& c = canvas();
  drag({{10, 50}, {110, 50}});
  drag({{60, 30}, {60, 10}});
  c.updateTextureDrawingColorBorderWidth(kBlue, 5);
  window->displayIfNeeded();
  EXPECT_TRUE(pixelNear(shownPixelAt(c.snapshotImage(1), 60, 10), {255, 0, 0, 255}, 0)) << "not redrawn yet";
  drag({{60, 10}, {60, 12}});
  const Image& result = delegate->curves.back();
  EXPECT_TRUE(pixelNear(shownPixelAt(result, 60, 12), {0, 0, 255, 255}, 0));
  EXPECT_TRUE(pixelNear(shownPixelAt(result, 12, 50), {0, 0, 255, 255}, 0)) << "the whole curve";
}

TEST_F(DrawCurveViewTest, OnTheIPadATurnKeepsTheCurveOnItsPartOfThePicture) {
  useDevice("ipad");
  DrawCurveView& c = canvas();
  EXPECT_EQ(c.portraitView(), &c);
  EXPECT_EQ(c.landscapeView(), nullptr);
  drag({{10, 50}, {110, 50}});
  drag({{60, 30}, {60, 10}});
  // Upside down, before the canvas has ever been in landscape: the curve stays.
  Device::current().setOrientation(DeviceOrientation::portraitUpsideDown);
  ASSERT_EQ(delegate->rotations.size(), 1u);
  EXPECT_TRUE(delegate->rotations[0].isSame(c.imgOrignal()));
  EXPECT_EQ(c.controlPoint(), Point(60, 10));
  EXPECT_TRUE(inkedAt(c.snapshotImage(), 60, 10));
  Device::current().rotateLeft();
  EXPECT_EQ(c.landscapeView(), &c);
  EXPECT_EQ(c.controlPoint(), Point(60, 10));
  // Back to portrait: the landscape view is the canvas itself, the points stay.
  Device::current().rotateRight();
  EXPECT_EQ(c.startPoint(), Point(10, 50));
  // The editor lays the canvas over the re-fitted picture: the curve follows.
  c.setFrame(Rect(0, 0, 150, 100));
  EXPECT_EQ(c.startPoint(), Point(5, 25));
  EXPECT_EQ(c.controlPoint(), Point(30, 5));
  EXPECT_EQ(c.endPoint(), Point(55, 25));
  c.removeFromSuperview();
  Device::current().rotateLeft();
  EXPECT_EQ(delegate->rotations.size(), 3u) << "a canvas taken off the screen no longer listens";
}

// ---- Through the editor ----

class CurveToolTest : public EditorTest {
 protected:
  DrawCurveView* canvas() const { return dynamic_cast<DrawCurveView*>(editor()->padForTool("Curv")); }
  void drawOnCanvas(Point from, Point to) {
    DrawCurveView* c = canvas();
    ASSERT_NE(c, nullptr);
    host_.drag(c->convertPointToView(from, nullptr), c->convertPointToView(to, nullptr), 8);
    host_.wait(0.1);
  }
};

TEST_F(CurveToolTest, UndoRemovesTheCurveAndLeavingTheToolKeepsIt) {
  launch();
  const Image picture = solidImage(750, 500, Color(1, 1, 1, 1));
  open(picture);
  EditorViewController& e = *editor();
  tool("Curv");
  drawOnCanvas({20, 100}, {300, 100});
  drawOnCanvas({160, 80}, {160, 30});
  EXPECT_EQ(CommonMethodsHelper::getTempImageCount(), 3u);
  EXPECT_TRUE(inkedAt(e.modifiedImage(), 320, 60)) << "the photo is twice the canvas";

  press("Undo");
  EXPECT_FALSE(canvas()->holdsUnappliedDrawing());
  EXPECT_EQ(canvas()->startPoint(), Point());
  EXPECT_FALSE(inkedAt(canvas()->snapshotImage(), 160, 30));
  EXPECT_TRUE(inkedAt(e.getTargetImage(), 320, 200)) << "one step back: the straight curve";

  drawOnCanvas({20, 200}, {300, 200});
  tool("Draw");
  EXPECT_EQ(canvas(), nullptr);
  EXPECT_TRUE(inkedAt(e.getTargetImage(), 320, 400)) << "the curve outlives its canvas";
}

}  // namespace
}  // namespace lv::test
