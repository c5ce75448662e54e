#include "platform/graphics/ImageProcessing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace lv {
namespace {

// A buffer with its own memory; rows may carry padding to catch row-length mistakes.
struct OwnedBuffer {
  OwnedBuffer(int w, int h, int padding = 0) : bytes(static_cast<size_t>(w * 4 + padding) * h, 0xEE) {
    buffer = {bytes.data(), w, h, static_cast<size_t>(w * 4 + padding)};
  }
  uint8_t& at(int x, int y, int c) { return bytes[buffer.rowBytes * y + static_cast<size_t>(x) * 4 + c]; }
  std::vector<uint8_t> bytes;
  PixelBuffer buffer;
};

OwnedBuffer randomBuffer(int w, int h, int padding, unsigned seed) {
  OwnedBuffer b(w, h, padding);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) b.at(x, y, c) = static_cast<uint8_t>(rng() & 0xff);
  return b;
}

// The box average written the slow, obvious way: every kernel cell visited, indices
// beyond an edge clamped to it, one rounding at the end.
uint8_t referenceBox(OwnedBuffer& src, int x, int y, int c, int kw, int kh) {
  long sum = 0;
  for (int dy = -kh / 2; dy <= kh / 2; ++dy)
    for (int dx = -kw / 2; dx <= kw / 2; ++dx)
      sum += src.at(std::clamp(x + dx, 0, src.buffer.width - 1), std::clamp(y + dy, 0, src.buffer.height - 1), c);
  const long area = static_cast<long>(kw) * kh;
  return static_cast<uint8_t>((sum + area / 2) / area);
}

TEST(ImageProcessing, BoxConvolveMatchesDirectAverageWithEdgeExtension) {
  struct Case {
    int w, h, kw, kh;
  };
  // Small and odd shapes, kernels wider than the picture, a single row and column.
  const Case cases[] = {{7, 5, 1, 1}, {7, 5, 3, 3}, {13, 9, 5, 5}, {6, 11, 9, 3},  {5, 4, 21, 21},
                        {1, 8, 5, 5}, {9, 1, 7, 3}, {1, 1, 3, 3},  {16, 16, 15, 1}};
  unsigned seed = 1;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.w << "x" << k.h << " kernel " << k.kw << "x" << k.kh);
    OwnedBuffer src = randomBuffer(k.w, k.h, 8, seed++);
    OwnedBuffer dst(k.w, k.h, 4);
    ASSERT_TRUE(ImageProcessing::boxConvolve(src.buffer, dst.buffer, k.kw, k.kh).ok());
    for (int y = 0; y < k.h; ++y)
      for (int x = 0; x < k.w; ++x)
        for (int c = 0; c < 4; ++c)
          ASSERT_EQ(dst.at(x, y, c), referenceBox(src, x, y, c, k.kw, k.kh)) << "at " << x << "," << y << " ch " << c;
    // Row padding is left alone.
    EXPECT_EQ(dst.bytes[k.w * 4], 0xEE);
  }
}

TEST(ImageProcessing, BoxConvolveRoundsToNearest) {
  // A 3 × 1 kernel over 0, 0, 2 averages to 2/3 → 1; over 0, 0, 1 to 1/3 → 0.
  OwnedBuffer src(3, 1);
  for (int c = 0; c < 4; ++c) {
    src.at(0, 0, c) = 0;
    src.at(1, 0, c) = 0;
    src.at(2, 0, c) = c < 2 ? 2 : 1;
  }
  OwnedBuffer dst(3, 1);
  ASSERT_TRUE(ImageProcessing::boxConvolve(src.buffer, dst.buffer, 3, 1).ok());
  EXPECT_EQ(dst.at(1, 0, 0), 1);
  EXPECT_EQ(dst.at(1, 0, 1), 1);
  EXPECT_EQ(dst.at(1, 0, 2), 0);
  EXPECT_EQ(dst.at(1, 0, 3), 0);
}

TEST(ImageProcessing, BoxConvolveInPlaceEqualsSeparateBuffers) {
  OwnedBuffer a = randomBuffer(31, 17, 0, 42);
  OwnedBuffer b = a;
  b.buffer.data = b.bytes.data();
  OwnedBuffer out(31, 17);
  ASSERT_TRUE(ImageProcessing::boxConvolve(a.buffer, out.buffer, 7, 7).ok());
  ASSERT_TRUE(ImageProcessing::boxConvolve(b.buffer, b.buffer, 7, 7).ok());
  EXPECT_EQ(b.bytes, out.bytes);
}

TEST(ImageProcessing, BoxConvolveRefusesBadArguments) {
  OwnedBuffer a(4, 4), b(4, 4), c(5, 4);
  EXPECT_FALSE(ImageProcessing::boxConvolve(a.buffer, b.buffer, 4, 3).ok());
  EXPECT_FALSE(ImageProcessing::boxConvolve(a.buffer, b.buffer, 3, 0).ok());
  EXPECT_FALSE(ImageProcessing::boxConvolve(a.buffer, b.buffer, ImageProcessing::kMaxKernelSize + 2, 3).ok());
  EXPECT_FALSE(ImageProcessing::boxConvolve(a.buffer, c.buffer, 3, 3).ok());
  EXPECT_FALSE(ImageProcessing::boxConvolve(PixelBuffer{}, b.buffer, 3, 3).ok());
}

TEST(ImageProcessing, MatrixRowsSayWhereEachChannelGoes) {
  // Row i, column j: channel i's contribution to channel j. This matrix sends
  // channel 0 to channel 2 and keeps channel 3; channels 1 and 2 are dropped.
  std::array<int16_t, 16> m{};
  m[0 * 4 + 2] = 256;
  m[3 * 4 + 3] = 256;
  OwnedBuffer src(1, 1);
  src.at(0, 0, 0) = 10;
  src.at(0, 0, 1) = 20;
  src.at(0, 0, 2) = 30;
  src.at(0, 0, 3) = 40;
  OwnedBuffer dst(1, 1);
  ASSERT_TRUE(ImageProcessing::matrixMultiply(src.buffer, dst.buffer, m, 256).ok());
  EXPECT_EQ(dst.at(0, 0, 0), 0);
  EXPECT_EQ(dst.at(0, 0, 1), 0);
  EXPECT_EQ(dst.at(0, 0, 2), 10);
  EXPECT_EQ(dst.at(0, 0, 3), 40);
}

TEST(ImageProcessing, MatrixDivisionRoundsHalvesUpAndClamps) {
  // Channel j of the output takes in[j] × m[j][j] only.
  struct Case {
    uint8_t in;
    int16_t coefficient;
    uint8_t out;
  };
  const Case cases[] = {
      {3, 128, 2},      // 384 / 256 = 1.5 → 2 (half up)
      {3, 127, 1},      // 381 / 256 ≈ 1.49 → 1
      {1, 383, 1},      // 383 / 256 ≈ 1.496 → 1
      {200, 512, 255},  // 400 → clamped
      {200, -256, 0},   // negative → clamped
  };
  for (const Case& k : cases) {
    std::array<int16_t, 16> m{};
    for (int j = 0; j < 4; ++j) m[j * 4 + j] = k.coefficient;
    OwnedBuffer buf(2, 1);
    for (int c = 0; c < 4; ++c) buf.at(0, 0, c) = buf.at(1, 0, c) = k.in;
    // In place: the destination is the source.
    ASSERT_TRUE(ImageProcessing::matrixMultiply(buf.buffer, buf.buffer, m, 256).ok());
    for (int c = 0; c < 4; ++c) EXPECT_EQ(buf.at(1, 0, c), k.out) << int(k.in) << " × " << k.coefficient;
  }
}

TEST(ImageProcessing, MatrixSumsAcrossChannelsBeforeDividing) {
  // Three contributions of 0.5 each (1 × 128) sum to 1.5 → 2, where dividing each
  // on its own would truncate to 0.
  std::array<int16_t, 16> m{};
  m[0 * 4 + 0] = m[1 * 4 + 0] = m[2 * 4 + 0] = 128;
  OwnedBuffer src(1, 1), dst(1, 1);
  for (int c = 0; c < 4; ++c) src.at(0, 0, c) = 1;
  ASSERT_TRUE(ImageProcessing::matrixMultiply(src.buffer, dst.buffer, m, 256).ok());
  EXPECT_EQ(dst.at(0, 0, 0), 2);
  EXPECT_FALSE(ImageProcessing::matrixMultiply(src.buffer, dst.buffer, m, 0).ok());
}

TEST(ImageProcessing, ChannelPositionsMatchOurBitmapWord) {
  // Our bitmaps store each pixel as the native 32-bit word 0xAARRGGBB.
  const uint32_t word = 0x40302010;  // alpha 0x40, red 0x30, green 0x20, blue 0x10
  uint8_t bytes[4];
  std::memcpy(bytes, &word, 4);
  EXPECT_EQ(bytes[PixelChannels::alpha], 0x40);
  EXPECT_EQ(bytes[PixelChannels::red], 0x30);
  EXPECT_EQ(bytes[PixelChannels::green], 0x20);
  EXPECT_EQ(bytes[PixelChannels::blue], 0x10);
}

}  // namespace
}  // namespace lv
