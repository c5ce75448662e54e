// The rotate tool: its button row, the four operations compounding on the
// previous result, the re-fit after each press, and what "Apply" takes.

#include "tools/image/RotateToolView.h"

#include <gtest/gtest.h>

#include "editor/EditorFixture.h"
#include "editor/SharedModel.h"
#include "imaging/ImageEffects.h"
#include "platform/graphics/ImageContext.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/VirtualRunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "support/FreshApp.h"
#include "support/PixelAssert.h"

namespace lv::test {
namespace {

// A picture whose pixel (x, y) is `source`'s pixel at `from(x, y)` (opaque sources).
template <class From>
Image remapped(const Image& source, int width, int height, From from) {
  // Builds the expected picture pixel by pixel from the source, so each case states its mapping as
  // plain coordinate arithmetic.
  ImageContext ctx = ImageContext::unit(Size(width, height));
  Bitmap& out = *ctx.pixels();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      auto [sx, sy] = from(x, y);
      const Rgba p = shownPixelAt(source, sx, sy);
      // Each pixel is written as one 32-bit word with alpha in the top byte, then red, green and
      // blue. The row is found by stride, not width, since a row may hold more bytes than its
      // pixels.
      uint32_t* row = reinterpret_cast<uint32_t*>(out.mutableData() + static_cast<std::size_t>(y) * out.stride());
      row[x] = (static_cast<uint32_t>(p.a) << 24) | (static_cast<uint32_t>(p.r) << 16) |
               (static_cast<uint32_t>(p.g) << 8) | static_cast<uint32_t>(p.b);
    }
  }
  // Marks the directly written bitmap as changed before the image is taken out of the context.
  ctx.pixelsChanged();
  return ctx.takeImage();
}

class RotateToolViewTest : public ::testing::Test {
 protected:
  void SetUp() override { test::freshApp(); }
  // The pad as the editor opens it on the phone.
  std::shared_ptr<RotateToolView> pad(const Image& picture) {
    // The pad's frame is 375 × 603 at y = 64, and the layout numbers in the tests below follow
    // from this size.
    return ImagePadView::create<RotateToolView>(Rect(0, 64, 375, 603), picture);
  }
};

TEST_F(RotateToolViewTest, TheButtonRowSitsInTheMiddleOfTheBottomStrip) {
  auto p = pad(solidImage(1000, 750, Color(0, 0, 0, 1)));
  EXPECT_EQ(p->rotationViewHeight(), 55);
  EXPECT_EQ(p->rotationViewWidth(), 262);
  // The strip is the bottom 72 points of the 603-point pad, so it starts at 603 − 72 = 531.
  EXPECT_EQ(p->viewBottomBack()->frame(), Rect(0, 531, 375, 72));
  // Four 55-point buttons with 14 points between them make 4 × 55 + 3 × 14 = 262. Centred in the
  // strip, that gives (375 − 262) / 2 = 56.5 and (72 − 55) / 2 = 8.5.
  EXPECT_EQ(p->buttonRow()->frame(), Rect(56.5, 8.5, 262, 55));
  // 1000 × 750 fitted to the 375-point width is 281.25 high, shown as 281. Centred in the 531
  // points above the strip, it starts at (531 − 281) / 2 = 125.
  EXPECT_EQ(p->imgView()->frame(), Rect(0, 125, 375, 281));
  const char* labels[] = {"Rotate Left", "Rotate Right", "Flip Vertical", "Flip Horizontal"};
  ASSERT_EQ(p->buttonRow()->subviews().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    auto* b = dynamic_cast<Button*>(p->buttonRow()->subviews()[static_cast<std::size_t>(i)].get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->tag(), i + 1);
    // Each button steps 69 = 55 + 14 points to the right, and tags run 1 to 4 in label order.
    EXPECT_EQ(b->frame(), Rect(69 * i, 0, 55, 55));
    EXPECT_EQ(b->accessibilityLabel(), labels[i]);
    EXPECT_TRUE(b->currentImage()) << labels[i];
  }
}

TEST_F(RotateToolViewTest, NoPressGivesThePictureBackUnchanged) {
  const Image picture = gradientImage(40, 30);
  auto p = pad(picture);
  // isSame asks for the very image handed in, not only equal pixels.
  EXPECT_TRUE(p->getResultImage().isSame(picture));
}

TEST_F(RotateToolViewTest, EachOperationMovesThePixelsWhereItSays) {
  const Image o = gradientImage(40, 30);
  struct Case {
    int tag;
    Image expected;
  };
  // Where each pixel of the result comes from in the 40 x 30 original.
  const auto left = [](int x, int y) { return std::pair{39 - y, x}; };
  // For the right turn, the result's top-left comes from (0, 29), the original's bottom-left
  // corner.
  const auto right = [](int x, int y) { return std::pair{y, 29 - x}; };
  const auto upsideDown = [](int x, int y) { return std::pair{x, 29 - y}; };
  const auto sideways = [](int x, int y) { return std::pair{39 - x, y}; };
  const Case cases[] = {
      {RotateToolView::kRotateLeft, remapped(o, 30, 40, left)},
      {RotateToolView::kRotateRight, remapped(o, 30, 40, right)},
      {RotateToolView::kFlipVertical, remapped(o, 40, 30, upsideDown)},
      {RotateToolView::kFlipHorizontal, remapped(o, 40, 30, sideways)},
  };
  for (const Case& c : cases) {
    auto p = pad(o);
    p->rotateWithTag(c.tag);
    // The tolerance is 0, so turns and mirrors must move pixels exactly, with no resampling.
    EXPECT_TRUE(imagesNear(p->getResultImage(), c.expected, 0)) << "tag " << c.tag;
  }
}

TEST_F(RotateToolViewTest, PressesCompoundOnThePreviousResult) {
  const Image o = gradientImage(40, 30);
  {
    // A quarter turn right, then left and right change places: the transpose.
    auto p = pad(o);
    p->rotateWithTag(RotateToolView::kRotateRight);
    p->rotateWithTag(RotateToolView::kFlipHorizontal);
    // Traced: the right turn gives R(x, y) = o(y, 29 − x). Mirroring that gives R(29 − x, y) =
    // o(y, 29 − (29 − x)) = o(y, x).
    EXPECT_TRUE(imagesNear(p->getResultImage(), remapped(o, 30, 40, [](int x, int y) { return std::pair{y, x}; }), 0));
  }
  const Image halfTurn = remapped(o, 40, 30, [](int x, int y) { return std::pair{39 - x, 29 - y}; });
  // Two quarter turns and two mirrors must both land on the half turn, each press acting on the
  // previous press's output.
  for (auto pair : {std::pair{RotateToolView::kRotateRight, RotateToolView::kRotateRight},
                    std::pair{RotateToolView::kFlipVertical, RotateToolView::kFlipHorizontal}}) {
    auto p = pad(o);
    p->rotateWithTag(pair.first);
    p->rotateWithTag(pair.second);
    EXPECT_TRUE(imagesNear(p->getResultImage(), halfTurn, 0)) << pair.first << " then " << pair.second;
  }
  auto p = pad(o);
  for (int i = 0; i < 4; ++i) p->rotateWithTag(RotateToolView::kRotateLeft);
  EXPECT_TRUE(imagesNear(p->getResultImage(), o, 0));
  // Up here shows the four turns were done on the pixels, not by leaving an orientation tag on the
  // image.
  EXPECT_EQ(p->getResultImage().orientation(), Orientation::Up);
}

TEST_F(RotateToolViewTest, AQuarterTurnSwapsTheSidesAndRefitsTheShownPicture) {
  auto p = pad(solidImage(400, 300, Color(1, 0, 0, 1)));
  EXPECT_EQ(p->imgView()->frame(), Rect(0, 125, 375, 281));
  p->rotateWithTag(RotateToolView::kRotateRight);
  EXPECT_EQ(p->getResultImage().size(), Size(300, 400));
  // 300 × 400 fits the 375 × 531 room, so it is shown at its own size and centred: (375 − 300) / 2
  // = 37.5 and (531 − 400) / 2 = 65.5.
  EXPECT_EQ(p->imgView()->frame(), Rect(37.5, 65.5, 300, 400));
  // The view holds the turned picture itself, not the old one stretched.
  EXPECT_EQ(p->imgView()->image().size(), Size(300, 400));
  p->rotateWithTag(RotateToolView::kFlipVertical);
  EXPECT_EQ(p->getResultImage().size(), Size(300, 400)) << "a mirror keeps the size";
}

class RotateInEditorTest : public EditorTest {};

TEST_F(RotateInEditorTest, ApplyTakesTheTurnedPicture) {
  launch();
  const Image o = gradientImage(40, 30);
  open(o);
  tool("Rotate");
  press("Rotate Right");
  press("Flip Horizontal");
  EditorViewController& e = *editor();
  // Nothing is burnt in before "Apply".
  EXPECT_TRUE(imagesNear(e.getTargetImage(), o, 0));
  press("Apply");
  const Image transposed = remapped(o, 30, 40, [](int x, int y) { return std::pair{y, x}; });
  EXPECT_TRUE(imagesNear(e.resultImage(), transposed, 0));
  // Apply stores exactly one temporary image, the same one the editor now holds as its result.
  ASSERT_EQ(SharedModel::sharedInstance().tempImages().size(), 1u);
  EXPECT_TRUE(SharedModel::sharedInstance().tempImages()[0].isSame(e.resultImage()));
  // Apply also closes the pad.
  EXPECT_EQ(e.padForRole(PadRole::rotatePad), nullptr);
  EXPECT_EQ(e.imageView()->frame(), Rect(172.5, 238.5, 30, 40));
}

TEST_F(RotateInEditorTest, EditorLeavesTheToolWithoutTakingItsResult) {
  launch();
  const Image o = gradientImage(40, 30);
  open(o);
  tool("Rotate");
  press("Rotate Left");
  press("Editor");
  // Leaving through Editor drops the turned result: there is none, and the target is the untouched
  // original.
  EXPECT_FALSE(editor()->resultImage());
  EXPECT_TRUE(imagesNear(editor()->getTargetImage(), o, 0));
}

}  // namespace
}  // namespace lv::test
