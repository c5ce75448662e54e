#include <gtest/gtest.h>

#include <cstring>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageContext.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

// Bitmaps of photo size live in a mapping of their own (huge pages); they must
// behave exactly like small ones: start transparent, take drawing, copy and crop.
TEST(LargeBitmap, StartsTransparentAndDrawsCopiesAndCropsLikeASmallOne) {
  ImageContext ctx = ImageContext::unit(Size(1500, 1000));  // 6 MB of pixels
  ASSERT_TRUE(ctx.isValid());
  Image blank = ctx.image();
  for (auto [x, y] : {std::pair{0, 0}, {1499, 999}, {750, 500}}) EXPECT_EQ(test::pixelAt(blank, x, y).a, 0);
  ctx.context().setFillColor(Color(0, 0, 1));
  ctx.context().fillRect(Rect(100, 100, 200, 100));
  const Image drawn = ctx.takeImage();
  EXPECT_TRUE(test::pixelNear(test::pixelAt(drawn, 150, 150), {0, 0, 255, 255}, 0));
  EXPECT_EQ(test::pixelAt(drawn, 99, 150).a, 0);
  const auto copy = drawn.bitmap()->copy();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->pixel(150, 150), drawn.bitmap()->pixel(150, 150));
  const auto piece = drawn.bitmap()->cropped(Rect(90, 90, 20, 20));
  ASSERT_TRUE(piece);
  EXPECT_EQ(piece->pixel(0, 0), 0u);
  EXPECT_EQ(piece->pixel(15, 15), drawn.bitmap()->pixel(105, 105));
  const auto opaque = Bitmap::create(2000, 1000, PixelFormat::Rgb24);
  ASSERT_TRUE(opaque);
  EXPECT_EQ(opaque->format(), PixelFormat::Rgb24);
  EXPECT_EQ(opaque->pixel(1999, 999), 0xff000000u);
}

// Freed photo-sized bitmaps are kept for makers that overwrite every pixel; a bitmap
// made with create must still start transparent after one was freed dirty.
TEST(LargeBitmap, CreateStaysZeroedWhileFreedBitmapsAreReused) {
  const int w = 1500, h = 1000;
  auto fillAndDrop = [&] {
    auto dirty = Bitmap::createForOverwrite(w, h);
    ASSERT_TRUE(dirty);
    std::memset(dirty->mutableData(), 0xff, static_cast<size_t>(dirty->stride()) * h);
  };
  fillAndDrop();
  fillAndDrop();
  const auto fresh = Bitmap::create(w, h);
  ASSERT_TRUE(fresh);
  for (int y = 0; y < h; y += 7)
    for (int x = 0; x < w; x += 5) ASSERT_EQ(fresh->pixel(x, y), 0u) << x << "," << y;
  fillAndDrop();
  const auto reused = Bitmap::createForOverwrite(w, h, PixelFormat::Argb32);
  ASSERT_TRUE(reused);
  EXPECT_EQ(reused->width(), w);
  EXPECT_EQ(reused->height(), h);
  EXPECT_EQ(reused->stride(), w * 4);
  // A smaller request than any kept mapping by far gets a mapping of its own.
  const auto other = Bitmap::createForOverwrite(1100, 1000);
  ASSERT_TRUE(other);
  EXPECT_NE(other->data(), reused->data());
}

}  // namespace
}  // namespace lv
