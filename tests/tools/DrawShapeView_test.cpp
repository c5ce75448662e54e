// The shape canvas: what each shape commits, the smallest strokes it keeps, how
// the free-hand line follows the finger from one redraw to the next, the arrow's
// visible width, and strokes burnt into the photo through the editor.

#include "tools/draw/DrawShapeView.h"

#include <gtest/gtest.h>

#include "base/InitialSetupHelper.h"
#include "editor/CommonMethodsHelper.h"
#include "editor/EditorFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "tools/DrawFixture.h"
#include "tools/draw/ColorList.h"

namespace lv::test {
namespace {

const Color kRed(1, 0, 0, 1);

bool isBlank(const Image& image) {
  for (int y = 0; y < image.pixelHeight(); ++y)
    for (int x = 0; x < image.pixelWidth(); ++x)
      if (pixelAt(image, x, y).a != 0) return false;
  return true;
}

class DrawShapeViewTest : public WindowTest {
 protected:
  // A 300 x 200 canvas at the window's origin, so canvas points are window points.
  DrawShapeView& canvas(int32_t shape, float width = 3) {
    canvas_ = std::make_shared<DrawShapeView>(Rect(0, 0, 300, 200), shape, kRed, width);
    canvas_->setDelegate(delegate);
    window->addSubview(canvas_);
    window->displayIfNeeded();
    return *canvas_;
  }
  Image shown() { return canvas_->snapshotImage(); }

  std::shared_ptr<DrawShapeView> canvas_;
};

TEST_F(DrawShapeViewTest, EachShapeCommitsItsRecordAndAPictureOfTheCanvas) {
  using S = DrawShapeView;
  struct Case {
    int32_t shape;
    Point inked;  // a point on the committed shape
  };
  // Every shape is dragged from (100, 100) through (70, 130) to (40, 160).
  const Case cases[] = {
      {S::kFreeDraw, {70, 110}},  {S::kArrow, {70, 130}}, {S::kCircle, {70, 100}},
      {S::kRectangle, {40, 130}}, {S::kLine, {70, 130}},  {S::kTriangle, {70, 130}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    delegate->commits.clear();
    DrawShapeView& v = canvas(c.shape);
    EXPECT_TRUE(isBlank(shown())) << "a fresh canvas shows nothing";
    drag({{100, 100}, {70, 130}, {40, 160}});
    ASSERT_EQ(delegate->commits.size(), 1u);
    const Commit& commit = delegate->commits[0];
    EXPECT_EQ(commit.type, c.shape);
    EXPECT_EQ(commit.layer.size(), Size(300, 200));
    EXPECT_EQ(commit.layer.scale(), 2);
    EXPECT_TRUE(inkedAt(commit.layer, c.inked.x, c.inked.y));
    switch (c.shape) {
      case S::kFreeDraw:
        EXPECT_TRUE(imagesNear(commit.texture, commit.layer, 0)) << "the record holds the same picture";
        break;
      case S::kArrow:
      case S::kLine:
        EXPECT_EQ(commit.start, Point(100, 100));
        EXPECT_EQ(commit.end, Point(40, 160));
        break;
      default:
        // The drag's rectangle, for the triangle too, which reaches outside it.
        EXPECT_EQ(commit.frame, Rect(40, 100, 60, 60));
        EXPECT_EQ(v.drawingFrame(), Rect(40, 100, 60, 60));
        break;
    }
    EXPECT_TRUE(v.isFirstLayerGenerated());
    EXPECT_TRUE(v.holdsUnappliedDrawing());
    window->displayIfNeeded();
    EXPECT_TRUE(isBlank(shown())) << "the canvas is cleared for the next stroke";
    canvas_->removeFromSuperview();
  }
}

TEST_F(DrawShapeViewTest, StrokesSmallerThanTwoPointsAcrossAreDroppedAndCleared) {
  using S = DrawShapeView;
  struct Case {
    int32_t shape;
    std::vector<Point> path;
    bool commits;
  };
  const std::vector<Point> flat = {{100, 100}, {150, 100.5}, {200, 101}};
  const Case cases[] = {
      {S::kArrow, flat, true},
      {S::kLine, flat, true},
      {S::kCircle, flat, false},
      {S::kRectangle, flat, false},
      {S::kTriangle, flat, false},
      // A level free-hand line and a loop that closes exactly on its start are
      // kept: their points span far more than 2 points.
      {S::kFreeDraw, flat, true},
      {S::kFreeDraw, {{100, 100}, {200, 100}, {200, 180}, {100, 100}}, true},
      {S::kFreeDraw, {{100, 100}, {200, 100}, {200, 180}, {101, 101}}, true},
      // Tap-sized strokes.
      {S::kFreeDraw, {{100, 100}, {101, 101}, {100.5, 100}}, false},
      {S::kArrow, {{100, 100}, {101, 101}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shape << " through " << c.path.size() << " points");
    delegate->commits.clear();
    DrawShapeView& v = canvas(c.shape);
    drag(c.path);
    EXPECT_EQ(delegate->commits.size(), c.commits ? 1u : 0u);
    EXPECT_TRUE(v.isFirstLayerGenerated()) << "any finished touch counts as a drawing";
    if (c.commits && c.shape == S::kFreeDraw) {
      EXPECT_TRUE(inkedAt(delegate->commits[0].layer, 150, 80)) << "the committed picture holds the line";
    }
    window->displayIfNeeded();
    EXPECT_TRUE(isBlank(shown())) << "committed or dropped, the canvas is clear for the next stroke";
    canvas_->removeFromSuperview();
  }
}

TEST_F(DrawShapeViewTest, TheFreeHandLineRunsAboveTheFingerOrTheStylus) {
  for (auto [kind, offset] : {std::pair{TouchKind::Finger, -20.0}, std::pair{TouchKind::Stylus, -2.0}}) {
    canvas(DrawShapeView::kFreeDraw);
    window->touchDown(1, {50, 100}, kind);
    window->touchMove(1, {250, 100});
    window->displayIfNeeded();
    const Image line = shown();
    EXPECT_TRUE(inkedAt(line, 150, 100 + offset)) << offset;
    EXPECT_FALSE(inkedAt(line, 150, 100 + offset + 4)) << offset;
    window->touchUp(1);
    canvas_->removeFromSuperview();
  }
}

TEST_F(DrawShapeViewTest, MovesBetweenTwoRedrawsMakeOneStraightSegment) {
  // Down at (50, 150), then through (100, 200) to (150, 150): drawn 20 points
  // higher. Redrawn after each move, the line bends at (100, 180); with one
  // redraw for both moves it runs straight along y 130.
  for (bool eachMove : {true, false}) {
    canvas(DrawShapeView::kFreeDraw);
    window->touchDown(1, {50, 150});
    window->touchMove(1, {100, 200});
    if (eachMove) window->displayIfNeeded();
    window->touchMove(1, {150, 150});
    window->displayIfNeeded();
    const Image line = shown();
    EXPECT_EQ(inkedAt(line, 100, 180), eachMove);
    EXPECT_EQ(inkedAt(line, 100, 130), !eachMove);
    window->touchUp(1);
    canvas_->removeFromSuperview();
  }
}

// Moves with no redraw before the finger lifts still shape the stroke taken,
// and a stroke begun before the canvas could redraw after the one before is
// kept, not wiped by that stroke's clearing.
TEST_F(DrawShapeViewTest, TheStrokeTakenHoldsEveryPointEvenWithoutARedraw) {
  canvas(DrawShapeView::kFreeDraw);
  drag({{20, 40}, {120, 40}, {220, 40}});
  // At once, with no redraw between: down, through (100, 200), up at (150, 150).
  window->touchDown(1, {50, 150});
  window->touchMove(1, {100, 200});
  window->touchMove(1, {150, 150});
  window->touchUp(1);
  RunLoop::main().runDue();
  ASSERT_EQ(delegate->commits.size(), 2u);
  const Image second = delegate->commits[1].layer;
  EXPECT_TRUE(inkedAt(second, 100, 180)) << "the unseen middle point is part of the stroke";
  EXPECT_TRUE(inkedAt(second, 140, 140));
  EXPECT_FALSE(inkedAt(second, 120, 20)) << "the first stroke is its own step";
  EXPECT_TRUE(inkedAt(delegate->commits[0].layer, 120, 20));
}

TEST_F(DrawShapeViewTest, TheArrowIsHalfALineWidthFatterThanItsOutline) {
  // Width 10: a shaft 7 wide, a head 22 wide and 26 long, the outline stroked
  // 10 wide over the fill.
  canvas(DrawShapeView::kArrow, 10);
  drag({{20, 100}, {120, 100}, {220, 100}});
  ASSERT_EQ(delegate->commits.size(), 1u);
  const Image arrow = delegate->commits[0].layer;
  EXPECT_TRUE(inkedAt(arrow, 120, 100 - 8) && inkedAt(arrow, 120, 100 + 8)) << "shaft: 3.5 + 5 on each side";
  EXPECT_FALSE(inkedAt(arrow, 120, 100 - 9.5) || inkedAt(arrow, 120, 100 + 9.5));
  EXPECT_TRUE(inkedAt(arrow, 16, 100)) << "flat tail end, 5 behind the start";
  EXPECT_FALSE(inkedAt(arrow, 13, 100));
  EXPECT_TRUE(inkedAt(arrow, 196, 100 + 14)) << "head: 11 + 5 across its slanted side";
  EXPECT_FALSE(inkedAt(arrow, 196, 100 + 18));
  EXPECT_TRUE(inkedAt(arrow, 230, 100)) << "the mitred tip";
}

// ---- Through the editor ----

class ShapeToolsTest : public EditorTest {
 protected:
  DrawShapeView* canvas() const { return dynamic_cast<DrawShapeView*>(editor()->padForTool("Draw")); }
  // A drag in canvas points, one step each 1/60 s as a finger moves.
  void drawOnCanvas(Point from, Point to) {
    DrawShapeView* c = canvas();
    ASSERT_NE(c, nullptr);
    host_.drag(c->convertPointToView(from, nullptr), c->convertPointToView(to, nullptr), 8);
    host_.wait(0.1);
  }
};

TEST_F(ShapeToolsTest, EachShapeToolOpensTheCanvasOverTheShownPicture) {
  launch();
  open(solidImage(750, 500, Color(1, 1, 1, 1)));
  const char* tools[] = {"Draw", "Arrow", "Circle", "Rectangle", "Line", "Triangle"};
  for (int i = 0; i < 6; ++i) {
    tool(tools[i]);
    DrawShapeView* c = canvas();
    ASSERT_NE(c, nullptr) << tools[i];
    EXPECT_EQ(c->shapeType(), i + 2);
    EXPECT_EQ(c->tag(), 100);
    EXPECT_EQ(c->convertRectToView(c->bounds(), nullptr),
              editor()->imageView()->convertRectToView(editor()->imageView()->bounds(), nullptr));
    EXPECT_EQ(c->shapeBorderColor(), InitialSetupHelper::getColorPadDrawingColor());
    EXPECT_EQ(c->shapeBorderWidth(), 3);
  }
}

TEST_F(ShapeToolsTest, TheHostRedrawsOncePerSixtiethOfASecond) {
  launch();
  open(solidImage(750, 500, Color(1, 1, 1, 1)));
  tool("Draw");
  // From (50, 130) through (150, 200) to (250, 150) on the canvas, drawn 20
  // higher: with a display cycle between the moves the line bends at (150, 180);
  // moves within one cycle make one straight segment, through (150, 120).
  for (bool cycleBetween : {true, false}) {
    DrawShapeView* c = canvas();
    auto at = [c](double x, double y) { return c->convertPointToView({x, y}, nullptr); };
    host_.touchDown(1, at(50, 130));
    host_.wait(HeadlessHost::kStepSeconds);
    host_.touchMove(1, at(150, 200));
    if (cycleBetween) host_.wait(HeadlessHost::kStepSeconds);
    host_.touchMove(1, at(250, 150));
    host_.wait(HeadlessHost::kStepSeconds);
    host_.touchUp(1);
    const Image stroke = editor()->modifiedImage();
    EXPECT_EQ(inkedAt(stroke, 300, 360), cycleBetween);
    EXPECT_EQ(inkedAt(stroke, 300, 240), !cycleBetween);
    press("Undo");
  }
}

TEST_F(ShapeToolsTest, AStrokeBegunAtOnceAfterAnotherIsKeptWhole) {
  launch();
  open(solidImage(750, 500, Color(1, 1, 1, 1)));
  tool("Draw");
  DrawShapeView* c = canvas();
  auto at = [c](double x, double y) { return c->convertPointToView({x, y}, nullptr); };
  // No time passes between the two strokes nor within the second: no display
  // cycle comes between them. Each is drawn 20 points above the finger.
  host_.drag(at(20, 60), at(200, 60), 10);
  host_.touchDown(1, at(20, 160));
  host_.touchMove(1, at(110, 220));
  host_.touchMove(1, at(200, 160));
  host_.touchUp(1);
  host_.wait(0.1);
  const Image both = editor()->modifiedImage();
  EXPECT_TRUE(inkedAt(both, 220, 80)) << "the first stroke";
  EXPECT_TRUE(inkedAt(both, 220, 400)) << "the second stroke, through its unseen middle point";
  press("Undo");
  EXPECT_TRUE(inkedAt(editor()->modifiedImage(), 220, 80));
  EXPECT_FALSE(inkedAt(editor()->modifiedImage(), 220, 400)) << "each stroke is its own step";
}

TEST_F(ShapeToolsTest, TwoStrokesAreTwoStepsThatUndoTakesBack) {
  launch();
  const Image picture = solidImage(750, 500, Color(1, 1, 1, 1));
  open(picture);
  EditorViewController& e = *editor();
  tool("Rectangle");
  drawOnCanvas({20, 20}, {80, 80});
  const Image first = e.modifiedImage();
  drawOnCanvas({200, 100}, {300, 200});
  ASSERT_EQ(CommonMethodsHelper::getTempImageCount(), 3u);
  // The photo is twice the canvas: the rectangle's left side at x 20 lands at 40.
  EXPECT_TRUE(inkedAt(e.modifiedImage(), 40, 100));
  EXPECT_TRUE(inkedAt(e.modifiedImage(), 400, 300));
  EXPECT_TRUE(isBlank(canvas()->snapshotImage())) << "the strokes are in the photo, not on the canvas";
  press("Undo");
  EXPECT_TRUE(e.modifiedImage().isSame(first));
  press("Undo");
  EXPECT_TRUE(imagesNear(e.getTargetImage(), picture, 0));
  EXPECT_TRUE(canvas()->holdsUnappliedDrawing()) << "only \"Apply\" or another tool ends the drawing";
}

TEST_F(ShapeToolsTest, AStrokeOverAPictureThreeTimesLargerIsThreeTimesThicker) {
  launch();
  // 1125 x 750 is shown at 375 x 250 on the phone.
  open(solidImage(1125, 750, Color(1, 1, 1, 1)));
  tool("Line");
  ASSERT_EQ(canvas()->bounds().size, Size(375, 250));
  drawOnCanvas({50, 100}, {300, 100});
  const Image result = editor()->modifiedImage();
  ASSERT_EQ(result.size(), Size(1125, 750));
  // Width 3 on the canvas: 9 pixels in the photo, rows 295.5 to 304.5.
  for (int y = 296; y <= 304; ++y) EXPECT_TRUE(inkedAt(result, 525, y)) << y;
  EXPECT_FALSE(inkedAt(result, 525, 293));
  EXPECT_FALSE(inkedAt(result, 525, 307));
}

TEST_F(ShapeToolsTest, AColorPickedWhileTheCanvasIsOpenColorsTheNextStrokeOnly) {
  launch();
  open(solidImage(750, 500, Color(1, 1, 1, 1)));
  EditorViewController& e = *editor();
  tool("Line");
  drawOnCanvas({20, 50}, {350, 50});
  tool("Color");
  host_.wait(0.5);
  press("Color 1");
  press("Width 13");
  // A touch on the canvas slides the panel away and draws.
  drawOnCanvas({20, 150}, {350, 150});
  const Image result = e.modifiedImage();
  EXPECT_TRUE(pixelNear(shownPixelAt(result, 200, 100), {181, 56, 71, 255}, 2)) << "the first stroke keeps colour 3";
  EXPECT_TRUE(pixelNear(shownPixelAt(result, 200, 300), {0, 0, 0, 255}, 2));
  EXPECT_TRUE(inkedAt(result, 200, 300 + 12)) << "13 points wide, 26 pixels in the photo";
  auto* colorButton = dynamic_cast<Button*>(e.tabbarScrollView()->viewWithTag(1));
  ASSERT_NE(colorButton, nullptr);
  EXPECT_EQ(colorButton->tintColor(), ColorList::colors()[0]);
  EXPECT_EQ(InitialSetupHelper::getColorPadDrawingColor(), ColorList::colors()[0]);
  EXPECT_EQ(InitialSetupHelper::getColorPadDrawingWidth(), 13);
  EXPECT_FALSE(e.toolPadForTool("Color")->isColorPadVisible());
}

}  // namespace
}  // namespace lv::test
