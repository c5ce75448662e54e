// The focus tool: the glass that appears at the next turn of the main loop in
// the middle of the picture, what it shows, dragging it with its edge margin and
// grip offset, pinching it within its size limits, the enlarged copy it draws
// from, the iPad's re-fit and what "Apply" takes.

#include "tools/image/LVMagnifyingView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "editor/CommonMethodsHelper.h"
#include "editor/EditorFixture.h"
#include "platform/graphics/ImageContext.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/VirtualRunLoop.h"
#include "platform/ui/ImageView.h"
#include "support/FreshApp.h"
#include "support/PixelAssert.h"
#include "tools/image/LVMagnifyingGlass.h"

namespace lv::test {
namespace {

// A photo-like picture: smooth shading with fine detail (about ten pixels from
// crest to crest in red), finer than the shown picture can hold.
Image shadedImage(int width, int height) {
  ImageContext ctx = ImageContext::unit(Size(width, height));
  Bitmap& out = *ctx.pixels();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(out.mutableData() + static_cast<std::size_t>(y) * out.stride());
    for (int x = 0; x < width; ++x) {
      const auto channel = [](double v) { return static_cast<uint32_t>(std::lround(127.5 + 127.5 * v)); };
      const uint32_t r = channel(std::sin(x * 0.6) * std::cos(y * 0.45));
      const uint32_t g = channel(std::sin((x + y) * 0.05));
      const uint32_t b = channel(std::cos(x * 0.02 - y * 0.09));
      row[x] = 0xff000000u | (r << 16) | (g << 8) | b;
    }
  }
  ctx.pixelsChanged();
  return ctx.takeImage();
}

TEST(LVMagnifyingViewAlone, TheGlassAppearsAtTheNextTurnOfTheLoopInTheMiddle) {
  test::freshApp();
  auto view = LVMagnifyingView::create(Rect(0, 0, 300, 200), gradientImage(300, 200));
  EXPECT_TRUE(view->clipsToBounds());
  EXPECT_EQ(view->imageView()->frame(), Rect(0, 0, 300, 200));
  EXPECT_EQ(view->magnifyingGlass(), nullptr) << "not before the loop turns";
  RunLoop::main().runDue();
  LVMagnifyingGlass* glass = view->magnifyingGlass();
  ASSERT_NE(glass, nullptr);
  EXPECT_EQ(glass->superview(), view.get());
  EXPECT_EQ(glass->frame(), Rect(85, 35, 130, 130));
  EXPECT_EQ(glass->touchPoint(), Point(150, 100));
  EXPECT_EQ(glass->viewToMagnify(), view->imageView());
  EXPECT_EQ(glass->scale(), 1.5);
  EXPECT_EQ(glass->borderWidth(), 2);
  EXPECT_EQ(glass->borderColor(), Color(0.5, 0.5, 0.5, 1));
  EXPECT_EQ(glass->cornerRadius(), 65);
  EXPECT_TRUE(glass->masksToBounds());
}

class FocusToolTest : public EditorTest {
 protected:
  // Opens the focus tool on `picture` and lets the loop turn once.
  LVMagnifyingView* openFocus(const Image& picture) {
    launch();
    open(picture);
    tool("Focus");
    auto* view = dynamic_cast<LVMagnifyingView*>(editor()->padForTool("Focus"));
    return view && view->magnifyingGlass() ? view : nullptr;
  }
  // A point of the magnifying view in window coordinates.
  static Point onScreen(const View& view, Point p) { return view.convertPointToView(p, nullptr); }
};

TEST_F(FocusToolTest, TheGlassShowsTheMiddleOfThePictureEnlarged) {
  // Shown at its own size (240 x 160 points), one picture pixel per point:
  // r = x and g = y tell where each pixel of the glass comes from.
  LVMagnifyingView* view = openFocus(gradientImage(240, 160));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->superview(), editor()->imageView());
  EXPECT_EQ(view->frame(), Rect(0, 0, 240, 160));
  LVMagnifyingGlass* glass = view->magnifyingGlass();
  EXPECT_EQ(glass->frame(), Rect(55, 15, 130, 130));

  const Image shown = glass->snapshotImage();
  ASSERT_EQ(shown.pixelWidth(), 260);
  // Inside the rim, glass pixel (i, j) shows picture point 120 + (i / 2 - 65) / 1.5
  // (and 80 + ... down); the picture is linear, so resampling keeps it within 2.
  for (int j = 20; j < 240; j += 11)
    for (int i = 20; i < 240; i += 11) {
      if (std::hypot(i - 130, j - 130) > 120) continue;
      const double x = 120 + ((i + 0.5) / 2 - 65) / 1.5 - 0.5;
      const double y = 80 + ((j + 0.5) / 2 - 65) / 1.5 - 0.5;
      const Rgba expected{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), 100, 255};
      ASSERT_TRUE(pixelNear(shownPixelAt(shown, i, j), expected, 2)) << i << "," << j;
    }
}

// The glass draws from a copy of the picture made once at the size it shows it
// (the shown size times 1.5 at the screen's scale); that must look like drawing
// the full-size picture under it each time.
TEST_F(FocusToolTest, TheEnlargedCopyMatchesRenderingTheFullPicture) {
  LVMagnifyingView* view = openFocus(shadedImage(1500, 1000));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->frame().size, Size(375, 250));
  LVMagnifyingGlass* glass = view->magnifyingGlass();
  // Somewhere off the pixel grid.
  host_.touchDown(1, onScreen(*view, {187.5, 125}));
  host_.touchMove(1, onScreen(*view, {100.3, 90.7}));
  host_.touchUp(1);
  const Image fromCopy = glass->snapshotImage();

  const Size side = glass->bounds().size;
  ImageContext ctx = ImageContext::screen(side);
  GraphicsContext& gc = ctx.context();
  gc.translate(side.width / 2, side.height / 2);
  gc.scale(1.5, 1.5);
  gc.translate(-glass->touchPoint().x, -glass->touchPoint().y);
  gc.drawImage(view->imageView()->image(), view->imageView()->bounds());
  const Image fromFullPicture = ctx.takeImage();

  // Within 10 of 255 per channel inside the rim: the copy is resampled twice (once
  // when made, then shifted by a fraction of a pixel), the full picture once. (A
  // copy made at the shown size only, without the enlargement, is off by about 30
  // on this picture's fine detail.)
  int worst = 0;
  for (int j = 0; j < fromCopy.pixelHeight(); ++j)
    for (int i = 0; i < fromCopy.pixelWidth(); ++i) {
      if (std::hypot(i + 0.5 - 130, j + 0.5 - 130) > 124) continue;
      const Rgba a = pixelAt(fromCopy, i, j), b = pixelAt(fromFullPicture, i, j);
      worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
  EXPECT_LE(worst, 10);

  // The picture itself is drawn on the screen from a copy of the size it is shown at.
  ImageContext direct = ImageContext::screen(view->bounds().size);
  direct.context().drawImage(view->imageView()->image(), view->bounds());
  EXPECT_TRUE(imagesNear(view->imageView()->snapshotImage(), direct.takeImage(), 1));
}

TEST_F(FocusToolTest, TheGlassFollowsTheFingerWithItsGripButNotNearTheEdges) {
  // Shown 375 x 250: the finger must stay within [32.5, 342.5] x [32.5, 217.5].
  LVMagnifyingView* view = openFocus(gradientImage(750, 500));
  ASSERT_NE(view, nullptr);
  LVMagnifyingGlass* glass = view->magnifyingGlass();
  ASSERT_EQ(glass->center(), Point(187.5, 125));
  // Taken 10 points right of and 6 below its centre: the glass keeps that grip.
  host_.touchDown(1, onScreen(*view, {197.5, 131}));
  EXPECT_EQ(glass->touchPointOffset(), Point(-10, -6));
  struct Move {
    Point finger;
    Point centre;  // where the glass is afterwards
  };
  const Move moves[] = {
      {{200, 150}, {190, 144}},         {{32, 150}, {190, 144}},  // too near the left edge
      {{200, 218}, {190, 144}},                                   // too near the bottom
      {{343, 100}, {190, 144}},                                   // too near the right edge
      {{200, 32}, {190, 144}},                                    // too near the top
      {{32.5, 32.5}, {22.5, 26.5}},  // the margin itself is allowed; the grip takes the glass nearer
      {{342.5, 217.5}, {332.5, 211.5}},
  };
  for (const Move& m : moves) {
    host_.touchMove(1, onScreen(*view, m.finger));
    EXPECT_EQ(glass->center(), m.centre) << "finger at " << m.finger.x << "," << m.finger.y;
    EXPECT_EQ(glass->touchPoint(), glass->center());
  }
  host_.touchUp(1);
}

struct PinchCase {
  const char* what;
  const char* device;
  std::vector<std::pair<double, double>> pinches;  // finger distance from, to (two steps each)
  double width;                                    // the glass's width afterwards
};

class FocusPinchTest : public FocusToolTest, public ::testing::WithParamInterface<PinchCase> {};

// Each pinch goes in two steps: the first begins it (no change), the second is
// one step of the factor the fingers made, limited to 0.9 to 2.
TEST_P(FocusPinchTest, PinchingResizesTheGlassWithinItsLimits) {
  const PinchCase& c = GetParam();
  test::freshApp(c.device);
  LVMagnifyingView* view = openFocus(gradientImage(750, 500));
  ASSERT_NE(view, nullptr);
  LVMagnifyingGlass* glass = view->magnifyingGlass();
  const Point centre = glass->center();
  for (auto [from, to] : c.pinches) host_.pinch(onScreen(*view, glass->center()), from, to, 2);
  EXPECT_NEAR(glass->frame().width(), c.width, 1e-3);
  EXPECT_NEAR(glass->frame().height(), c.width, 1e-3);
  EXPECT_EQ(glass->center(), centre);
  EXPECT_NEAR(glass->cornerRadius(), c.width / 2, 1e-3);
  EXPECT_TRUE(glass->transform().isIdentity());
}

INSTANTIATE_TEST_SUITE_P(
    Limits, FocusPinchTest,
    ::testing::Values(PinchCase{"in, at the smallest glass", "phone", {{120, 12}}, 130},
                      PinchCase{"out, one step at most doubles", "phone", {{20, 200}}, 260},
                      PinchCase{"out, a small step", "phone", {{100, 120}}, 130 * 1.1},
                      PinchCase{"in, one step at most shrinks to 0.9", "phone", {{20, 200}, {200, 20}}, 260 * 0.9},
                      PinchCase{"out past the phone's largest", "phone", {{20, 200}, {20, 200}}, 260},
                      PinchCase{"out to the iPad's largest", "ipad", {{20, 200}, {20, 200}, {20, 200}}, 520}),
    [](const ::testing::TestParamInfo<PinchCase>& info) { return std::to_string(info.index); });

// Red grows to the right and green downwards across the whole picture.
Image rampImage(int width, int height) {
  ImageContext ctx = ImageContext::unit(Size(width, height));
  Bitmap& out = *ctx.pixels();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(out.mutableData() + static_cast<std::size_t>(y) * out.stride());
    for (int x = 0; x < width; ++x)
      row[x] = 0xff000000u | (static_cast<uint32_t>(x * 255 / (width - 1)) << 16) |
               (static_cast<uint32_t>(y * 255 / (height - 1)) << 8) | 100u;
  }
  ctx.pixelsChanged();
  return ctx.takeImage();
}

TEST_F(FocusToolTest, ApplyBurnsTheGlassIntoThePictureAtItsOwnSize) {
  struct Case {
    int width, height;
    double factor;  // picture pixels per shown point
  };
  // A large photo shown at a quarter of its size.
  for (const Case& c : {Case{1500, 1000, 4}}) {
    SCOPED_TRACE(c.width);
    const Image picture = rampImage(c.width, c.height);
    LVMagnifyingView* view = openFocus(picture);
    ASSERT_NE(view, nullptr);
    LVMagnifyingGlass* glass = view->magnifyingGlass();
    const std::weak_ptr<View> glassAlive = glass->shared_from_this();
    // The glass sits in the middle of the shown picture, 65 points in radius.
    const Point centre(c.width / 2.0, c.height / 2.0);
    const double radius = 65 * c.factor;
    press("Apply");
    const Image result = editor()->resultImage();
    ASSERT_EQ(result.pixelWidth(), c.width);
    ASSERT_EQ(result.pixelHeight(), c.height);
    EXPECT_EQ(result.scale(), 1);
    EXPECT_TRUE(glassAlive.expired() || glassAlive.lock()->superview() == nullptr) << "the glass left with the pad";
    EXPECT_EQ(editor()->padForTool("Focus"), nullptr);
    // The grey rim, 2 points wide inside the glass's edge, grows with the picture.
    const Rgba grey{128, 128, 128, 255};
    const double onRim = radius - c.factor;
    for (Point d : {Point{-1, 0}, Point{1, 0}, Point{0, -1}, Point{0, 1}})
      EXPECT_TRUE(pixelNear(
          pixelAt(result, static_cast<int>(centre.x + d.x * onRim), static_cast<int>(centre.y + d.y * onRim)), grey, 1))
          << d.x << "," << d.y;
    // Inside, the picture enlarged 1.5 times about the centre.
    for (double k : {-0.8, -0.4, 0.0, 0.5, 0.8}) {
      const double x = centre.x + k * radius, y = centre.y - k * radius / 2;
      const double fromX = centre.x + (x - centre.x) / 1.5, fromY = centre.y + (y - centre.y) / 1.5;
      EXPECT_TRUE(pixelNear(pixelAt(result, static_cast<int>(x), static_cast<int>(y)),
                            pixelAt(picture, static_cast<int>(fromX), static_cast<int>(fromY)), 2))
          << k;
    }
    // Outside, the picture's own pixels.
    for (Point outside : {Point{2, 2}, Point{c.width - 3.0, c.height - 3.0}, Point{5, c.height - 5.0}})
      EXPECT_EQ(pixelAt(result, static_cast<int>(outside.x), static_cast<int>(outside.y)),
                pixelAt(picture, static_cast<int>(outside.x), static_cast<int>(outside.y)));
  }
}

TEST_F(FocusToolTest, OnTheIPadATurnFitsThePictureIntoTheNewSize) {
  test::freshApp("ipad");
  LVMagnifyingView* view = openFocus(gradientImage(1200, 800));
  ASSERT_NE(view, nullptr);
  host_.rotate(true);
  host_.wait(0.5);
  const Size fitted = CommonMethodsHelper::modifiedSizeScaledToSize(Size(1200, 800), view->bounds().size);
  EXPECT_EQ(view->frame().size, editor()->imageView()->bounds().size) << "the editor re-fits the view";
  EXPECT_EQ(view->imageView()->bounds().size, fitted);
  EXPECT_EQ(view->imageView()->center(), view->center());
  EXPECT_EQ(view->imageView()->image().size(), fitted);
}

}  // namespace
}  // namespace lv::test
