/*
 * Checks that ImageContext gives snapshot images whose pixel size comes from point size times
 * scale. It checks that GraphicsContext draws with the expected orientation, blending, clipping,
 * state restore, layers and gradients, and that Bitmap crops and wraps caller memory within
 * bounds. The helpers from support/PixelAssert read pixels back as 8-bit Rgba, and most checks
 * compare single pixels against expected colours with a small tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/graphics/ImageContext.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

using test::gradientImage;
using test::pixelAt;
using test::pixelNear;
using test::Rgba;
using test::solidImage;

TEST(ImageContext, StartsTransparentWithPixelSizeFromScale) {
  // With 10.5 × 4 points at scale 2, the bitmap is 21 × 8 pixels, while size() stays in points;
  // the last pixel, (20, 7), is still transparent.
  ImageContext ctx(Size(10.5, 4), 2);
  Image img = ctx.takeImage();
  ASSERT_TRUE(img);
  EXPECT_EQ(img.pixelWidth(), 21);
  EXPECT_EQ(img.pixelHeight(), 8);
  EXPECT_EQ(img.scale(), 2);
  EXPECT_EQ(img.orientation(), Orientation::Up);
  EXPECT_EQ(img.size(), Size(10.5, 4));
  EXPECT_EQ(pixelAt(img, 20, 7), (Rgba{0, 0, 0, 0}));
}

TEST(ImageContext, EmptySizeGivesNoPicture) {
  // A zero side in either direction gives an empty image, even when the other side is not zero.
  EXPECT_FALSE(ImageContext::unit(Size(0, 10)).takeImage());
  EXPECT_FALSE(ImageContext::unit(Size(0.2, 0)).takeImage());
}

TEST(ImageContext, ImageIsASnapshotThatLaterDrawingDoesNotChange) {
  ImageContext ctx = ImageContext::unit(Size(4, 4));
  ctx.context().setFillColor(Color(1, 0, 0, 1));
  ctx.context().fillRect(Rect(0, 0, 4, 4));
  // image() copies the current pixels and leaves the context drawable, so the blue fill after it
  // must not reach first.
  Image first = ctx.image();
  ctx.context().setFillColor(Color(0, 0, 1, 1));
  ctx.context().fillRect(Rect(0, 0, 4, 4));
  EXPECT_EQ(pixelAt(first, 1, 1), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(ctx.takeImage(), 1, 1), (Rgba{0, 0, 255, 255}));
}

// Each orientation shows the stored bitmap turned as its code says; pixel (x, y) of
// the stored 3 x 2 gradient must land where the table puts it.
struct OrientationCase {
  // For the quarter-turned codes shownW and shownH are the stored 3 × 2 swapped.
  Orientation orientation;
  int shownW, shownH;
  // Where stored pixel (0, 0) and stored pixel (2, 0) land in the shown picture.
  int x00, y00, x20, y20;
};

class DrawAsShown : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(DrawAsShown, StoredPixelsLandWhereTheOrientationSays) {
  const OrientationCase c = GetParam();
  // The expected colours show that the gradient's red channel carries the stored x with blue fixed
  // at 100. Finding red 0 and red 2 therefore locates stored (0, 0) and (2, 0) in the drawn
  // result.
  Image src = gradientImage(3, 2, 1.0, c.orientation);
  ASSERT_EQ(src.size(), Size(c.shownW, c.shownH));
  ImageContext ctx = ImageContext::unit(src.size());
  ctx.context().drawImage(src, Rect({}, src.size()));
  Image out = ctx.takeImage();
  EXPECT_TRUE(pixelNear(pixelAt(out, c.x00, c.y00), Rgba{0, 0, 100, 255}, 1)) << "stored (0, 0)";
  EXPECT_TRUE(pixelNear(pixelAt(out, c.x20, c.y20), Rgba{2, 0, 100, 255}, 1)) << "stored (2, 0)";
}

// For Right the shown picture is 2 × 3, and stored (0, 0) and (2, 0) land at (1, 0) and (1, 2):
// the stored top row runs down the right-hand column.
INSTANTIATE_TEST_SUITE_P(AllCodes, DrawAsShown,
                         ::testing::Values(OrientationCase{Orientation::Up, 3, 2, 0, 0, 2, 0},
                                           OrientationCase{Orientation::Down, 3, 2, 2, 1, 0, 1},
                                           OrientationCase{Orientation::Left, 2, 3, 0, 2, 0, 0},
                                           OrientationCase{Orientation::Right, 2, 3, 1, 0, 1, 2},
                                           OrientationCase{Orientation::UpMirrored, 3, 2, 2, 0, 0, 0},
                                           OrientationCase{Orientation::DownMirrored, 3, 2, 0, 1, 2, 1},
                                           OrientationCase{Orientation::LeftMirrored, 2, 3, 0, 0, 0, 2},
                                           OrientationCase{Orientation::RightMirrored, 2, 3, 1, 2, 1, 0}));

// In a plain y-down context drawBitmap puts stored row 0 at the bottom. Moving down by the height
// and scaling y by -1 cancels that, giving an exact copy with tolerance 0.
TEST(GraphicsContext, BitmapCallDrawsUpsideDownUnlessFlipped) {
  Image src = gradientImage(4, 4);
  ImageContext plain = ImageContext::unit(Size(4, 4));
  plain.context().drawBitmap(src, Rect(0, 0, 4, 4));
  Image upsideDown = plain.takeImage();
  EXPECT_EQ(pixelAt(upsideDown, 1, 0), pixelAt(src, 1, 3));
  EXPECT_EQ(pixelAt(upsideDown, 1, 3), pixelAt(src, 1, 0));

  ImageContext flipped = ImageContext::unit(Size(4, 4));
  flipped.context().translate(0, 4);
  flipped.context().scale(1, -1);
  flipped.context().drawBitmap(src, Rect(0, 0, 4, 4));
  EXPECT_TRUE(test::imagesNear(flipped.takeImage(), src, 0));
}

// A 2 × 2 picture stretched to 20 × 20 must stay fully opaque green even at its corners, with
// tolerance 0, so sampling at the edges does not fade them.
TEST(GraphicsContext, StretchedPictureKeepsOpaqueEdges) {
  Image src = solidImage(2, 2, Color(0, 1, 0, 1));
  ImageContext ctx = ImageContext::unit(Size(20, 20));
  ctx.context().drawImage(src, Rect(0, 0, 20, 20));
  Image out = ctx.takeImage();
  for (auto [x, y] : {std::pair{0, 0}, {19, 0}, {0, 19}, {19, 19}, {10, 10}})
    EXPECT_TRUE(pixelNear(pixelAt(out, x, y), Rgba{0, 255, 0, 255}, 0)) << x << "," << y;
}

TEST(GraphicsContext, DrawWithAlphaAndClearBlend) {
  ImageContext ctx = ImageContext::unit(Size(4, 4));
  // Drawn at alpha 0.5, opaque blue leaves alpha 128. The Clear blend then empties the left two
  // columns whatever the source colour, and the right half keeps its blue.
  ctx.context().drawImage(solidImage(4, 4, Color(0, 0, 1, 1)), Rect(0, 0, 4, 4), BlendMode::Normal, 0.5);
  Image half = ctx.image();
  EXPECT_TRUE(pixelNear(pixelAt(half, 2, 2), Rgba{0, 0, 255, 128}, 1));
  ctx.context().drawImage(solidImage(4, 4, Color(1, 0, 0, 1)), Rect(0, 0, 2, 4), BlendMode::Clear);
  Image cleared = ctx.takeImage();
  EXPECT_EQ(pixelAt(cleared, 0, 0).a, 0);
  EXPECT_TRUE(pixelNear(pixelAt(cleared, 3, 0), Rgba{0, 0, 255, 128}, 1));
}

TEST(GraphicsContext, StrokesHaveFlatCapsAndFillsCoverTheirArea) {
  ImageContext ctx = ImageContext::unit(Size(30, 30));
  GraphicsContext& gc = ctx.context();
  gc.setStrokeColor(Color(1, 0, 0, 1));
  gc.setLineWidth(4);
  Path line;
  line.moveTo({10, 10});
  line.lineTo({20, 10});
  gc.strokePath(line);
  gc.setFillColor(Color(0, 0, 1, 1));
  gc.fillPath(Path::oval(Rect(10, 15, 10, 10)));
  Image out = ctx.takeImage();
  // A 4-wide line centred on y = 10 covers y 8..12, so (15, 9) is fully red. Flat caps stop the
  // stroke at x 10 and 20.
  EXPECT_EQ(pixelAt(out, 15, 9), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(out, 21, 10).a, 0);  // no cap beyond the end
  EXPECT_EQ(pixelAt(out, 9, 10).a, 0);
  EXPECT_EQ(pixelAt(out, 15, 20), (Rgba{0, 0, 255, 255}));
  // The oval fills its box 10..20 by 15..25, so the centre (15, 20) is blue and the box corner
  // lies outside the curve.
  EXPECT_EQ(pixelAt(out, 10, 15).a, 0);  // the oval's box corner stays empty
}

TEST(GraphicsContext, ClearRectAndStateGuard) {
  ImageContext ctx = ImageContext::unit(Size(10, 10));
  GraphicsContext& gc = ctx.context();
  gc.setFillColor(Color(0, 1, 0, 1));
  gc.fillRect(Rect(0, 0, 10, 10));
  {
    // Inside the guard, the translation puts the clip at x 5..10, y 0..5, so the red fill lands
    // only there. At the end of the scope the guard brings back the green fill colour, the old
    // transform and the full clip.
    GraphicsStateGuard guard(gc);
    gc.translate(5, 0);
    gc.setFillColor(Color(1, 0, 0, 1));
    gc.clipToRect(Rect(0, 0, 5, 5));
    gc.fillRect(Rect(0, 0, 10, 10));
  }
  EXPECT_EQ(gc.fillColor(), Color(0, 1, 0, 1));
  // Clearing the bottom-left quarter makes it transparent, while the rest of the first green fill
  // stays.
  gc.clearRect(Rect(0, 5, 5, 5));
  Image out = ctx.takeImage();
  EXPECT_EQ(pixelAt(out, 7, 2), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(out, 7, 7), (Rgba{0, 255, 0, 255}));  // outside the clip
  EXPECT_EQ(pixelAt(out, 2, 7).a, 0);
}

TEST(GraphicsContext, ClipToMaskKeepsDrawingWhereTheMaskHasCoverage) {
  // The mask is opaque in its top half as stored; the bitmap-call convention lays
  // it upside down in a y-down context, so the bottom half keeps the drawing.
  auto bmp = Bitmap::create(4, 4);
  // Rows 0 and 1 get opaque black written straight into the bitmap, and rows 2 and 3 keep the
  // transparent start that create gives.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) reinterpret_cast<uint32_t*>(bmp->mutableData() + y * bmp->stride())[x] = 0xff000000u;
  bmp->pixelsChanged();
  Image mask(bmp);

  ImageContext ctx = ImageContext::unit(Size(4, 4));
  GraphicsContext& gc = ctx.context();
  {
    GraphicsStateGuard guard(gc);
    gc.clipToMask(Rect(0, 0, 4, 4), mask);
    gc.setFillColor(Color(1, 0, 0, 1));
    gc.fillRect(Rect(0, 0, 4, 4));
  }
  gc.setFillColor(Color(0, 0, 1, 0.5));
  gc.fillRect(Rect(0, 0, 1, 1));  // after the restore the mask no longer applies
  Image out = ctx.takeImage();
  EXPECT_EQ(pixelAt(out, 2, 3), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixelAt(out, 2, 0).a, 0);
  EXPECT_TRUE(pixelNear(pixelAt(out, 0, 0), Rgba{0, 0, 255, 128}, 1));
}

TEST(GraphicsContext, TransparencyLayerFadesWhatItHoldsAsOnePicture) {
  ImageContext ctx = ImageContext::unit(Size(6, 2));
  GraphicsContext& gc = ctx.context();
  // Red covers x 0..4 and blue covers x 2..6 inside the layer, so they overlap at x 2..4. Ending
  // the layer with 0.5 fades the combined result once, so (3, 0) is half-transparent blue with no
  // red.
  gc.beginTransparencyLayer();
  gc.setFillColor(Color(1, 0, 0, 1));
  gc.fillRect(Rect(0, 0, 4, 2));
  gc.setFillColor(Color(0, 0, 1, 1));
  gc.fillRect(Rect(2, 0, 4, 2));
  gc.clipToRect(Rect(0, 0, 1, 1));  // state set inside the layer ends with it
  gc.endTransparencyLayer(0.5);
  // Ending the layer brings back the state from before it: the fill colour that was never set, and
  // a clip that no longer limits the green at (5, 1).
  EXPECT_EQ(gc.fillColor(), Color(0, 0, 0, 1));
  gc.setFillColor(Color(0, 1, 0, 1));
  gc.fillRect(Rect(5, 1, 1, 1));
  const Image out = ctx.takeImage();
  EXPECT_TRUE(pixelNear(pixelAt(out, 0, 0), Rgba{255, 0, 0, 128}, 1));
  // The blue covers the red inside the layer; faded together, no red shows through.
  EXPECT_TRUE(pixelNear(pixelAt(out, 3, 0), Rgba{0, 0, 255, 128}, 1));
  EXPECT_EQ(pixelAt(out, 5, 1), (Rgba{0, 255, 0, 255}));
}

TEST(GraphicsContext, RadialGradientRunsFromTheCentreToTheRadiusThenKeepsTheLastColour) {
  ImageContext ctx = ImageContext::unit(Size(40, 40));
  GraphicsContext& gc = ctx.context();
  gc.setAlpha(0.5);
  // The centre 20.5 is the middle of pixel (20, 20). Pixel 25 lies 5 away, half the radius of 10,
  // so it is midway between white and blue. (38, 38) lies beyond the radius and keeps the last
  // stop. setAlpha 0.5 gives alpha 128 throughout.
  gc.drawRadialGradient({20.5, 20.5}, 10, {{0, Color(1, 1, 1, 1)}, {1, Color(0, 0, 1, 1)}});
  const Image out = ctx.takeImage();
  EXPECT_TRUE(pixelNear(pixelAt(out, 20, 20), Rgba{255, 255, 255, 128}, 2));
  EXPECT_TRUE(pixelNear(pixelAt(out, 25, 20), Rgba{128, 128, 255, 128}, 3)) << "half way out";
  EXPECT_TRUE(pixelNear(pixelAt(out, 38, 38), Rgba{0, 0, 255, 128}, 1)) << "beyond the radius";
}

TEST(Bitmap, CropWidensToWholePixelsAndClips) {
  Image src = gradientImage(10, 10);
  // The rect x 2.5..4.5, y 3.2..5.2 widens to whole pixels 2..5 and 3..6, giving 3 × 3 that starts
  // at source pixel (2, 3).
  auto piece = src.bitmap()->cropped(Rect(2.5, 3.2, 2, 2));
  ASSERT_TRUE(piece);
  EXPECT_EQ(piece->width(), 3);
  EXPECT_EQ(piece->height(), 3);
  EXPECT_EQ(pixelAt(Image(piece), 0, 0), pixelAt(src, 2, 3));
  // The rect x 8..13 is clipped to the 10-wide source, leaving 2 columns. Rects wholly outside,
  // one starting at 10 and one ending at -1, give nothing.
  auto edge = src.bitmap()->cropped(Rect(8, 8, 5, 5));
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge->width(), 2);
  EXPECT_FALSE(src.bitmap()->cropped(Rect(10, 0, 5, 5)));
  EXPECT_FALSE(src.bitmap()->cropped(Rect(-6, -6, 5, 5)));
}

TEST(Bitmap, WrappedPixelsAreDrawnInPlaceAndGivenBackOnceWhenTheBitmapGoes) {
  // Two rows of three opaque pixels with a row padding of four bytes.
  std::vector<uint32_t> pixels{0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0, 0xff000000u, 0xffffffffu, 0xff808080u, 0};
  int released = 0;
  {
    // The bitmap reads the caller's vector in place, so data() is its address. The release
    // callback must not run while bmp is alive, even after drawing from it, and runs once when the
    // block ends.
    auto bmp = Bitmap::wrap(reinterpret_cast<uint8_t*>(pixels.data()), 3, 2, 16, PixelFormat::Rgb24,
                            [&released] { ++released; });
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->data(), reinterpret_cast<uint8_t*>(pixels.data()));
    ImageContext ctx = ImageContext::unit(Size(3, 2));
    ctx.context().drawImage(Image(bmp), Rect(0, 0, 3, 2));
    const Image out = ctx.takeImage();
    EXPECT_EQ(out.bitmap()->pixel(2, 0), 0xff0000ffu);
    EXPECT_EQ(out.bitmap()->pixel(1, 1), 0xffffffffu);
    EXPECT_EQ(released, 0);
  }
  EXPECT_EQ(released, 1);

  // Nothing can be made of a row shorter than its pixels: the pixels still go back.
  EXPECT_FALSE(Bitmap::wrap(reinterpret_cast<uint8_t*>(pixels.data()), 3, 2, 8, PixelFormat::Rgb24,
                            [&released] { ++released; }));
  EXPECT_EQ(released, 2);
}

}  // namespace
}  // namespace lv
