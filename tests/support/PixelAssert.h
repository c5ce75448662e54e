#pragma once
// Pixel helpers for tests: read a picture's pixels as shown and compare pictures
// with a stated tolerance (never by file bytes).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/core/Color.h"
#include "platform/graphics/Image.h"

namespace lv::test {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;  // un-premultiplied bytes
  bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgba& p);

// The stored bitmap's pixel at (x, y), un-premultiplied.
Rgba pixelAt(const Image& image, int x, int y);
// The pixel of the picture as shown (orientation applied), in shown pixels.
Rgba shownPixelAt(const Image& image, int x, int y);

// A picture of the given pixel size filled with one colour (scale 1 unless said).
Image solidImage(int width, int height, const Color& color, double scale = 1.0);
// A picture whose every pixel has a distinct colour: r = x, g = y, b = 100, opaque
// (for width and height up to 256), so tests can tell where a pixel came from.
Image gradientImage(int width, int height, double scale = 1.0, Orientation orientation = Orientation::Up);

// Each channel within `tolerance` of the expected value.
::testing::AssertionResult pixelNear(const Rgba& actual, const Rgba& expected, int tolerance);
// Same pixel size and every pixel within `tolerance` per channel.
::testing::AssertionResult imagesNear(const Image& a, const Image& b, int tolerance);

// Writes a PNG for a human to look at when a comparison fails (test tmp folder).
std::string dumpForInspection(const Image& image, const std::string& name);

}  // namespace lv::test
