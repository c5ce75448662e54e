/*
 * Reads and builds pictures for pixel-level test checks. pixelAt un-premultiplies the stored ARGB
 * value of one bitmap pixel, and shownPixelAt maps a shown position back through the inverse
 * orientation transform to the stored pixel it came from. solidImage and gradientImage write rows
 * straight into a new bitmap and call pixelsChanged before wrapping it in an Image. pixelNear and
 * imagesNear compare channel by channel and report the first mismatch. dumpForInspection writes a
 * PNG under LV_TEST_TMP or the system temp folder.
 */
#include "support/PixelAssert.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageContext.h"

namespace lv::test {

std::ostream& operator<<(std::ostream& os, const Rgba& p) {
  return os << "rgba(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

Rgba pixelAt(const Image& image, int x, int y) {
  // A null image gives rgba(0,0,0,0).
  if (!image) return {};
  const uint32_t v = image.bitmap()->pixel(x, y);
  const int a = static_cast<int>(v >> 24);
  // Rounds to nearest by adding a/2 before dividing: c = 64, a = 128 gives (16320 + 64) / 128 =
  // 128. A fully transparent pixel reports 0 for every colour.
  auto un = [a](uint32_t c) { return a == 0 ? 0 : static_cast<int>((c * 255 + a / 2) / a); };
  return {un((v >> 16) & 0xff), un((v >> 8) & 0xff), un(v & 0xff), a};
}

Rgba shownPixelAt(const Image& image, int x, int y) {
  // The inverse of the orientation mapping, sampled at the pixel's centre.
  const AffineTransform inv = image.bitmapToShown().inverted();
  // Sampling at the pixel's centre keeps the mapped point inside one source pixel, so floor picks
  // it rather than landing on an edge.
  const Point p = inv.apply(Point{x + 0.5, y + 0.5});
  return pixelAt(image, static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

Image solidImage(int width, int height, const Color& color, double scale) {
  auto bmp = Bitmap::create(width, height);
  const uint32_t v = color.premultipliedArgb();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(bmp->mutableData() + static_cast<size_t>(y) * bmp->stride());
    for (int x = 0; x < width; ++x) row[x] = v;
  }
  bmp->pixelsChanged();
  return Image(bmp, scale);
}

Image gradientImage(int width, int height, double scale, Orientation orientation) {
  auto bmp = Bitmap::create(width, height);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(bmp->mutableData() + static_cast<size_t>(y) * bmp->stride());
    for (int x = 0; x < width; ++x)
      row[x] = 0xff000000u | (static_cast<uint32_t>(x & 0xff) << 16) | (static_cast<uint32_t>(y & 0xff) << 8) | 100u;
  }
  bmp->pixelsChanged();
  return Image(bmp, scale, orientation);
}

::testing::AssertionResult pixelNear(const Rgba& actual, const Rgba& expected, int tolerance) {
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

::testing::AssertionResult imagesNear(const Image& a, const Image& b, int tolerance) {
  if (!a || !b) return ::testing::AssertionFailure() << "missing picture";
  if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight())
    return ::testing::AssertionFailure() << "pixel sizes differ: " << a.pixelWidth() << "x" << a.pixelHeight() << " vs "
                                         << b.pixelWidth() << "x" << b.pixelHeight();
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x) {
      auto r = pixelNear(pixelAt(a, x, y), pixelAt(b, x, y), tolerance);
      // Stops at the first differing pixel and adds its position to the failure message.
      if (!r) return r << " at (" << x << ", " << y << ")";
    }
  return ::testing::AssertionSuccess();
}

std::string dumpForInspection(const Image& image, const std::string& name) {
  const char* dir = std::getenv("LV_TEST_TMP");
  std::filesystem::path folder = dir ? dir : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(folder);
  const std::string path = (folder / (name + ".png")).string();
  // A null image writes nothing, but its path is still returned. A failed save is only logged.
  if (image) logIfFailed(ImageCodec::savePng(image, path), "saving a picture for inspection");
  return path;
}

}  // namespace lv::test
