#include "imaging/ImageEffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "imaging/LayerTiles.h"
#include "platform/geometry/AffineTransform.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/Path.h"
#include "platform/runtime/BackgroundQueue.h"

namespace lv {

namespace {

constexpr double kPi = std::numbers::pi;

// A turn by a multiple of a quarter turn with exact matrix entries: the crop
// mapping must land on whole pixels, and sin(π) is not exactly 0 in floating point.
AffineTransform quarterTurns(int quarters) {
  switch (((quarters % 4) + 4) % 4) {
    case 1:
      return {0, 1, -1, 0, 0, 0};  // (u, v) → (−v, u)
    case 2:
      return {-1, 0, 0, -1, 0, 0};  // (u, v) → (−u, −v)
    case 3:
      return {0, -1, 1, 0, 0, 0};  // (u, v) → (v, −u)
    default:
      return {};
  }
}

// Opaque bitmaps leave their top byte undefined; read them as fully opaque.
uint32_t opaqueBits(const Bitmap& b) { return b.format() == PixelFormat::Rgb24 ? 0xff000000u : 0; }

}  // namespace

Image cropImage(const Image& receiver, Rect rect) {
  if (!receiver) return {};
  const Size size = receiver.size();
  const double w = size.width, h = size.height, s = receiver.scale();
  // Shown points to stored pixels: R(s·p + (tx, ty)). The translation is in points
  // while the scale has already made pixels; for scale-1 pictures the two agree.
  AffineTransform rotation;
  double tx = 0, ty = 0;
  switch (receiver.orientation()) {
    case Orientation::Down:  // −π: (w − s·x, h − s·y)
      rotation = quarterTurns(-2);
      tx = -w;
      ty = -h;
      break;
    case Orientation::Left:  // +π/2: (h − s·y, s·x)
      rotation = quarterTurns(1);
      ty = -h;
      break;
    case Orientation::Right:  // −π/2: (s·y, w − s·x)
      rotation = quarterTurns(-1);
      tx = -w;
      break;
    default:  // up and the mirrored codes: (s·x, s·y)
      break;
  }
  const AffineTransform toPixels = rotation.translated(tx, ty).scaled(s, s);
  auto piece = receiver.bitmap()->cropped(toPixels.apply(rect));
  if (!piece) return {};
  return Image(std::move(piece), receiver.scale(), receiver.orientation());
}

Image imageAtRect(const Image& receiver, Rect rect) {
  if (!receiver) return {};
  auto piece = receiver.bitmap()->cropped(rect);
  if (!piece) return {};
  return Image(std::move(piece));
}

namespace {

enum class Proportional { Cover, Fit };

Image scaleProportionally(const Image& receiver, Size target, Proportional mode) {
  if (!receiver) return {};
  const Size size = receiver.size();
  const double w = size.width, h = size.height, tw = target.width, th = target.height;
  Rect drawn(0, 0, tw, th);
  if (!(w == tw && h == th)) {
    const double fw = tw / w, fh = th / h;
    const double f = mode == Proportional::Cover ? std::max(fw, fh) : std::min(fw, fh);
    double x = 0, y = 0;
    // The picture is centred along the side it does not fill (Fit) or overflows (Cover).
    const bool centreVertically = mode == Proportional::Cover ? fw > fh : fw < fh;
    const bool centreHorizontally = mode == Proportional::Cover ? fw < fh : fw > fh;
    if (centreVertically)
      y = (th - h * f) * 0.5;
    else if (centreHorizontally)
      x = (tw - w * f) * 0.5;
    drawn = Rect(x, y, w * f, h * f);
  }
  ImageContext ctx = ImageContext::unit(target);
  ctx.context().drawImage(receiver, drawn);
  return ctx.takeImage();
}

}  // namespace

Image imageByScalingProportionallyToMinimumSize(const Image& receiver, Size targetSize) {
  return scaleProportionally(receiver, targetSize, Proportional::Cover);
}

Image imageByScalingProportionallyToSize(const Image& receiver, Size targetSize) {
  return scaleProportionally(receiver, targetSize, Proportional::Fit);
}

Image imageByScalingToSize(const Image& receiver, Size targetSize) {
  if (!receiver) return {};
  ImageContext ctx = ImageContext::unit(targetSize);
  ctx.context().drawImage(receiver, Rect({}, targetSize));
  return ctx.takeImage();
}

Image imageRotatedByRadians(const Image& receiver, double radians) {
  return imageRotatedByDegrees(receiver, radians * 180.0 / kPi);
}

Image detail::imageRotatedByDegreesDrawn(const Image& receiver, double degrees) {
  if (!receiver) return {};
  const double theta = degrees * kPi / 180.0;
  const Size size = receiver.size();
  const double w = size.width, h = size.height;
  // The bounding box of a w × h frame turned by θ about its centre.
  const Size box(std::fabs(w * std::cos(theta)) + std::fabs(h * std::sin(theta)),
                 std::fabs(w * std::sin(theta)) + std::fabs(h * std::cos(theta)));
  ImageContext ctx = ImageContext::unit(box);
  GraphicsContext& gc = ctx.context();
  gc.translate(box.width * 0.5, box.height * 0.5);
  gc.rotate(theta);
  // The bitmap call draws with y up; flipping here makes the bitmap come out upright.
  gc.scale(1, -1);
  gc.drawBitmap(receiver, Rect(-w * 0.5, -h * 0.5, w, h));
  return ctx.takeImage();
}

namespace {

// Whole quarter turns for an angle that is an exact multiple of 90 degrees within
// one full turn either way; nothing for any other angle.
std::optional<int> exactQuarterTurns(double degrees) {
  const double q = degrees / 90.0;
  if (!(std::fabs(q) <= 4) || q != std::trunc(q)) return std::nullopt;
  return ((static_cast<int>(q) % 4) + 4) % 4;
}

// True when the bitmap drawn into the picture's size in points lands pixel for
// pixel: scale 1 and no quarter-turn orientation swapping the sides.
bool drawsPixelForPixel(const Image& image) {
  const Size size = image.size();
  return image.scale() == 1.0 && size.width == image.pixelWidth() && size.height == image.pixelHeight();
}

// Runs `work(begin, end)` over the rows [0, rows), on two threads when the picture
// is big enough to gain from it: one memory-bound pass over a photo leaves the
// second core idle otherwise. The second band goes to the background queue, and
// comes back to this thread when the queue is busy. The bands meet on a multiple
// of `align` rows.
template <class Work>
void inTwoBands(int rows, size_t pixels, int align, const Work& work) {
  constexpr size_t kParallelPixels = size_t{1} << 22;  // 4 MP
  const int middle = rows / 2 / align * align;
  if (pixels < kParallelPixels || middle == 0 || BackgroundQueue::coreCount() < 2) {
    work(0, rows);
    return;
  }
  BackgroundQueue::global().alongside([&] { work(0, middle); }, [&] { work(middle, rows); });
}

// Writes `src` with its sides swapped into `dst` for the destination rows
// [yBegin, yEnd) (yBegin a multiple of 4): dst(X, Y) = src(sx, sy) with
// sx = Y, or w − 1 − Y when `colsReversed`, and sy = X, or h − 1 − X when
// `rowsReversed`. That is a quarter turn clockwise (rows reversed), anticlockwise
// (columns reversed), a transpose (neither) or the other diagonal's mirror (both).
// The work goes tile by tile, each tile small enough that the source rows it reads
// and the rows it writes stay in the cache; inside a tile, 4 × 4 blocks are turned
// in registers. `alpha` is or-ed into every pixel.
void writeSidesSwapped(const Bitmap& src, Bitmap& dst, bool rowsReversed, bool colsReversed, uint32_t alpha, int yBegin,
                       int yEnd) {
  const int w = src.width(), h = src.height();
  const int dw = h, dh = w;
  const uint8_t* sdata = src.data();
  const size_t sstride = static_cast<size_t>(src.stride());
  uint8_t* ddata = dst.mutableData();
  const size_t dstride = static_cast<size_t>(dst.stride());
  auto srcAt = [&](int x, int y) { return sdata + static_cast<size_t>(y) * sstride + static_cast<size_t>(x) * 4; };
  auto dstAt = [&](int x, int y) { return ddata + static_cast<size_t>(y) * dstride + static_cast<size_t>(x) * 4; };
  auto putOne = [&](int X, int Y) {
    uint32_t v;
    std::memcpy(&v, srcAt(colsReversed ? w - 1 - Y : Y, rowsReversed ? h - 1 - X : X), 4);
    v |= alpha;
    std::memcpy(dstAt(X, Y), &v, 4);
  };
#if defined(__SSE2__)
  const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(alpha));
  // Block at dst (X, Y): four source rows of four pixels, transposed.
  auto putBlock = [&](int X, int Y) {
    __m128i r[4];
    for (int j = 0; j < 4; ++j) {
      const uint8_t* p = srcAt(colsReversed ? w - 4 - Y : Y, rowsReversed ? h - 1 - X - j : X + j);
      r[j] = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), alphaBits);
    }
    const __m128i t0 = _mm_unpacklo_epi32(r[0], r[1]), t1 = _mm_unpacklo_epi32(r[2], r[3]);
    const __m128i t2 = _mm_unpackhi_epi32(r[0], r[1]), t3 = _mm_unpackhi_epi32(r[2], r[3]);
    // Column k of the four rows, for k = 0 … 3.
    const __m128i col[4] = {_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1), _mm_unpacklo_epi64(t2, t3),
                            _mm_unpackhi_epi64(t2, t3)};
    for (int k = 0; k < 4; ++k)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dstAt(X, Y + k)), col[colsReversed ? 3 - k : k]);
  };
  constexpr int kTile = 64;  // a multiple of 4
  const int dw4 = dw & ~3, dh4 = dh & ~3;
  const int blockEnd = std::min(yEnd, dh4);
  for (int y0 = yBegin; y0 < blockEnd; y0 += kTile) {
    const int y1 = std::min(y0 + kTile, blockEnd);
    for (int x0 = 0; x0 < dw4; x0 += kTile) {
      const int x1 = std::min(x0 + kTile, dw4);
      for (int y = y0; y < y1; y += 4)
        for (int x = x0; x < x1; x += 4) putBlock(x, y);
    }
  }
  // What is left of the last rows and columns, pixel by pixel.
  for (int y = yBegin; y < yEnd; ++y)
    for (int x = y < dh4 ? dw4 : 0; x < dw; ++x) putOne(x, y);
#else
  (void)dh;
  constexpr int kTile = 32;
  for (int y0 = yBegin; y0 < yEnd; y0 += kTile)
    for (int x0 = 0; x0 < dw; x0 += kTile)
      for (int y = y0; y < std::min(y0 + kTile, yEnd); ++y)
        for (int x = x0; x < std::min(x0 + kTile, dw); ++x) putOne(x, y);
#endif
}

// A 32-bit bitmap shown upright by orientation code `o` (as Image::bitmapToShown
// maps it), written pixel by pixel without resampling. What the drawing path gives
// for these whole-pixel maps is an exact copy of each pixel into an ARGB32 bitmap,
// so this is the same picture, made in the time of a memory copy.
std::shared_ptr<Bitmap> uprightBitmap(const Bitmap& src, Orientation o) {
  const int w = src.width(), h = src.height();
  const bool swap = o == Orientation::Left || o == Orientation::Right || o == Orientation::LeftMirrored ||
                    o == Orientation::RightMirrored;
  auto out = Bitmap::createForOverwrite(swap ? h : w, swap ? w : h, PixelFormat::Argb32);
  if (!out) return nullptr;
  const uint32_t alpha = opaqueBits(src);
  const uint8_t* sdata = src.data();
  const size_t sstride = static_cast<size_t>(src.stride());
  uint8_t* ddata = out->mutableData();
  const size_t dstride = static_cast<size_t>(out->stride());
  auto srcRow = [&](int y) { return reinterpret_cast<const uint32_t*>(sdata + static_cast<size_t>(y) * sstride); };
  auto dstRow = [&](int y) { return reinterpret_cast<uint32_t*>(ddata + static_cast<size_t>(y) * dstride); };

  const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (!swap) {
    // Rows keep their length: read each destination row from one source row,
    // forwards or backwards.
    const bool rowsReversed = o == Orientation::Down || o == Orientation::DownMirrored;
    const bool colsReversed = o == Orientation::Down || o == Orientation::UpMirrored;
    inTwoBands(h, pixels, 1, [&](int begin, int end) {
      for (int y = begin; y < end; ++y) {
        uint32_t* d = dstRow(y);
        const uint32_t* s = srcRow(rowsReversed ? h - 1 - y : y);
        if (!colsReversed && alpha == 0) {
          std::memcpy(d, s, static_cast<size_t>(w) * 4);
        } else if (!colsReversed) {
          for (int x = 0; x < w; ++x) d[x] = s[x] | alpha;
        } else {
          for (int x = 0; x < w; ++x) d[x] = s[w - 1 - x] | alpha;
        }
      }
    });
  } else {
    const bool rowsReversed = o == Orientation::Right || o == Orientation::RightMirrored;
    const bool colsReversed = o == Orientation::Left || o == Orientation::RightMirrored;
    inTwoBands(w, pixels, 64, [&](int begin, int end) {
      writeSidesSwapped(src, *out, rowsReversed, colsReversed, alpha, begin, end);
    });
  }
  out->pixelsChanged();
  return out;
}

}  // namespace

Image imageRotatedByDegrees(const Image& receiver, double degrees) {
  if (receiver && drawsPixelForPixel(receiver)) {
    if (const auto quarters = exactQuarterTurns(degrees)) {
      // Turning clockwise by q quarters shows the bitmap as orientation code Up,
      // Right, Down or Left does.
      constexpr Orientation kTurned[] = {Orientation::Up, Orientation::Right, Orientation::Down, Orientation::Left};
      if (auto turned = uprightBitmap(*receiver.bitmap(), kTurned[*quarters])) return Image(std::move(turned));
    }
  }
  return detail::imageRotatedByDegreesDrawn(receiver, degrees);
}

Image imageRotatedByAxis(const Image& receiver, uint64_t axis) {
  if (!receiver) return {};
  const Size size = receiver.size();
  ImageContext ctx = ImageContext::unit(size);
  GraphicsContext& gc = ctx.context();
  if (axis == 2) {
    // Undo the bitmap call's upside-down drawing, then mirror left to right.
    gc.translate(0, size.height);
    gc.scale(1, -1);
    gc.translate(size.width, 0);
    gc.scale(-1, 1);
  }
  // Any other axis leaves the bitmap call's flip in place: a top-to-bottom mirror.
  gc.drawBitmap(receiver, Rect({}, size));
  return ctx.takeImage();
}

Image detail::addImageDrawn(const Image& receiver, const Image& overlay) {
  if (!receiver) return {};
  // At the receiver's own scale: the result keeps its pixels, whatever the
  // overlay's size and scale.
  const Rect whole({}, receiver.size());
  ImageContext ctx(whole.size, receiver.scale());
  ctx.context().drawImage(receiver, whole);
  ctx.context().drawImage(overlay, whole);
  return ctx.takeImage();
}

namespace {

// `over` laid over `under`, premultiplied, rounded the way the compositor rounds:
// each channel is over + round(under × (255 − over's alpha) ÷ 255), saturated.
uint32_t overPixel(uint32_t over, uint32_t under) {
  const uint32_t keep = 255 - (over >> 24);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t t = ((under >> shift) & 0xff) * keep + 0x80;
    t = (t + (t >> 8)) >> 8;
    out |= std::min<uint32_t>(((over >> shift) & 0xff) + t, 255) << shift;
  }
  return out;
}

// Rows [begin, end) of `overlay` laid over `receiver` into `out`.
// Only the columns [x0, x1) are written.
void composeRowsOver(const Bitmap& receiver, const Bitmap& overlay, Bitmap& out, uint32_t underBits, uint32_t overBits,
                     int begin, int end, int x0, int x1) {
  const int w = x1;
  for (int y = begin; y < end; ++y) {
    const uint8_t* under = receiver.data() + static_cast<size_t>(y) * receiver.stride();
    const uint8_t* over = overlay.data() + static_cast<size_t>(y) * overlay.stride();
    uint8_t* dst = out.mutableData() + static_cast<size_t>(y) * out.stride();
    auto putOver = [&](int x) {
      uint32_t s, d;
      std::memcpy(&s, over + x * 4, 4);
      std::memcpy(&d, under + x * 4, 4);
      const uint32_t v = overPixel(s | overBits, d | underBits);
      std::memcpy(dst + x * 4, &v, 4);
    };
    int x = x0;
#if defined(__SSE2__)
    // Up to the first pixel on a 16-byte boundary of the new row, one by one.
    for (; x < w && (reinterpret_cast<uintptr_t>(dst + x * 4) & 15) != 0; ++x) putOver(x);
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i by257 = _mm_set1_epi16(0x101);
    const __m128i underOr = _mm_set1_epi32(static_cast<int>(underBits));
    const __m128i overOr = _mm_set1_epi32(static_cast<int>(overBits));
    for (; x + 4 <= w; x += 4) {
      const __m128i s = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(over + x * 4)), overOr);
      const __m128i d = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(under + x * 4)), underOr);
      const __m128i alpha = _mm_srli_epi32(s, 24);
      __m128i result;
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) {
        result = d;
      } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, full)) == 0xffff) {
        result = s;
      } else {
        __m128i keep = _mm_sub_epi32(full, alpha);
        keep = _mm_or_si128(keep, _mm_slli_epi32(keep, 8));
        keep = _mm_or_si128(keep, _mm_slli_epi32(keep, 16));
        auto scale = [&](__m128i d16, __m128i k16) {
          return _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(d16, k16), half), by257);
        };
        const __m128i lo = scale(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(keep, zero));
        const __m128i hi = scale(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(keep, zero));
        result = _mm_adds_epu8(s, _mm_packus_epi16(lo, hi));
      }
      // The new bitmap is not read again here: write past the cache.
      _mm_stream_si128(reinterpret_cast<__m128i*>(dst + x * 4), result);
    }
#endif
    for (; x < w; ++x) putOver(x);
  }
#if defined(__SSE2__)
  _mm_sfence();  // this thread's writes past the cache are done before it reports back
#endif
}

// `overlay` laid over `receiver` (same pixel size) into a new ARGB32 bitmap in one
// pass: each pixel is read once from each picture and written once. Runs of four
// clear overlay pixels copy the receiver and runs of four opaque ones copy the
// overlay, which is most of a drawing laid over a photo.
std::shared_ptr<Bitmap> composedOver(const Bitmap& receiver, const Bitmap& overlay) {
  const int w = receiver.width(), h = receiver.height();
  auto out = Bitmap::createForOverwrite(w, h, PixelFormat::Argb32);
  if (!out) return nullptr;
  const uint32_t underBits = opaqueBits(receiver), overBits = opaqueBits(overlay);
  inTwoBands(h, static_cast<size_t>(w) * static_cast<size_t>(h), 1, [&](int begin, int end) {
    composeRowsOver(receiver, overlay, *out, underBits, overBits, begin, end, 0, w);
  });
  out->pixelsChanged();
  return out;
}

}  // namespace

Image addImage(const Image& receiver, const Image& overlay) {
  // An upright overlay of the receiver's pixel size lands pixel for pixel on a
  // receiver that does too: drawing the receiver over transparency copies it, and
  // the overlay is composited over that with no resampling, padding or clip.
  if (receiver && overlay && receiver.orientation() == Orientation::Up && overlay.orientation() == Orientation::Up &&
      overlay.pixelWidth() == receiver.pixelWidth() && overlay.pixelHeight() == receiver.pixelHeight()) {
    if (auto out = composedOver(*receiver.bitmap(), *overlay.bitmap())) return Image(std::move(out), receiver.scale());
  }
  return detail::addImageDrawn(receiver, overlay);
}

PixelRect inkedBounds(const Bitmap& bitmap) {
  const int w = bitmap.width(), h = bitmap.height();
  if (bitmap.format() == PixelFormat::Rgb24) return {0, 0, w, h};
  int minX = w, minY = h, maxX = -1, maxY = -1;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(bitmap.data() + static_cast<size_t>(y) * bitmap.stride());
    int first = 0;
    while (first < w && row[first] == 0) ++first;
    if (first == w) continue;
    int last = w - 1;
    while (row[last] == 0) --last;
    minX = std::min(minX, first);
    maxX = std::max(maxX, last);
    if (maxY < 0) minY = y;
    maxY = y;
  }
  if (maxY < 0) return {};
  return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

std::vector<PixelRect> tilesUnderOverlay(int width, int height, const Image& overlay, int side) {
  std::vector<PixelRect> tiles;
  if (width <= 0 || height <= 0 || side <= 0 || !overlay) return tiles;
  auto everyTile = [&] {
    for (int y = 0; y < height; y += side)
      for (int x = 0; x < width; x += side)
        tiles.push_back({x, y, std::min(side, width - x), std::min(side, height - y)});
  };
  const Bitmap& ink = *overlay.bitmap();
  if (overlay.orientation() != Orientation::Up || ink.format() == PixelFormat::Rgb24) {
    everyTile();
    return tiles;
  }
  const PixelRect box = inkedBounds(ink);
  if (box.isEmpty()) return tiles;
  const int ow = ink.width(), oh = ink.height();
  // Overlay pixels per picture pixel. The smoothing of a stretched picture reads
  // the two nearest overlay pixels each way when enlarging, and about `k` of
  // them when shrinking: a margin of that many more keeps every pixel it may
  // read inside the span looked at.
  const double kx = static_cast<double>(ow) / width, ky = static_cast<double>(oh) / height;
  const int mx = 2 + static_cast<int>(std::ceil(std::max(kx, 1.0))),
            my = 2 + static_cast<int>(std::ceil(std::max(ky, 1.0)));
  // The overlay span [first, last] a span of picture pixels [p0, p1) may read.
  auto span = [](int p0, int p1, double k, int margin, int limit) {
    const int first = static_cast<int>(std::floor((p0 + 0.5) * k - 0.5)) - margin;
    const int last = static_cast<int>(std::ceil((p1 - 0.5) * k - 0.5)) + margin;
    return std::pair<int, int>{std::clamp(first, 0, limit - 1), std::clamp(last, 0, limit - 1)};
  };
  for (int ty = 0; ty < height; ty += side) {
    const int th = std::min(side, height - ty);
    auto [v0, v1] = span(ty, ty + th, ky, my, oh);
    v0 = std::max(v0, box.y);
    v1 = std::min(v1, box.maxY() - 1);
    if (v0 > v1) continue;
    for (int tx = 0; tx < width; tx += side) {
      const int tw = std::min(side, width - tx);
      auto [u0, u1] = span(tx, tx + tw, kx, mx, ow);
      u0 = std::max(u0, box.x);
      u1 = std::min(u1, box.maxX() - 1);
      if (u0 > u1) continue;
      bool inked = false;
      for (int v = v0; v <= v1 && !inked; ++v) {
        const auto* row = reinterpret_cast<const uint32_t*>(ink.data() + static_cast<size_t>(v) * ink.stride());
        for (int u = u0; u <= u1; ++u)
          if (row[u] != 0) {
            inked = true;
            break;
          }
      }
      if (inked) tiles.push_back({tx, ty, tw, th});
    }
  }
  return tiles;
}

void addImageWithin(const std::shared_ptr<Bitmap>& canvas, double scale, const Image& overlay,
                    const std::vector<PixelRect>& tiles) {
  if (!canvas || !overlay || tiles.empty()) return;
  InPlaceContext ctx(canvas, scale, tiles);
  ctx.context().drawImage(overlay, Rect({}, ctx.size()));
  ctx.finish();
}

void copyOpaque(const Bitmap& source, Bitmap& out) {
  if (out.width() != source.width() || out.height() != source.height() || out.format() != PixelFormat::Argb32) return;
  const uint32_t alpha = opaqueBits(source);
  const size_t rowBytes = static_cast<size_t>(source.width()) * 4;
  inTwoBands(source.height(), static_cast<size_t>(source.width()) * static_cast<size_t>(source.height()), 1,
             [&](int begin, int end) {
               for (int y = begin; y < end; ++y) {
                 const uint8_t* from = source.data() + static_cast<size_t>(y) * source.stride();
                 uint8_t* to = out.mutableData() + static_cast<size_t>(y) * out.stride();
                 if (alpha == 0) {
                   std::memcpy(to, from, rowBytes);
                   continue;
                 }
                 for (int x = 0; x < source.width(); ++x) {
                   uint32_t v;
                   std::memcpy(&v, from + static_cast<size_t>(x) * 4, 4);
                   v |= alpha;
                   std::memcpy(to + static_cast<size_t>(x) * 4, &v, 4);
                 }
               }
             });
  out.pixelsChanged();
}

Image addImageInBox(const Image& receiver, const Image& overlay, PixelRect box) {
  const bool pixelForPixel =
      receiver && overlay && receiver.orientation() == Orientation::Up && overlay.orientation() == Orientation::Up &&
      overlay.pixelWidth() == receiver.pixelWidth() && overlay.pixelHeight() == receiver.pixelHeight() &&
      receiver.bitmap()->format() == PixelFormat::Argb32;
  if (!pixelForPixel) return addImage(receiver, overlay);
  const Bitmap& under = *receiver.bitmap();
  const int x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
  const int x1 = std::min(under.width(), box.maxX()), y1 = std::min(under.height(), box.maxY());
  std::shared_ptr<Bitmap> out = under.copy();
  if (!out) return addImage(receiver, overlay);
  if (x1 > x0 && y1 > y0)
    composeRowsOver(under, *overlay.bitmap(), *out, 0, opaqueBits(*overlay.bitmap()), y0, y1, x0, x1);
  out->pixelsChanged();
  return Image(std::move(out), receiver.scale());
}

Image drawImageInRect(const Image& receiver, const Image& overlay, Rect rect) {
  if (!receiver) return {};
  const Rect whole({}, receiver.size());
  ImageContext ctx = ImageContext::screen(whole.size);
  ctx.context().drawImage(receiver, whole);
  ctx.context().drawImage(overlay, rect);
  return ctx.takeImage();
}

Image drawOverlayWithColor(const Image& receiver, const Color& color) {
  if (!receiver) return {};
  const Rect whole({}, receiver.size());
  ImageContext ctx = ImageContext::screen(whole.size);
  GraphicsContext& gc = ctx.context();
  gc.drawImage(receiver, whole);
  gc.setFillColor(color);
  gc.setBlendMode(BlendMode::Normal);
  gc.fillRect(whole);
  return ctx.takeImage();
}

Image makeRoundedImageRadius(const Image& /*receiver*/, const Image& picture, float /*radius*/) {
  if (!picture) return {};
  // A layer of the picture's size showing its stored bitmap stretched to the frame,
  // masked to its bounds with corner radius 10; the caller's radius does not reach it.
  constexpr double kCornerRadius = 10;
  const Rect frame({}, picture.size());
  ImageContext ctx = ImageContext::unit(frame.size);
  GraphicsContext& gc = ctx.context();
  gc.clipToPath(Path::roundedRect(frame, kCornerRadius));
  // Layer contents show the stored bitmap upright whatever the orientation code.
  gc.drawImage(Image(picture.bitmap(), picture.scale(), Orientation::Up), frame);
  return ctx.takeImage();
}

Image fixOrientation(const Image& receiver) {
  if (!receiver || receiver.orientation() == Orientation::Up) return receiver;
  // A picture of scale 1 is drawn pixel for pixel onto its upright grid: move the
  // pixels instead (camera and library pictures all come here).
  if (receiver.scale() == 1 && receiver.bitmap()->format() == PixelFormat::Argb32) {
    if (auto upright = uprightBitmap(*receiver.bitmap(), receiver.orientation())) return Image(std::move(upright));
  }
  return detail::fixOrientationDrawn(receiver);
}

Image detail::fixOrientationDrawn(const Image& receiver) {
  if (!receiver || receiver.orientation() == Orientation::Up) return receiver;
  const Size size = receiver.size();
  const double w = size.width, h = size.height;
  // Built in the bitmap's own coordinates (origin bottom-left, y up); each step is
  // put in front of the ones before it.
  AffineTransform t;
  bool quarterTurn = false;
  switch (receiver.orientation()) {
    case Orientation::Down:
    case Orientation::DownMirrored:
      t = t.translated(w, h).rotated(kPi);
      break;
    case Orientation::Left:
    case Orientation::LeftMirrored:
      t = t.translated(w, 0).rotated(kPi / 2);
      quarterTurn = true;
      break;
    case Orientation::Right:
    case Orientation::RightMirrored:
      t = t.translated(0, h).rotated(-kPi / 2);
      quarterTurn = true;
      break;
    default:
      break;
  }
  switch (receiver.orientation()) {
    case Orientation::UpMirrored:
    case Orientation::DownMirrored:
      t = t.translated(w, 0).scaled(-1, 1);
      break;
    case Orientation::LeftMirrored:
    case Orientation::RightMirrored:
      t = t.translated(h, 0).scaled(-1, 1);
      break;
    default:
      break;
  }
  ImageContext ctx = ImageContext::bitmap(static_cast<int>(w), static_cast<int>(h), receiver.bitmap()->format());
  if (!ctx.isValid()) return {};
  GraphicsContext& gc = ctx.context();
  gc.concat(t);
  gc.drawBitmap(receiver, quarterTurn ? Rect(0, 0, h, w) : Rect(0, 0, w, h));
  return ctx.takeImage();
}

Image scaledToSize(const Image& receiver, Size targetSize) {
  if (!receiver) return {};
  ImageContext ctx = ImageContext::screen(targetSize);
  ctx.context().drawImage(receiver, Rect({}, targetSize));
  return ctx.takeImage();
}

}  // namespace lv
