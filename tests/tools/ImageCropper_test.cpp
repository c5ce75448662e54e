// The crop tool: fitting the picture, the first rectangle and its eight pieces,
// one-finger moves of the rectangle and of each handle, two-finger scaling and
// reshaping, the constraint step, and the cut-out "Apply" takes.
//
// Most tests lay the cropper at the window's origin, so a screen point is a
// point of the shown picture.

#include "tools/image/ImageCropper.h"

#include <gtest/gtest.h>

#include "editor/EditorFixture.h"
#include "support/FreshApp.h"
#include "support/PixelAssert.h"
#include "ui/UiFixture.h"

namespace lv::test {
namespace {

// Every pixel of `cut` is the picture's own pixel at `origin` (whole pixels)
// plus its position: the cut-out keeps the picture's pixels.
void expectShowsPictureFrom(const Image& cut, const Image& picture, Point origin) {
  ASSERT_EQ(cut.scale(), picture.scale());
  for (int y = 0; y < cut.pixelHeight(); y += 7)
    for (int x = 0; x < cut.pixelWidth(); x += 11) {
      const int sx = static_cast<int>(origin.x) + x, sy = static_cast<int>(origin.y) + y;
      ASSERT_EQ(pixelAt(cut, x, y), pixelAt(picture, sx, sy)) << x << "," << y;
    }
}

class ImageCropperTest : public UiTest {
 protected:
  // A picture shown unscaled at the window's origin.
  ImageCropper& open(const Image& picture, Size maxSize = {400, 400}) {
    cropper = ImageCropper::create(picture, maxSize, 0, Rect({}, maxSize));
    window->addSubview(cropper);
    return *cropper;
  }
  Rect crop() const { return cropper->cropView()->frame(); }
  // One finger from `from` through `to` (each step a move event).
  void drag(Point from, std::initializer_list<Point> to) {
    window->touchDown(1, from);
    for (Point p : to) {
      wait(0.02);
      window->touchMove(1, p);
    }
    window->touchUp(1);
  }
  // Two fingers on a horizontal line through `c`, going down together and
  // moving through the given distances.
  void pinch(Point c, double from, std::initializer_list<double> steps) {
    auto at = [c](double d, TouchPhase phase) {
      return std::vector<Window::TouchChange>{{1, phase, {c.x - d / 2, c.y}}, {2, phase, {c.x + d / 2, c.y}}};
    };
    window->sendTouches(at(from, TouchPhase::Began));
    for (double d : steps) {
      wait(0.02);
      window->sendTouches(at(d, TouchPhase::Moved));
    }
    window->sendTouches(at(0, TouchPhase::Ended));
  }
  static bool insideAndLargeEnough(const Rect& r, Size shown) {
    return r.x() >= 0 && r.y() >= 0 && r.maxX() <= shown.width && r.maxY() <= shown.height &&
           r.width() >= std::min(20.0, shown.width) && r.height() >= std::min(20.0, shown.height);
  }

  std::shared_ptr<ImageCropper> cropper;
};

TEST_F(ImageCropperTest, ThePictureIsFittedWithoutBeingEnlarged) {
  struct Case {
    Size picture, maxSize;
    double scale;
    Rect frame;
  };
  const Case cases[] = {
      {{400, 300}, {400, 300}, 1, {0, 0, 400, 300}},
      {{200, 100}, {400, 300}, 1, {0, 0, 200, 100}},
      // The height's scale 0.4 would show it 800 wide: the width's 0.2 is taken.
      {{2000, 1000}, {400, 400}, 0.2, {0, 0, 400, 200}},
      {{1000, 2000}, {400, 400}, 0.2, {0, 0, 200, 400}},
  };
  for (const Case& c : cases) {
    auto img = solidImage(static_cast<int>(c.picture.width), static_cast<int>(c.picture.height), Color(1, 0, 0, 1));
    auto made = ImageCropper::create(img, c.maxSize, 0, Rect({}, c.maxSize));
    EXPECT_DOUBLE_EQ(made->imageScale(), c.scale) << c.picture;
    EXPECT_EQ(made->frame(), c.frame) << c.picture;
    EXPECT_EQ(made->imageView()->frame(), Rect({}, c.frame.size)) << c.picture;
  }
}

TEST_F(ImageCropperTest, ItStartsAtThreeQuartersCentredWithTheDarkPiecesAround) {
  open(gradientImage(400, 300), {400, 300});
  EXPECT_EQ(crop(), Rect(50, 37.5, 300, 225));
  struct Piece {
    View* view;
    Rect frame;
    double alpha;
  };
  const Piece pieces[] = {
      {cropper->topView(), {50, -1, 301, 37.5}, 0.5},
      {cropper->bottomView(), {50, 262.5, 300, 37.5}, 0.5},
      {cropper->leftView(), {-1, 37.5, 51, 225}, 0.5},
      {cropper->rightView(), {350, 37.5, 50, 225}, 0.5},
      {cropper->topLeftView(), {-1, -1, 51, 38.5}, 0.75},
      {cropper->topRightView(), {350, -1, 50, 38.5}, 0.75},
      {cropper->bottomLeftView(), {-1, 262.5, 51, 37.5}, 0.75},
      {cropper->bottomRightView(), {350, 262.5, 50, 37.5}, 0.75},
  };
  for (const Piece& p : pieces) {
    EXPECT_EQ(p.view->frame(), p.frame);
    EXPECT_EQ(p.view->alpha(), p.alpha);
  }
  EXPECT_EQ(cropper->crop(), Rect(50, 37.5, 300, 225));
}

TEST_F(ImageCropperTest, TheCutOutIsTheCropInThePicturesOwnPixels) {
  // Shown at a quarter: the crop in picture points is the shown crop times 4.
  const Image picture = gradientImage(480, 320);
  open(picture, {120, 80});
  ASSERT_EQ(cropper->imageScale(), 0.25);
  drag({60, 40}, {{62.5, 42.5}});  // the rectangle moves by (2.5, 2.5) shown points
  ASSERT_EQ(crop(), Rect(17.5, 12.5, 90, 60));
  EXPECT_EQ(cropper->crop(), Rect(70, 50, 360, 240));
  const Image cut = cropper->getCroppedImage();
  EXPECT_EQ(cut.size(), Size(360, 240));
  EXPECT_EQ(cut.scale(), 1);
  expectShowsPictureFrom(cut, picture, {70, 50});

  // A picture of scale 2 is cut in its own pixels and keeps its scale; edges
  // between pixels go to the nearest one.
  const Image sharp(gradientImage(960, 640).bitmap(), 2.0);
  open(sharp, {120, 80});
  drag({60, 40}, {{62.5, 42.5}});
  const Image sharpCut = cropper->getCroppedImage();
  EXPECT_EQ(sharpCut.pixelWidth(), 720);
  EXPECT_EQ(sharpCut.pixelHeight(), 480);
  EXPECT_EQ(sharpCut.size(), Size(360, 240));
  expectShowsPictureFrom(sharpCut, sharp, {140, 100});
}

// ---- One finger ----

TEST_F(ImageCropperTest, HandlesNeverMakeTheRectangleTooSmallOrLeaveThePicture) {
  const Size shown(400, 300);
  // Each handle, taken on its piece and dragged past the opposite side and far out.
  struct Case {
    const char* handle;
    Point grab;
  };
  const Case cases[] = {
      {"top", {200, 10}},     {"bottom", {200, 290}},   {"left", {10, 150}},        {"right", {390, 150}},
      {"top left", {10, 10}}, {"top right", {390, 10}}, {"bottom left", {10, 290}}, {"bottom right", {390, 290}},
  };
  const Point targets[] = {{200, 150}, {-30, -30}, {430, 330}, {420, -20}, {-40, 320}, {1000, 1000}, {0, 0}};
  for (const Case& c : cases) {
    for (Point target : targets) {
      open(gradientImage(400, 300), shown);
      drag(c.grab, {target});
      EXPECT_TRUE(insideAndLargeEnough(crop(), shown)) << c.handle << " to " << target << ": " << crop();
      cropper->removeFromSuperview();
    }
  }
}

TEST_F(ImageCropperTest, TheLeftHandleDraggedPastTheRightSideLeavesTheSmallestRectangle) {
  open(gradientImage(400, 300), {400, 300});
  drag({20, 150}, {{200, 150}, {380, 150}, {399, 150}});
  // The width goes negative and becomes 20 with the origin kept, then is pushed back inside.
  EXPECT_EQ(crop(), Rect(380, 37.5, 20, 225));
}

TEST_F(ImageCropperTest, AHandleFollowsAFingerNearThePictureAndIgnoresOneFarAway) {
  open(gradientImage(400, 300), {400, 300});
  window->touchDown(1, {370, 150});
  EXPECT_EQ(crop(), Rect(50, 37.5, 320, 225)) << "on the piece, the edge jumps to the finger";
  window->touchMove(1, {420, 150});
  EXPECT_EQ(crop(), Rect(50, 37.5, 350, 225)) << "just outside: limited to the picture";
  window->touchMove(1, {460, 150});
  window->touchMove(1, {470, 150});
  EXPECT_EQ(crop(), Rect(50, 37.5, 350, 225)) << "far outside: ignored";
  window->touchMove(1, {300, 150});
  EXPECT_EQ(crop(), Rect(50, 37.5, 250, 225));
  window->touchUp(1);

  // The top-left corner dragged past the picture's corner stops there, and the
  // opposite corner stays where it was.
  drag({40, 30}, {{-30, -20}});
  EXPECT_EQ(crop(), Rect(0, 0, 300, 262.5));
}

TEST_F(ImageCropperTest, ATouchInTheInnerBandDoesNothing) {
  open(gradientImage(400, 300), {400, 300});
  // 5 points inside the left edge, away from the corners.
  drag({55, 150}, {{120, 170}, {200, 200}});
  EXPECT_EQ(crop(), Rect(50, 37.5, 300, 225));
  EXPECT_FALSE(cropper->isPanning());
  EXPECT_EQ(cropper->currentDragView(), nullptr);
  // In a corner's grown margin (inside the rectangle) the corner is picked but does not jump.
  window->touchDown(1, {60, 45});
  EXPECT_EQ(cropper->currentDragView(), cropper->topLeftView());
  EXPECT_EQ(crop(), Rect(50, 37.5, 300, 225));
  window->touchUp(1);
}

TEST_F(ImageCropperTest, MovingTheRectanglePastTheEdgeStopsItThere) {
  open(gradientImage(400, 300), {400, 300});
  drag({200, 150}, {{100, 120}, {-300, 100}});
  EXPECT_EQ(crop(), Rect(0, 0, 300, 225));
  drag({150, 100}, {{600, 700}});
  EXPECT_EQ(crop(), Rect(100, 75, 300, 225));
}

TEST_F(ImageCropperTest, APictureShownSmallerThanTheSmallestSideIsCroppedAcrossIt) {
  open(gradientImage(10, 300), {400, 400});
  EXPECT_EQ(crop(), Rect(0, 37.5, 10, 225));
  drag({5, 280}, {{5, 0}});
  EXPECT_EQ(crop(), Rect(0, 37.5, 10, 20));
  EXPECT_EQ(cropper->getCroppedImage().size(), Size(10, 20));
}

// ---- Two fingers ----

TEST_F(ImageCropperTest, TwoFingersInsideScaleAboutTheCentreWithinLimits) {
  open(gradientImage(400, 300), {400, 300});
  // 100 apart, then 80: four fifths.
  pinch({200, 150}, 100, {100, 80});
  EXPECT_EQ(crop(), Rect(80, 60, 240, 180));
  // A step below 50 points does nothing, and the next step compares with it:
  // 10 → 12 grows the rectangle by a fifth.
  pinch({200, 150}, 100, {100, 10, 12});
  EXPECT_EQ(crop(), Rect(56, 42, 288, 216));
  // Larger than the picture view: nothing.
  pinch({200, 150}, 100, {100, 200});
  EXPECT_EQ(crop(), Rect(56, 42, 288, 216));
}

TEST_F(ImageCropperTest, TwoFingersLandingTogetherScaleAfterAnEarlierHandleDrag) {
  open(gradientImage(400, 300), {400, 300});
  drag({20, 150}, {{30, 150}});  // the left handle
  ASSERT_EQ(crop(), Rect(30, 37.5, 320, 225));
  pinch({190, 150}, 100, {100, 50});
  EXPECT_EQ(crop(), Rect(110, 93.75, 160, 112.5));
  // Two fingers landing together outside the rectangle change nothing.
  pinch({200, 20}, 300, {300, 100});
  EXPECT_EQ(crop(), Rect(110, 93.75, 160, 112.5));
}

TEST_F(ImageCropperTest, TheFingerLeftAfterAPinchMovesTheRectangleWithoutAJump) {
  open(gradientImage(400, 300), {400, 300});
  window->sendTouches({{1, TouchPhase::Began, {180, 150}}, {2, TouchPhase::Began, {220, 150}}});
  window->sendTouches({{1, TouchPhase::Moved, {180, 150}}, {2, TouchPhase::Moved, {220, 150}}});
  window->touchUp(2);
  window->touchMove(1, {190, 160});
  EXPECT_EQ(crop(), Rect(60, 47.5, 300, 225));
  window->touchUp(1);
}

TEST_F(ImageCropperTest, ASecondFingerOnAHandleReshapesTheRectangle) {
  open(gradientImage(400, 300), {400, 300});
  // First finger on the top-left piece: the corner jumps to it; the second
  // finger makes the rectangle the one the two span.
  window->touchDown(1, {20, 20});
  window->touchDown(2, {300, 250});
  window->sendTouches({{1, TouchPhase::Moved, {40, 30}}, {2, TouchPhase::Moved, {310, 260}}});
  EXPECT_EQ(crop(), Rect(40, 30, 270, 230));
  window->sendTouches({{1, TouchPhase::Ended, {}}, {2, TouchPhase::Ended, {}}});

  // By an edge, fingers close together change nothing while the side is not small.
  window->touchDown(1, {200, 10});
  const Rect before = crop();
  window->touchDown(2, {200, 30});
  window->sendTouches({{1, TouchPhase::Moved, {200, 12}}, {2, TouchPhase::Moved, {200, 32}}});
  EXPECT_EQ(crop(), before);
  window->sendTouches({{1, TouchPhase::Moved, {200, 10}}, {2, TouchPhase::Moved, {200, 250}}});
  EXPECT_EQ(crop(), Rect(before.x(), 10, before.width(), 240));
}

// ---- In the editor ----

class CropInEditorTest : public EditorTest {
 protected:
  ImageCropper* cropper() const { return dynamic_cast<ImageCropper*>(editor()->padForTool("Crop")); }
};

TEST_F(CropInEditorTest, ApplyGivesTheRectangleInThePicturesPixels) {
  // The iPad's picture area shows a 400 x 300 picture unscaled.
  test::freshApp("ipad");
  launch();
  const Image picture = gradientImage(400, 300);
  open(picture);
  tool("Crop");
  ASSERT_NE(cropper(), nullptr);
  EXPECT_EQ(cropper()->tag(), 101);
  EXPECT_EQ(cropper()->superview(), editor()->imageView());
  EXPECT_EQ(cropper()->cropView()->frame(), Rect(50, 37.5, 300, 225));
  press("Apply");
  const Image result = editor()->resultImage();
  // (50, 37.5, 300, 225): the half pixel edges go to the nearest whole pixels.
  ASSERT_EQ(result.pixelWidth(), 300);
  ASSERT_EQ(result.pixelHeight(), 225);
  EXPECT_EQ(result.scale(), 1);
  expectShowsPictureFrom(result, picture, {50, 38});
}

TEST_F(CropInEditorTest, WhenTheIPadTurnsOneCropViewIsRebuiltOnTheNewGeometry) {
  test::freshApp("ipad");
  launch();
  open(gradientImage(1200, 1600));
  tool("Crop");
  const Size before = editor()->imageView()->frame().size;
  host_.rotate(true);
  host_.wait(0.5);
  const Size after = editor()->imageView()->frame().size;
  ASSERT_NE(after, before);
  int croppers = 0;
  for (const auto& sub : editor()->imageView()->subviews()) croppers += dynamic_cast<ImageCropper*>(sub.get()) ? 1 : 0;
  EXPECT_EQ(croppers, 1);
  ASSERT_NE(cropper(), nullptr);
  EXPECT_EQ(cropper()->superview(), editor()->imageView());
  const Size shown = cropper()->frame().size;
  EXPECT_NEAR(shown.width, after.width, 1);
  EXPECT_NEAR(shown.height, after.height, 1);
  const Rect c = cropper()->cropView()->frame();
  EXPECT_NEAR(c.x(), shown.width / 8, 1e-9);
  EXPECT_NEAR(c.height(), shown.height * 0.75, 1e-9);
}

TEST_F(CropInEditorTest, WhenThePhoneTurnsTheCropKeepsCoveringTheSamePart) {
  launch();
  open(gradientImage(400, 300));
  tool("Crop");
  const Rect before = cropper()->crop();
  EXPECT_NEAR(before.x(), 50, 1e-9);
  EXPECT_NEAR(before.width(), 300, 1e-9);
  host_.rotate(true);
  host_.wait(0.5);
  // Landscape shows the picture 300 x 225: the rectangle shrinks with it.
  const Size shown = editor()->imageView()->frame().size;
  ASSERT_EQ(shown, Size(300, 225));
  EXPECT_EQ(cropper()->frame(), Rect({}, shown));
  EXPECT_DOUBLE_EQ(cropper()->imageScale(), 0.75);
  const Rect c = cropper()->cropView()->frame();
  EXPECT_NEAR(c.x(), 37.5, 0.01);
  EXPECT_NEAR(c.maxY(), 196.875, 0.01);
  EXPECT_EQ(cropper()->bottomRightView()->frame().origin, c.origin + Point(c.width(), c.height()));
  const Rect after = cropper()->crop();
  EXPECT_NEAR(after.x(), before.x(), 0.05);
  EXPECT_NEAR(after.y(), before.y(), 0.05);
  EXPECT_NEAR(after.width(), before.width(), 0.05);
  EXPECT_NEAR(after.height(), before.height(), 0.05);
  // And back: nothing drifts.
  host_.rotate(false);
  host_.wait(0.5);
  const Rect back = cropper()->crop();
  EXPECT_NEAR(back.x(), before.x(), 0.05);
  EXPECT_NEAR(back.maxY(), before.maxY(), 0.05);
}

}  // namespace
}  // namespace lv::test
