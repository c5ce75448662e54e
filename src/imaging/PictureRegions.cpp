/*
 * Edits a copy of a picture's upright pixels within rectangles given in points. pixelRectForPoints
 * turns a rectangle into clipped whole pixels, and copyOfPixels makes the working bitmap.
 * blurPixelsInPlace or drawPieceOver's blend loop then changes it, before pixelsChanged() and
 * wrapping at the picture's scale. The blur averages the region into coarse cells, box-blurs them
 * and samples them back, so its cost follows the radius-to-cell ratio, not the pixel count.
 */
#include "imaging/PictureRegions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/graphics/ImageContext.h"

namespace lv {

namespace {

// The box blur runs on a grid of cells at most this many times smaller than its
// radius: a strong blur of a large square needs no more detail than that, and
// the work stays the same whatever the square's size in pixels.
constexpr double kCellsPerRadius = 8;

// The picture's pixels as shown, upright: its own bitmap when it is upright.
std::shared_ptr<const Bitmap> uprightPixels(const Image& picture) {
  // A rotated or mirrored picture is drawn once into a context of its shown size, so later pixel
  // offsets match what is shown.
  if (picture.orientation() == Orientation::Up) return picture.bitmap();
  ImageContext ctx(picture.size(), picture.scale());
  ctx.context().drawImage(picture, Rect({}, picture.size()));
  return ctx.takeImage().bitmap();
}

uint8_t* rowOf(Bitmap& b, int y) { return b.mutableData() + static_cast<std::size_t>(y) * b.stride(); }

// One box pass along a line of `count` cells of four channels, `step` floats
// apart, edges extended: each cell becomes the mean of the 2·radius + 1 cells
// around it. `scratch` holds a copy of the line.
void boxLine(float* line, int count, std::size_t step, int radius, std::vector<float>& scratch) {
  scratch.resize(static_cast<std::size_t>(count) * 4);
  // The line is copied first because the loop below overwrites each cell while the running sum
  // still reads cells ahead of it and behind it.
  for (int i = 0; i < count; ++i) std::memcpy(&scratch[i * 4], line + i * step, 4 * sizeof(float));
  auto at = [&](int i, int c) { return scratch[static_cast<std::size_t>(std::clamp(i, 0, count - 1)) * 4 + c]; };
  const float inverse = 1.0F / static_cast<float>(2 * radius + 1);
  float sum[4] = {0, 0, 0, 0};
  // The first window, centred on cell 0, reaches before the line's start, where clamped reads
  // repeat the edge cell. Example: with radius 1 over a, b, c, the sum starts at a + a + b.
  for (int c = 0; c < 4; ++c)
    for (int i = -radius; i <= radius; ++i) sum[c] += at(i, c);
  for (int i = 0; i < count; ++i) {
    float* cell = line + i * step;
    for (int c = 0; c < 4; ++c) {
      cell[c] = sum[c] * inverse;
      // Slides the window one cell by adding the cell that enters on the right and dropping the
      // one that leaves on the left, so each cell costs the same whatever the radius.
      sum[c] += at(i + radius + 1, c) - at(i - radius, c);
    }
  }
}

}  // namespace

Rect pixelRectForPoints(const Image& picture, const Rect& rect) {
  if (!picture || rect.isNull()) return {};
  const double s = picture.scale();
  const Rect r = rect.standardized();
  // Rounds each edge separately, then clips to the bitmap. Example: at scale 2, x from 10.3 to
  // 20.6 points becomes pixels 21 to 41, 20 wide.
  const double x0 = std::max(0.0, std::round(r.minX() * s));
  const double y0 = std::max(0.0, std::round(r.minY() * s));
  const Size size = picture.size();
  const double x1 = std::min(std::round(size.width * s), std::round(r.maxX() * s));
  const double y1 = std::min(std::round(size.height * s), std::round(r.maxY() * s));
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

void blurPixelsInPlace(Bitmap& bitmap, const Rect& pixels, double radius) {
  const int x0 = static_cast<int>(pixels.minX()), y0 = static_cast<int>(pixels.minY());
  const int w = static_cast<int>(pixels.width()), h = static_cast<int>(pixels.height());
  if (w <= 0 || h <= 0 || radius <= 0) return;
  // Cells of k × k pixels, each the mean of its pixels.
  const int k = std::max(1, static_cast<int>(radius / kCellsPerRadius));
  // Example: radius 100 gives k 12 and a cell radius of lround(100 / 12) = 8. A region 250 pixels
  // wide then gets 21 cells across, the last holding 10 columns.
  const int cw = (w + k - 1) / k, ch = (h + k - 1) / k;
  std::vector<float> cells(static_cast<std::size_t>(cw) * ch * 4, 0.0F);
  std::vector<float> counts(static_cast<std::size_t>(cw) * ch, 0.0F);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = rowOf(bitmap, y0 + y) + static_cast<std::size_t>(x0) * 4;
    const std::size_t cellRow = static_cast<std::size_t>(y / k) * cw;
    for (int x = 0; x < w; ++x) {
      const std::size_t cell = cellRow + static_cast<std::size_t>(x / k);
      for (int c = 0; c < 4; ++c) cells[cell * 4 + c] += static_cast<float>(row[x * 4 + c]);
      counts[cell] += 1;
    }
  }
  // Every cell holds at least one pixel, since (cw − 1)·k < w, so no count is zero. Partial cells
  // at the right and bottom edges average only the pixels they hold.
  for (std::size_t i = 0; i < counts.size(); ++i)
    for (int c = 0; c < 4; ++c) cells[i * 4 + c] /= counts[i];

  // Three box passes each way approach a Gaussian blur of about the radius.
  const int cellRadius = std::max(1, static_cast<int>(std::lround(radius / k)));
  std::vector<float> scratch;
  for (int pass = 0; pass < 3; ++pass)
    for (int y = 0; y < ch; ++y) boxLine(&cells[static_cast<std::size_t>(y) * cw * 4], cw, 4, cellRadius, scratch);
  for (int pass = 0; pass < 3; ++pass)
    for (int x = 0; x < cw; ++x)
      boxLine(&cells[static_cast<std::size_t>(x) * 4], ch, static_cast<std::size_t>(cw) * 4, cellRadius, scratch);

  // Back to pixels: each pixel samples the cells bilinearly at its centre.
  struct Tap {
    int first, second;
    float weight;  // of the second
  };
  auto taps = [k](int count, int cellsAcross) {
    std::vector<Tap> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      // Places the pixel centre in cell coordinates, where cell j's centre lies at j, clamped to
      // the outer centres. Example: with k 12, pixel 18 sits at 1.04, just past cell 1 towards
      // cell 2. With k 1, each pixel maps exactly onto its own cell.
      const double at = std::clamp((i + 0.5) / k - 0.5, 0.0, static_cast<double>(cellsAcross - 1));
      const int first = static_cast<int>(at);
      out[static_cast<std::size_t>(i)] = {first, std::min(first + 1, cellsAcross - 1), static_cast<float>(at - first)};
    }
    return out;
  };
  const std::vector<Tap> across = taps(w, cw), down = taps(h, ch);
  const bool premultiplied = bitmap.format() == PixelFormat::Argb32;
  for (int y = 0; y < h; ++y) {
    const Tap& ty = down[static_cast<std::size_t>(y)];
    const float* upper = &cells[static_cast<std::size_t>(ty.first) * cw * 4];
    const float* lower = &cells[static_cast<std::size_t>(ty.second) * cw * 4];
    uint8_t* row = rowOf(bitmap, y0 + y) + static_cast<std::size_t>(x0) * 4;
    for (int x = 0; x < w; ++x) {
      const Tap& tx = across[static_cast<std::size_t>(x)];
      float value[4];
      for (int c = 0; c < 4; ++c) {
        const float top = upper[tx.first * 4 + c] + (upper[tx.second * 4 + c] - upper[tx.first * 4 + c]) * tx.weight;
        const float bottom = lower[tx.first * 4 + c] + (lower[tx.second * 4 + c] - lower[tx.first * 4 + c]) * tx.weight;
        value[c] = std::clamp(top + (bottom - top) * ty.weight + 0.5F, 0.0F, 255.0F);
      }
      uint8_t bytes[4];
      for (int c = 0; c < 4; ++c) bytes[c] = static_cast<uint8_t>(value[c]);
      // Premultiplied colour never exceeds its alpha (the top byte of the pixel word).
      uint32_t pixel;
      std::memcpy(&pixel, bytes, 4);
      // Each channel is rounded on its own, so a colour byte could come out above alpha. Clamping
      // each one to alpha keeps the pixel valid premultiplied; RGB24 bitmaps skip this.
      if (premultiplied) {
        const uint32_t a = pixel >> 24;
        pixel = (a << 24) | (std::min((pixel >> 16) & 0xffu, a) << 16) | (std::min((pixel >> 8) & 0xffu, a) << 8) |
                std::min(pixel & 0xffu, a);
      }
      std::memcpy(row + x * 4, &pixel, 4);
    }
  }
}

std::shared_ptr<Bitmap> copyOfPixels(const Bitmap& bitmap) {
  auto out = Bitmap::createForOverwrite(bitmap.width(), bitmap.height(), bitmap.format());
  if (!out) return nullptr;
  const std::size_t rowBytes = static_cast<std::size_t>(bitmap.width()) * 4;
  // With matching strides the row padding is copied too, in one call. Otherwise the rows are
  // copied one by one, width·4 bytes each.
  if (out->stride() == bitmap.stride()) {
    std::memcpy(out->mutableData(), bitmap.data(), static_cast<std::size_t>(bitmap.stride()) * bitmap.height());
  } else {
    for (int y = 0; y < bitmap.height(); ++y)
      std::memcpy(rowOf(*out, y), bitmap.data() + static_cast<std::size_t>(y) * bitmap.stride(), rowBytes);
  }
  return out;
}

Image blurSquares(const Image& picture, const std::vector<Rect>& squares) {
  if (!picture) return {};
  std::shared_ptr<Bitmap> out;
  for (const Rect& square : squares) {
    const Rect pixels = pixelRectForPoints(picture, square);
    if (pixels.isNull() || pixels.isEmpty()) continue;
    // The copy is made only once a square reaches the picture. A list that misses entirely
    // therefore costs nothing and hands back the picture itself, as does a failed copy.
    if (!out) {
      const auto source = uprightPixels(picture);
      if (!source || !(out = copyOfPixels(*source))) return picture;
    }
    // The radius comes from the square's full side in points, not from its clipped pixels.
    // Example: a 40-point square at scale 2 is 80 pixels across, so it is blurred with radius 20.
    const double side = std::max(std::fabs(square.width()), std::fabs(square.height())) * picture.scale();
    blurPixelsInPlace(*out, pixels, side * kHidingBlurShare);
  }
  if (!out) return picture;
  out->pixelsChanged();
  return Image(std::move(out), picture.scale());
}

Image blurSquare(const Image& picture, const Rect& rect) { return blurSquares(picture, {rect}); }

Image drawPieceOver(const Image& picture, const Bitmap& piece, int x, int y) {
  if (!picture) return {};
  const auto source = uprightPixels(picture);
  auto out = source ? copyOfPixels(*source) : nullptr;
  if (!out) return {};
  // Clips the piece to the picture. Example: x −3 starts at piece column 3, and a piece 10 wide at
  // x 95 over 100 pixels stops before column 5.
  const int fromX = std::max(0, -x), fromY = std::max(0, -y);
  const int toX = std::min(piece.width(), out->width() - x), toY = std::min(piece.height(), out->height() - y);
  for (int py = fromY; py < toY; ++py) {
    const auto* over = reinterpret_cast<const uint32_t*>(piece.data() + static_cast<std::size_t>(py) * piece.stride());
    auto* under = reinterpret_cast<uint32_t*>(rowOf(*out, y + py));
    for (int px = fromX; px < toX; ++px) {
      const uint32_t s = over[px];
      // Premultiplied source-over, giving source + destination·(255 − source alpha)/255, rounded.
      // A fully transparent source pixel is skipped, and an opaque one is copied as it is.
      const uint32_t keep = 255 - (s >> 24);
      if (keep == 255) continue;
      if (keep == 0) {
        under[x + px] = s;
        continue;
      }
      // An RGB24 destination counts as opaque in the blend.
      const uint32_t d = under[x + px] | (out->format() == PixelFormat::Rgb24 ? 0xff000000u : 0u);
      uint32_t result = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t channel = ((s >> shift) & 0xffu) + (((d >> shift) & 0xffu) * keep + 127) / 255;
        result |= std::min(channel, 255u) << shift;
      }
      under[x + px] = result;
    }
  }
  out->pixelsChanged();
  return Image(std::move(out), picture.scale());
}

}  // namespace lv
