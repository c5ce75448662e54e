#include "imaging/ImageEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

#include "platform/graphics/ImageContext.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

using test::gradientImage;
using test::imagesNear;
using test::pixelAt;
using test::pixelNear;
using test::Rgba;
using test::shownPixelAt;
using test::solidImage;

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

// The gradient's pixel at (x, y): r = x, g = y (each modulo 256), b = 100.
Rgba gradientAt(int x, int y) { return {x & 0xff, y & 0xff, 100, 255}; }

// A picture with semi-transparent pixels of every kind, so composites and copies
// that mishandle alpha show up.
Image translucentImage(int width, int height) {
  auto bmp = Bitmap::create(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t a = (x * y) % 256;
      auto premultiplied = [a](uint32_t c) { return (c * a + 127) / 255; };
      const uint32_t v = (a << 24) | (premultiplied(x * 7 % 256) << 16) | (premultiplied(y * 5 % 256) << 8) |
                         premultiplied((x + y) % 256);
      std::memcpy(bmp->mutableData() + static_cast<size_t>(y) * bmp->stride() + static_cast<size_t>(x) * 4, &v, 4);
    }
  bmp->pixelsChanged();
  return Image(bmp);
}

// A drawing as the canvases hand it over: clear on the left, opaque strokes in the
// middle, translucent fills on the right (each part wider than a run of four).
Image drawingOverlay(int width, int height) {
  ImageContext ctx = ImageContext::unit(Size(width, height));
  ctx.context().drawImage(translucentImage(width, height), Rect(0, 0, width, height));
  ctx.context().clearRect(Rect(0, 0, width / 3.0, height));
  ctx.context().setFillColor(Color(0.2, 0.6, 0.9));
  ctx.context().fillRect(Rect(width / 3.0, 0, width / 3.0, height));
  return ctx.takeImage();
}

// Copies a picture's bitmap into an opaque RGB24 bitmap (top bytes left at zero, as
// such bitmaps may hold).
Image asRgb24(const Image& image) {
  auto bmp = Bitmap::create(image.pixelWidth(), image.pixelHeight(), PixelFormat::Rgb24);
  for (int y = 0; y < image.pixelHeight(); ++y)
    for (int x = 0; x < image.pixelWidth(); ++x) {
      const uint32_t v = image.bitmap()->pixel(x, y) & 0x00ffffffu;
      std::memcpy(bmp->mutableData() + static_cast<size_t>(y) * bmp->stride() + static_cast<size_t>(x) * 4, &v, 4);
    }
  bmp->pixelsChanged();
  return Image(bmp, image.scale(), image.orientation());
}

// ---- cropImage and imageAtRect --------------------------------------------------

TEST(CropImage, UprightPictureOfScaleTwoCutsThePixelsUnderThePoints) {
  const Image src = gradientImage(300, 200, 2.0);
  const Image piece = cropImage(src, Rect(10, 20, 100, 50));
  ASSERT_TRUE(piece);
  EXPECT_EQ(piece.pixelWidth(), 200);
  EXPECT_EQ(piece.pixelHeight(), 100);
  EXPECT_EQ(piece.scale(), 2.0);
  EXPECT_EQ(piece.orientation(), Orientation::Up);
  EXPECT_EQ(piece.size(), Size(100, 50));
  EXPECT_EQ(pixelAt(piece, 0, 0), gradientAt(20, 40));
  EXPECT_EQ(pixelAt(piece, 199, 99), gradientAt(219, 139));
}

// For the turned codes the rectangle is taken in the picture as shown: the piece,
// shown with the receiver's orientation, is exactly that part of the shown picture.
TEST(CropImage, TurnedPicturesAreCutAsShown) {
  for (Orientation o : {Orientation::Down, Orientation::Left, Orientation::Right}) {
    SCOPED_TRACE(static_cast<int>(o));
    const Image src = gradientImage(60, 40, 1.0, o);
    const Rect rect(5, 7, 20, 11);
    const Image piece = cropImage(src, rect);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece.orientation(), o);
    EXPECT_EQ(piece.size(), rect.size);
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 20; ++x)
        ASSERT_EQ(shownPixelAt(piece, x, y), shownPixelAt(src, 5 + x, 7 + y)) << x << "," << y;
  }
}

TEST(CropImage, MirroredCodesTakeTheRectangleInStoredPixels) {
  // The mapping has no step for the mirrored codes: points go straight to pixels.
  const Image src = gradientImage(60, 40, 1.0, Orientation::LeftMirrored);
  const Image piece = cropImage(src, Rect(5, 7, 20, 11));
  ASSERT_TRUE(piece);
  EXPECT_EQ(piece.pixelWidth(), 20);
  EXPECT_EQ(piece.pixelHeight(), 11);
  EXPECT_EQ(pixelAt(piece, 0, 0), gradientAt(5, 7));
  EXPECT_EQ(piece.orientation(), Orientation::LeftMirrored);
}

struct CropEdgeCase {
  Rect rect;
  Rect expectedPixels;  // null: no picture
  const char* why;
};

TEST(CropImage, EdgesAndMisses) {
  const Image src = gradientImage(100, 80);
  const CropEdgeCase cases[] = {
      {Rect(10.5, 20.25, 5, 5), Rect(10, 20, 6, 6), "fractions widen outward to whole pixels"},
      {Rect(-10, -10, 30, 30), Rect(0, 0, 20, 20), "partly outside: clipped"},
      {Rect(90, 70, 30, 30), Rect(90, 70, 10, 10), "over the far corner: clipped"},
      {Rect(30, 30, -10, -10), Rect(20, 20, 10, 10), "a negative size counts from the other side"},
      {Rect(200, 10, 10, 10), Rect::null(), "wholly outside: no picture"},
      {Rect(100, 0, 10, 10), Rect::null(), "touching the edge only: no picture"},
      {Rect(10, 10, 0, 5), Rect::null(), "no width on a pixel boundary: no picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const Image piece = cropImage(src, c.rect);
    if (c.expectedPixels.isNull()) {
      EXPECT_FALSE(piece);
      continue;
    }
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece.pixelWidth(), c.expectedPixels.width());
    EXPECT_EQ(piece.pixelHeight(), c.expectedPixels.height());
    EXPECT_EQ(pixelAt(piece, 0, 0),
              gradientAt(static_cast<int>(c.expectedPixels.x()), static_cast<int>(c.expectedPixels.y())));
  }
  EXPECT_FALSE(cropImage(Image(), Rect(0, 0, 10, 10)));
}

TEST(ImageAtRect, CutsStoredPixelsIntoAPictureOfScaleOneUpright) {
  const Image src = gradientImage(100, 80, 2.0, Orientation::Right);
  const Image piece = imageAtRect(src, Rect(10, 20, 30, 40));
  ASSERT_TRUE(piece);
  EXPECT_EQ(piece.scale(), 1.0);
  EXPECT_EQ(piece.orientation(), Orientation::Up);
  EXPECT_EQ(piece.size(), Size(30, 40));
  EXPECT_EQ(pixelAt(piece, 0, 0), gradientAt(10, 20));
  EXPECT_EQ(pixelAt(piece, 29, 39), gradientAt(39, 59));
  EXPECT_FALSE(imageAtRect(src, Rect(100, 0, 5, 5)));
}

// ---- scaling ------------------------------------------------------------------------

TEST(ScaleProportionally, FitLeavesTransparentBarsAboveAndBelow) {
  // 200 x 100 into 100 x 100 is drawn at (0, 25, 100, 50).
  const Image out = imageByScalingProportionallyToSize(solidImage(200, 100, Color(1, 0, 0)), Size(100, 100));
  ASSERT_TRUE(out);
  EXPECT_EQ(out.size(), Size(100, 100));
  EXPECT_EQ(out.scale(), 1.0);
  for (int x : {0, 50, 99}) {
    EXPECT_EQ(pixelAt(out, x, 24), kClear);
    EXPECT_EQ(pixelAt(out, x, 25), kRed);
    EXPECT_EQ(pixelAt(out, x, 74), kRed);
    EXPECT_EQ(pixelAt(out, x, 75), kClear);
  }
}

TEST(ScaleProportionally, MinimumSizeCoversAndCutsTheOverflow) {
  // 200 x 100 to 100 x 100 is drawn at (−50, 0, 200, 100): pixel for pixel, shifted.
  const Image out = imageByScalingProportionallyToMinimumSize(gradientImage(200, 100), Size(100, 100));
  ASSERT_TRUE(out);
  EXPECT_EQ(out.size(), Size(100, 100));
  for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 99}, {37, 61}})
    EXPECT_EQ(pixelAt(out, x, y), gradientAt(x + 50, y)) << x << "," << y;
  // Taller than the target: the overflow is cut above and below.
  const Image tall = imageByScalingProportionallyToMinimumSize(gradientImage(100, 200), Size(100, 100));
  EXPECT_EQ(pixelAt(tall, 10, 0), gradientAt(10, 50));
  EXPECT_EQ(pixelAt(tall, 10, 99), gradientAt(10, 149));
}

TEST(ScaleProportionally, TheTargetSizeItselfIsACopy) {
  const Image src = gradientImage(64, 48);
  EXPECT_TRUE(imagesNear(imageByScalingProportionallyToSize(src, Size(64, 48)), src, 0));
  EXPECT_TRUE(imagesNear(imageByScalingProportionallyToMinimumSize(src, Size(64, 48)), src, 0));
}

TEST(ImageByScalingToSize, StretchesToTheTargetWithOpaqueEdges) {
  const Image out = imageByScalingToSize(solidImage(30, 10, Color(0, 0, 1), 3.0), Size(100, 200));
  ASSERT_TRUE(out);
  EXPECT_EQ(out.size(), Size(100, 200));
  EXPECT_EQ(out.scale(), 1.0);
  for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 199}, {99, 199}, {50, 100}})
    EXPECT_EQ(pixelAt(out, x, y), kBlue) << x << "," << y;
}

// ---- turning -----------------------------------------------------------------------

struct TurnCase {
  double degrees;
  bool swapsSides;
  // The source pixel that lands at result pixel (X, Y) of a w × h source.
  std::function<std::pair<int, int>(int X, int Y, int w, int h)> from;
};

const TurnCase kTurns[] = {
    {90, true,
     [](int X, int Y, int, int h) {
       return std::pair{Y, h - 1 - X};
     }},
    {-90, true,
     [](int X, int Y, int w, int) {
       return std::pair{w - 1 - Y, X};
     }},
    {270, true,
     [](int X, int Y, int w, int) {
       return std::pair{w - 1 - Y, X};
     }},
    {180, false,
     [](int X, int Y, int w, int h) {
       return std::pair{w - 1 - X, h - 1 - Y};
     }},
    {-180, false,
     [](int X, int Y, int w, int h) {
       return std::pair{w - 1 - X, h - 1 - Y};
     }},
    {0, false,
     [](int X, int Y, int, int) {
       return std::pair{X, Y};
     }},
};

TEST(ImageRotatedByDegrees, QuarterAndHalfTurnsMovePixelsWhereTheTurnTakesThem) {
  const int w = 400, h = 300;
  const Image src = gradientImage(w, h);
  for (const auto& t : kTurns) {
    SCOPED_TRACE(t.degrees);
    for (const auto& [name, out] : {std::pair{"fast", imageRotatedByDegrees(src, t.degrees)},
                                    std::pair{"drawn", detail::imageRotatedByDegreesDrawn(src, t.degrees)}}) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(out);
      EXPECT_EQ(out.scale(), 1.0);
      ASSERT_EQ(out.pixelWidth(), t.swapsSides ? h : w);
      ASSERT_EQ(out.pixelHeight(), t.swapsSides ? w : h);
      for (int Y = 0; Y < out.pixelHeight(); Y += 7)
        for (int X = 0; X < out.pixelWidth(); X += 5) {
          const auto [x, y] = t.from(X, Y, w, h);
          ASSERT_EQ(pixelAt(out, X, Y), gradientAt(x, y)) << X << "," << Y;
        }
    }
  }
}

TEST(ImageRotatedByDegrees, QuarterTurnPutsTheLeftEdgeAtTheTopAndMinusAtTheBottom) {
  // Left half red, right half blue.
  auto bmp = Bitmap::create(400, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      const uint32_t v = x < 200 ? 0xffff0000u : 0xff0000ffu;
      std::memcpy(bmp->mutableData() + static_cast<size_t>(y) * bmp->stride() + static_cast<size_t>(x) * 4, &v, 4);
    }
  bmp->pixelsChanged();
  const Image src(bmp);
  const Image cw = imageRotatedByDegrees(src, 90);
  EXPECT_EQ(cw.size(), Size(300, 400));
  EXPECT_EQ(pixelAt(cw, 150, 10), kRed);
  EXPECT_EQ(pixelAt(cw, 150, 390), kBlue);
  const Image ccw = imageRotatedByDegrees(src, -90);
  EXPECT_EQ(pixelAt(ccw, 150, 10), kBlue);
  EXPECT_EQ(pixelAt(ccw, 150, 390), kRed);
}

// The fast quarter and half turns must give exactly the drawing path's picture,
// on sizes that end mid-tile, with translucent pixels and with opaque RGB24 bitmaps.
TEST(ImageRotatedByDegrees, FastTurnsArePixelIdenticalToTheDrawingPath) {
  for (const Image& src : {translucentImage(37, 23), translucentImage(257, 131), asRgb24(gradientImage(70, 33)),
                           translucentImage(1, 1), translucentImage(64, 1)}) {
    for (double degrees : {0.0, 90.0, -90.0, 180.0, -180.0, 270.0, -270.0, 360.0}) {
      SCOPED_TRACE(::testing::Message() << src.pixelWidth() << "x" << src.pixelHeight() << " by " << degrees);
      const Image fast = imageRotatedByDegrees(src, degrees);
      const Image drawn = detail::imageRotatedByDegreesDrawn(src, degrees);
      EXPECT_EQ(fast.bitmap()->format(), drawn.bitmap()->format());
      EXPECT_TRUE(imagesNear(fast, drawn, 0));
    }
  }
}

// Exactly the same premultiplied pixels, row by row (for pictures too big to compare
// pixel by pixel in good time).
::testing::AssertionResult samePixels(const Image& a, const Image& b) {
  if (!a || !b) return ::testing::AssertionFailure() << "missing picture";
  if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight())
    return ::testing::AssertionFailure() << "pixel sizes differ";
  for (int y = 0; y < a.pixelHeight(); ++y)
    if (std::memcmp(a.bitmap()->data() + static_cast<size_t>(y) * a.bitmap()->stride(),
                    b.bitmap()->data() + static_cast<size_t>(y) * b.bitmap()->stride(),
                    static_cast<size_t>(a.pixelWidth()) * 4) != 0)
      return ::testing::AssertionFailure() << "row " << y << " differs";
  return ::testing::AssertionSuccess();
}

// Photo-sized pictures are turned and composited in two bands at once; the seam
// between the bands must not show. 2050 is not a multiple of the tile or block size.
TEST(PhotoSizedPictures, TurnsAndOverlaysInBandsMatchTheDrawingPath) {
  const Image photo = translucentImage(2050, 2050);
  for (double degrees : {90.0, -90.0, 180.0}) {
    SCOPED_TRACE(degrees);
    EXPECT_TRUE(samePixels(imageRotatedByDegrees(photo, degrees), detail::imageRotatedByDegreesDrawn(photo, degrees)));
  }
  const Image overlay = drawingOverlay(2050, 2050);
  EXPECT_TRUE(samePixels(addImage(photo, overlay), detail::addImageDrawn(photo, overlay)));
}

TEST(ImageRotatedByDegrees, ResultHasScaleOneAndThePointSizeAsPixels) {
  const Image src = gradientImage(200, 100, 2.0);  // 100 x 50 points
  const Image out = imageRotatedByDegrees(src, 90);
  EXPECT_EQ(out.scale(), 1.0);
  EXPECT_EQ(out.pixelWidth(), 50);
  EXPECT_EQ(out.pixelHeight(), 100);
  // Drawn at half size: each result pixel averages a 2 × 2 block of the source.
  const auto [x, y] = kTurns[0].from(10, 20, 100, 50);
  EXPECT_TRUE(pixelNear(pixelAt(out, 10, 20), gradientAt(2 * x, 2 * y), 2));
}

TEST(ImageRotatedByDegrees, OtherAnglesFillTheBoundingBox) {
  const Image out = imageRotatedByDegrees(solidImage(100, 100, Color(1, 0, 0)), 45);
  ASSERT_TRUE(out);
  // 100·cos 45° + 100·sin 45° = 141.42, rounded up to whole pixels.
  EXPECT_EQ(out.pixelWidth(), 142);
  EXPECT_EQ(out.pixelHeight(), 142);
  EXPECT_EQ(pixelAt(out, 71, 71), kRed);
  for (auto [x, y] : {std::pair{0, 0}, {141, 0}, {0, 141}, {141, 141}}) EXPECT_EQ(pixelAt(out, x, y), kClear);
  // The diamond's tips reach the middle of each edge (4 pixels in, it is 8 wide).
  for (auto [x, y] : {std::pair{70, 4}, {4, 70}, {70, 137}, {137, 70}}) EXPECT_EQ(pixelAt(out, x, y), kRed);
}

TEST(ImageRotatedByRadians, IsTheTurnInDegrees) {
  const Image src = translucentImage(40, 30);
  EXPECT_TRUE(imagesNear(imageRotatedByRadians(src, std::numbers::pi / 2), imageRotatedByDegrees(src, 90), 0));
  EXPECT_TRUE(imagesNear(imageRotatedByRadians(src, 0.3), imageRotatedByDegrees(src, 0.3 * 180 / std::numbers::pi), 0));
}

TEST(ImageRotatedByAxis, TwoMirrorsLeftToRightAnyOtherTopToBottom) {
  const int w = 50, h = 40;
  const Image src = gradientImage(w, h);
  const Image leftRight = imageRotatedByAxis(src, 2);
  ASSERT_TRUE(leftRight);
  EXPECT_EQ(leftRight.size(), Size(w, h));
  for (uint64_t axis : {uint64_t{0}, uint64_t{1}, uint64_t{3}, UINT64_MAX}) {
    SCOPED_TRACE(axis);
    const Image topBottom = imageRotatedByAxis(src, axis);
    ASSERT_TRUE(topBottom);
    EXPECT_EQ(topBottom.size(), Size(w, h));
    for (int y = 0; y < h; y += 3)
      for (int x = 0; x < w; x += 3) ASSERT_EQ(pixelAt(topBottom, x, y), gradientAt(x, h - 1 - y));
  }
  for (int y = 0; y < h; y += 3)
    for (int x = 0; x < w; x += 3) ASSERT_EQ(pixelAt(leftRight, x, y), gradientAt(w - 1 - x, y));
}

// ---- overlays ----------------------------------------------------------------------

TEST(AddImage, OverlayOfHalfTheSizeIsStretchedOverTheWholeReceiver) {
  // The overlay's left half is blue, its right half clear.
  auto bmp = Bitmap::create(50, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 25; ++x) {
      const uint32_t v = 0xff0000ffu;
      std::memcpy(bmp->mutableData() + static_cast<size_t>(y) * bmp->stride() + static_cast<size_t>(x) * 4, &v, 4);
    }
  bmp->pixelsChanged();
  const Image out = addImage(solidImage(100, 80, Color(1, 0, 0)), Image(bmp));
  ASSERT_TRUE(out);
  EXPECT_EQ(out.size(), Size(100, 80));
  EXPECT_EQ(out.scale(), 1.0);
  for (int y : {0, 40, 79}) {
    EXPECT_EQ(pixelAt(out, 0, y), kBlue);
    EXPECT_EQ(pixelAt(out, 47, y), kBlue);
    EXPECT_EQ(pixelAt(out, 52, y), kRed);
    EXPECT_EQ(pixelAt(out, 99, y), kRed);
  }
}

// The same-size composite must give exactly the drawing path's picture, whatever
// mix of clear, opaque and translucent pixels and whichever pixel formats meet.
TEST(AddImage, SameSizeOverlayIsTheDrawnCompositeExactly) {
  const Image translucent = translucentImage(123, 77);
  const Image opaque = asRgb24(gradientImage(123, 77));
  const Image drawing = drawingOverlay(123, 77);
  const Image turned = imageRotatedByDegrees(translucentImage(77, 123), 90);
  const std::pair<Image, Image> pairs[] = {
      {translucent, drawing},
      {translucent, turned},
      {opaque, drawing},
      {opaque, asRgb24(turned)},
      {translucent, opaque},
      {drawingOverlay(5, 3), translucentImage(5, 3)},
      {translucent, Image(drawing.bitmap(), 2.0)},  // made at scale 2: still laid on pixel for pixel
  };
  for (const auto& [receiver, overlay] : pairs) {
    const Image out = addImage(receiver, overlay);
    ASSERT_TRUE(out);
    EXPECT_EQ(out.bitmap()->format(), PixelFormat::Argb32);
    EXPECT_TRUE(imagesNear(out, detail::addImageDrawn(receiver, overlay), 0));
  }
}

TEST(AddImage, TheResultKeepsTheReceiversPixelsWhateverTheOverlaysScale) {
  // A cut-out at scale 2 (120 x 80 points) under a canvas picture of another size
  // and scale: the receiver's 240 x 160 pixels and scale stay.
  const Image receiver(gradientImage(240, 160).bitmap(), 2.0);
  for (const Image& overlay : {Image(drawingOverlay(300, 200).bitmap(), 2.0), drawingOverlay(60, 40),
                               Image(drawingOverlay(240, 160).bitmap(), 3.0)}) {
    const Image out = addImage(receiver, overlay);
    ASSERT_TRUE(out);
    EXPECT_EQ(out.pixelWidth(), 240);
    EXPECT_EQ(out.pixelHeight(), 160);
    EXPECT_EQ(out.scale(), 2.0);
    EXPECT_EQ(out.size(), Size(120, 80));
  }
}

TEST(AddImage, NoOverlayGivesACopyAndNoReceiverGivesNoPicture) {
  const Image receiver = gradientImage(30, 20);
  EXPECT_TRUE(imagesNear(addImage(receiver, Image()), receiver, 0));
  EXPECT_FALSE(addImage(Image(), receiver));
}

class ScreenScale : public ::testing::Test {
 protected:
  void TearDown() override { ImageContext::setScreenScale(saved_); }
  double saved_ = ImageContext::screenScale();
};

using DrawImageInRect = ScreenScale;

TEST_F(DrawImageInRect, DrawsTheOverlayIntoTheRectangleAtTheScreenScale) {
  ImageContext::setScreenScale(2);
  const Image out =
      drawImageInRect(solidImage(100, 80, Color(1, 0, 0)), solidImage(10, 10, Color(0, 0, 1)), Rect(20, 30, 40, 20));
  ASSERT_TRUE(out);
  EXPECT_EQ(out.size(), Size(100, 80));
  EXPECT_EQ(out.scale(), 2.0);
  EXPECT_EQ(pixelAt(out, 40, 60), kBlue);   // (20, 30) in points
  EXPECT_EQ(pixelAt(out, 119, 99), kBlue);  // last pixel inside (60, 50)
  EXPECT_EQ(pixelAt(out, 120, 100), kRed);
  EXPECT_EQ(pixelAt(out, 39, 59), kRed);
}

using DrawOverlayWithColor = ScreenScale;

TEST_F(DrawOverlayWithColor, TheColoursAlphaDecidesHowMuchShowsThrough) {
  ImageContext::setScreenScale(3);
  const Image out = drawOverlayWithColor(solidImage(20, 10, Color(1, 0, 0)), Color(0, 0, 1, 0.25));
  ASSERT_TRUE(out);
  EXPECT_EQ(out.size(), Size(20, 10));
  EXPECT_EQ(out.pixelWidth(), 60);
  for (auto [x, y] : {std::pair{0, 0}, {59, 29}, {30, 15}})
    EXPECT_TRUE(pixelNear(pixelAt(out, x, y), Rgba{191, 0, 64, 255}, 1));
}

// ---- rounded corners ---------------------------------------------------------------

TEST(MakeRoundedImageRadius, CornersOutsideQuarterCirclesOfRadiusTenAreTransparent) {
  const Image picture = solidImage(100, 60, Color(1, 0, 0));
  const Image out = makeRoundedImageRadius(Image(), picture, 10);
  ASSERT_TRUE(out);
  EXPECT_EQ(out.size(), Size(100, 60));
  EXPECT_EQ(out.scale(), 1.0);
  // Pixel centres (1.5, 1.5) lie 12 from the corner circle's centre (10, 10): outside.
  // (4.5, 4.5) lies 7.8 from it: inside. Mirror that to every corner.
  for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {99, 0}, {98, 1}, {0, 59}, {1, 58}, {99, 59}, {98, 58}})
    EXPECT_EQ(pixelAt(out, x, y).a, 0) << x << "," << y;
  for (auto [x, y] : {std::pair{4, 4}, {95, 4}, {4, 55}, {95, 55}, {50, 0}, {0, 30}, {99, 30}, {50, 59}})
    EXPECT_EQ(pixelAt(out, x, y), kRed) << x << "," << y;
}

TEST(MakeRoundedImageRadius, TheRadiusArgumentAndTheReceiverDoNotMatter) {
  const Image picture = gradientImage(80, 50);
  const Image tenRadius = makeRoundedImageRadius(Image(), picture, 10);
  EXPECT_TRUE(imagesNear(makeRoundedImageRadius(solidImage(5, 5, Color(0, 1, 0)), picture, 30), tenRadius, 0));
  EXPECT_TRUE(imagesNear(makeRoundedImageRadius(Image(), picture, 0), tenRadius, 0));
  // Away from the corners the picture is untouched.
  EXPECT_EQ(pixelAt(tenRadius, 40, 0), gradientAt(40, 0));
  EXPECT_EQ(pixelAt(tenRadius, 13, 27), gradientAt(13, 27));
}

TEST(MakeRoundedImageRadius, ShowsTheStoredBitmapUprightStretchedToThePicturesSize) {
  // A code-3 picture of 40 x 30 stored pixels is 30 x 40 as shown: the layer stretches
  // the stored bitmap (not the shown picture) over that frame.
  const Image picture = gradientImage(40, 30, 1.0, Orientation::Right);
  const Image out = makeRoundedImageRadius(Image(), picture, 10);
  ASSERT_TRUE(out);
  EXPECT_EQ(out.size(), Size(30, 40));
  EXPECT_TRUE(pixelNear(pixelAt(out, 15, 20), gradientAt(20, 15), 2));
}

// ---- fixOrientation ----------------------------------------------------------------

struct Landing {
  Orientation code;
  // Where a point (x, y) of the drawn bitmap lands, both in y-up coordinates with
  // w × h the picture's size as shown.
  std::function<Point(double x, double y, double w, double h)> to;
};

const Landing kLandings[] = {
    {Orientation::Down,
     [](double x, double y, double w, double h) {
       return Point{w - x, h - y};
     }},
    {Orientation::Left,
     [](double x, double y, double w, double) {
       return Point{w - y, x};
     }},
    {Orientation::Right,
     [](double x, double y, double, double h) {
       return Point{y, h - x};
     }},
    {Orientation::UpMirrored,
     [](double x, double y, double w, double) {
       return Point{w - x, y};
     }},
    {Orientation::DownMirrored,
     [](double x, double y, double, double h) {
       return Point{x, h - y};
     }},
    {Orientation::LeftMirrored,
     [](double x, double y, double w, double h) {
       return Point{w - y, h - x};
     }},
    {Orientation::RightMirrored,
     [](double x, double y, double, double) {
       return Point{y, x};
     }},
};

TEST(FixOrientation, EveryCodeLandsEachPixelWhereTheTransformTakesIt) {
  const int bw = 40, bh = 30;  // stored pixels
  for (const auto& l : kLandings) {
    SCOPED_TRACE(static_cast<int>(l.code));
    const Image src = gradientImage(bw, bh, 1.0, l.code);
    const Image out = fixOrientation(src);
    ASSERT_TRUE(out);
    EXPECT_EQ(out.orientation(), Orientation::Up);
    EXPECT_EQ(out.scale(), 1.0);
    const Size shown = src.size();
    ASSERT_EQ(out.size(), shown);
    for (int r = 0; r < bh; ++r)
      for (int c = 0; c < bw; ++c) {
        // Stored pixel (c, r) is drawn, in y-up coordinates, with its centre at
        // (c + ½, bh − r − ½); the landing point's pixel is read back y-down.
        const Point p = l.to(c + 0.5, bh - r - 0.5, shown.width, shown.height);
        const int X = static_cast<int>(std::floor(p.x));
        const int Y = static_cast<int>(std::floor(shown.height - p.y));
        ASSERT_EQ(pixelAt(out, X, Y), gradientAt(c, r)) << "stored " << c << "," << r;
      }
    // And that is the picture as it was shown.
    for (int Y = 0; Y < out.pixelHeight(); Y += 3)
      for (int X = 0; X < out.pixelWidth(); X += 3) ASSERT_EQ(pixelAt(out, X, Y), shownPixelAt(src, X, Y));
  }
}

TEST(FixOrientation, MovedPixelsMatchTheDrawnPathForEveryCode) {
  // Odd sides leave rows and columns outside the 4 x 4 blocks; 131 spans tiles.
  for (const auto& [w, h] : {std::pair{37, 23}, std::pair{131, 70}})
    for (int code = 1; code < 8; ++code) {
      SCOPED_TRACE(::testing::Message() << w << "x" << h << " code " << code);
      const Image src = gradientImage(w, h, 1.0, static_cast<Orientation>(code));
      const Image fast = fixOrientation(src);
      const Image drawn = detail::fixOrientationDrawn(src);
      ASSERT_TRUE(fast && drawn);
      EXPECT_FALSE(fast.isSame(drawn));
      EXPECT_EQ(fast.size(), drawn.size());
      EXPECT_TRUE(imagesNear(fast, drawn, 0));
    }
}

TEST(FixOrientation, QuarterTurnClockwiseMakesTheLeftColumnTheTopRow) {
  const Image src = gradientImage(400, 300, 1.0, Orientation::Right);
  const Image out = fixOrientation(src);
  ASSERT_TRUE(out);
  EXPECT_EQ(out.pixelWidth(), 300);
  EXPECT_EQ(out.pixelHeight(), 400);
  for (int X = 0; X < 300; ++X) ASSERT_EQ(pixelAt(out, X, 0), gradientAt(0, 299 - X));
}

TEST(FixOrientation, AnUprightPictureIsReturnedItself) {
  const Image src = gradientImage(20, 10, 2.0);
  EXPECT_TRUE(fixOrientation(src).isSame(src));
  EXPECT_FALSE(fixOrientation(Image()));
}

TEST(FixOrientation, PointSizeBecomesThePixelSizeAndTheFormatIsKept) {
  const Image half = fixOrientation(gradientImage(200, 100, 2.0, Orientation::Down));
  ASSERT_TRUE(half);
  EXPECT_EQ(half.pixelWidth(), 100);
  EXPECT_EQ(half.pixelHeight(), 50);
  EXPECT_EQ(half.scale(), 1.0);
  const Image opaque = fixOrientation(asRgb24(gradientImage(30, 20, 1.0, Orientation::Left)));
  ASSERT_TRUE(opaque);
  EXPECT_EQ(opaque.bitmap()->format(), PixelFormat::Rgb24);
  EXPECT_EQ(pixelAt(opaque, 0, 0), shownPixelAt(gradientImage(30, 20, 1.0, Orientation::Left), 0, 0));
}

// ---- display copy -------------------------------------------------------------------

using ScaledToSize = ScreenScale;

TEST_F(ScaledToSize, IsTheTargetSizeAtTheScreensScaleWhateverTheSource) {
  struct Case {
    double screen;
    Image src;
    Size target;
  };
  const Case cases[] = {
      {2, gradientImage(1000, 750), Size(375, 281)},
      {3, gradientImage(1000, 750), Size(375, 281)},
      {2, gradientImage(60, 40, 3.0, Orientation::Left), Size(100, 200)},  // enlarged
      {1, gradientImage(300, 200, 2.0), Size(150, 100)},
  };
  for (const auto& c : cases) {
    ImageContext::setScreenScale(c.screen);
    const Image out = scaledToSize(c.src, c.target);
    ASSERT_TRUE(out);
    EXPECT_EQ(out.size(), c.target);
    EXPECT_EQ(out.scale(), c.screen);
    EXPECT_EQ(out.orientation(), Orientation::Up);
    EXPECT_EQ(out.pixelWidth(), static_cast<int>(c.target.width * c.screen));
    EXPECT_EQ(out.pixelHeight(), static_cast<int>(c.target.height * c.screen));
    // Every edge pixel is covered: the stretch leaves no transparent border.
    EXPECT_EQ(pixelAt(out, 0, 0).a, 255);
    EXPECT_EQ(pixelAt(out, out.pixelWidth() - 1, out.pixelHeight() - 1).a, 255);
  }
}

TEST_F(ScaledToSize, ShowsThePictureUpright) {
  ImageContext::setScreenScale(1);
  const Image src = gradientImage(40, 30, 1.0, Orientation::Right);
  const Image out = scaledToSize(src, src.size());
  for (int Y = 0; Y < 40; ++Y)
    for (int X = 0; X < 30; ++X) ASSERT_EQ(pixelAt(out, X, Y), shownPixelAt(src, X, Y));
}

}  // namespace
}  // namespace lv
