// Edits of one region of a picture in its own pixels: which pixels a rectangle
// of points covers, the blur tool's opaque blur of a square, and a drawn piece
// laid over a copy of a picture.

#include "imaging/PictureRegions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/graphics/ImageContext.h"
#include "support/PixelAssert.h"

namespace lv::test {
namespace {

// Squares of `cell` pixels in black and white, opaque.
Image checkerImage(int width, int height, int cell, double scale = 1) {
  // Each row is reached through the bitmap's stride, since a row may hold more bytes than width
  // times four; pixels are packed 32-bit words, whole white or whole black, so every square is
  // opaque.
  auto bmp = Bitmap::create(width, height);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(bmp->mutableData() + static_cast<std::size_t>(y) * bmp->stride());
    for (int x = 0; x < width; ++x) row[x] = ((x / cell + y / cell) % 2) ? 0xffffffffu : 0xff000000u;
  }
  // Called once after all rows are written, so the bitmap learns its pixels changed.
  bmp->pixelsChanged();
  return Image(bmp, scale);
}

TEST(PixelRectForPoints, RoundsEdgesToTheNearestPixelAndClipsToThePicture) {
  const Image scale1 = checkerImage(400, 300, 10), scale2 = checkerImage(400, 300, 10, 2);
  struct Case {
    const Image* picture;
    Rect points;
    Rect pixels;
  };
  // Worked cases: 37.5 rounds to 38 while the bottom edge 262.5 rounds to 263, keeping height 225;
  // at scale 2, x 10.2 gives 20.4 and so 20, and y 20.3 gives 40.6 and so 41; the last two are cut
  // at the picture's edges.
  const Case cases[] = {
      {&scale1, {50, 37.5, 300, 225}, {50, 38, 300, 225}},
      {&scale2, {10.2, 20.3, 30, 40}, {20, 41, 60, 80}},
      {&scale1, {380, 290, 30, 30}, {380, 290, 20, 10}},
      {&scale1, {-10, -10, 30, 30}, {0, 0, 20, 20}},
  };
  for (const Case& c : cases) EXPECT_EQ(pixelRectForPoints(*c.picture, c.points), c.pixels) << c.points;
  // Left edge 400 lies on the picture's right edge, so nothing remains after clipping.
  EXPECT_TRUE(pixelRectForPoints(scale1, {400, 100, 30, 30}).isEmpty()) << "wholly outside";
  EXPECT_TRUE(pixelRectForPoints(Image(), {0, 0, 30, 30}).isEmpty());
}

TEST(BlurSquare, BlursOnlyTheSquareOpaquelyAndStronglyEnoughToHideDetail) {
  // 8-pixel squares: detail far finer than the 120-pixel square blurred.
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    const Image picture = checkerImage(400, 300, 8, scale);
    // Given in points, so at either scale it covers pixels 100 to 220 across and 60 to 180 down,
    // as the check below expects.
    const Rect square(100 / scale, 60 / scale, 120 / scale, 120 / scale);
    const Image out = blurSquare(picture, square);
    ASSERT_EQ(out.pixelWidth(), 400);
    ASSERT_EQ(out.pixelHeight(), 300);
    EXPECT_EQ(out.scale(), scale);
    int lightest = 0, darkest = 255;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) {
        const bool inside = x >= 100 && x < 220 && y >= 60 && y < 180;
        const Rgba p = pixelAt(out, x, y);
        if (!inside) {
          ASSERT_EQ(p, pixelAt(picture, x, y)) << x << "," << y;
          continue;
        }
        ASSERT_EQ(p.a, 255) << "opaque: " << x << "," << y;
        lightest = std::max(lightest, p.r);
        darkest = std::min(darkest, p.r);
      }
    EXPECT_LT(lightest - darkest, 32) << "the black and white squares are one grey";
    // Half the blurred pixels started black and half white, so the grey should lie near the middle
    // of 0 to 255.
    EXPECT_NEAR((lightest + darkest) / 2, 128, 12);
  }
}

TEST(BlurSquare, SquaresInTurnAreOneCopyOfTheSameBlurs) {
  const Image picture = gradientImage(300, 200);
  // The first two squares overlap, so the order of blurring matters; the last lies wholly outside
  // the picture.
  const std::vector<Rect> squares = {{10, 10, 60, 60}, {40, 30, 60, 60}, {280, 150, 60, 60}, {500, 500, 30, 30}};
  Image oneByOne = picture;
  for (const Rect& s : squares) oneByOne = blurSquare(oneByOne, s);
  // A tolerance of 0 asks for exactly the same pixels.
  EXPECT_TRUE(imagesNear(blurSquares(picture, squares), oneByOne, 0));
  EXPECT_TRUE(blurSquares(picture, {{500, 500, 30, 30}}).isSame(picture)) << "nothing to blur: the picture itself";
  // A second pass over the same place changes it again.
  const Image once = blurSquare(picture, {40, 30, 60, 60});
  // Blurring is not idempotent: the same square blurred twice differs from blurring it once.
  EXPECT_FALSE(imagesNear(blurSquare(once, {40, 30, 60, 60}), once, 0));
}

TEST(DrawPieceOver, LaysThePieceOverACopyAtItsPlaceAndClipsIt) {
  const Image picture = gradientImage(100, 80, 2.0);
  // A piece half opaque red, half clear.
  auto piece = Bitmap::create(20, 10);
  // Only the left 10 of the 20 columns are written; the right half stays as created.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const uint32_t red = 0xffff0000u;
      std::memcpy(piece->mutableData() + static_cast<std::size_t>(y) * piece->stride() + x * 4u, &red, 4);
    }
  piece->pixelsChanged();
  // One place lies fully inside; the other two hang off the top-left and the bottom-right corners,
  // so clipping is exercised.
  for (Point at : {Point{30, 40}, Point{-5, -5}, Point{95, 75}}) {
    SCOPED_TRACE(at.x);
    const Image out = drawPieceOver(picture, *piece, static_cast<int>(at.x), static_cast<int>(at.y));
    ASSERT_EQ(out.pixelWidth(), 100);
    EXPECT_EQ(out.scale(), 2.0);
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x) {
        // Places are pixels, not points, although the picture's scale is 2; where the clear half
        // lands, the picture must show through unchanged.
        const bool red = x >= at.x && x < at.x + 10 && y >= at.y && y < at.y + 10;
        const Rgba expected = red ? Rgba{255, 0, 0, 255} : pixelAt(picture, x, y);
        ASSERT_EQ(pixelAt(out, x, y), expected) << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace lv::test
