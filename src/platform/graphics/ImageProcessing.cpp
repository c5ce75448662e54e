#include "platform/graphics/ImageProcessing.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace lv {

namespace {

bool describesPixels(const PixelBuffer& b) {
  return b.data != nullptr && b.width > 0 && b.height > 0 && b.rowBytes >= static_cast<size_t>(b.width) * 4;
}

Status checkPair(const PixelBuffer& source, const PixelBuffer& destination) {
  if (!describesPixels(source) || !describesPixels(destination)) return Error{"pixel buffer has no pixels"};
  if (source.width != destination.width || source.height != destination.height)
    return Error{"source and destination differ in size"};
  return ok();
}

bool overlaps(const PixelBuffer& a, const PixelBuffer& b) {
  const uint8_t* aEnd = a.data + a.rowBytes * (a.height - 1) + static_cast<size_t>(a.width) * 4;
  const uint8_t* bEnd = b.data + b.rowBytes * (b.height - 1) + static_cast<size_t>(b.width) * 4;
  return a.data < bEnd && b.data < aEnd;
}

// Rounded quotient of a non-negative sum by the kernel area, halves up. The
// reciprocal gives a guess that is off by at most one; the integer checks fix it.
struct AreaDivider {
  explicit AreaDivider(uint64_t area) : area(area), half(area / 2), inverse(1.0 / static_cast<double>(area)) {}
  uint8_t operator()(uint64_t sum) const {
    const uint64_t n = sum + half;
    // Signed conversions are the cheap ones; the values are far below 2⁶³.
    auto q = static_cast<uint64_t>(static_cast<int64_t>(static_cast<double>(static_cast<int64_t>(n)) * inverse));
    if (q * area > n)
      --q;
    else if ((q + 1) * area <= n)
      ++q;
    return static_cast<uint8_t>(std::min<uint64_t>(q, 255));
  }
  uint64_t area;
  uint64_t half;
  double inverse;
};

}  // namespace

PixelBuffer ImageProcessing::bufferFor(Bitmap* bitmap) {
  if (!bitmap) return {};
  return {bitmap->mutableData(), bitmap->width(), bitmap->height(), static_cast<size_t>(bitmap->stride())};
}

Status ImageProcessing::boxConvolve(const PixelBuffer& source, const PixelBuffer& destination, int kernelWidth,
                                    int kernelHeight) {
  if (Status s = checkPair(source, destination); !s) return s;
  if (kernelWidth < 1 || kernelHeight < 1 || kernelWidth % 2 == 0 || kernelHeight % 2 == 0)
    return Error{"kernel sides must be odd and positive"};
  if (kernelWidth > kMaxKernelSize || kernelHeight > kMaxKernelSize) return Error{"kernel too large"};

  const int w = source.width, h = source.height;
  const int rw = kernelWidth / 2, rh = kernelHeight / 2;
  const size_t rowLen = static_cast<size_t>(w) * 4;

  // The result is written row by row while later rows are still read, so a
  // destination over the source's memory works from a copy of the source.
  PixelBuffer src = source;
  std::vector<uint8_t> copy;
  if (overlaps(source, destination)) {
    copy.resize(rowLen * h);
    for (int y = 0; y < h; ++y) std::memcpy(copy.data() + rowLen * y, source.data + source.rowBytes * y, rowLen);
    src.data = copy.data();
    src.rowBytes = rowLen;
  }
  auto row = [&](int y) { return src.data + src.rowBytes * static_cast<size_t>(std::clamp(y, 0, h - 1)); };

  // Column sums over the kernel's rows, per channel, slid down one row at a time.
  // At most 255 × 65535 each, so 32 bits hold them.
  std::vector<uint32_t> column(rowLen, 0);
  {
    // Rows -rh … 0 all read the first row and rows past the bottom repeat the last
    // one, so those are counted by multiplying, not by a loop per row.
    const uint8_t* first = row(0);
    for (size_t i = 0; i < rowLen; ++i) column[i] = static_cast<uint32_t>(rh + 1) * first[i];
    const int inner = std::min(rh, h - 1);
    for (int k = 1; k <= inner; ++k) {
      const uint8_t* r = row(k);
      for (size_t i = 0; i < rowLen; ++i) column[i] += r[i];
    }
    if (rh > h - 1) {
      const uint8_t* last = row(h - 1);
      const auto times = static_cast<uint32_t>(rh - (h - 1));
      for (size_t i = 0; i < rowLen; ++i) column[i] += times * last[i];
    }
  }

  const AreaDivider divide(static_cast<uint64_t>(kernelWidth) * static_cast<uint64_t>(kernelHeight));
  for (int y = 0; y < h; ++y) {
    uint8_t* out = destination.data + destination.rowBytes * static_cast<size_t>(y);
    const uint32_t* col = column.data();
    auto at = [&](int x) { return col + static_cast<size_t>(std::clamp(x, 0, w - 1)) * 4; };
    // Sums of the column sums across the kernel's columns, edge columns repeated,
    // slid along the row; all four channels at once.
    uint64_t sum[4];
    for (int c = 0; c < 4; ++c) sum[c] = static_cast<uint64_t>(col[c]) * static_cast<uint64_t>(rw + 1);
    const int inner = std::min(rw, w - 1);
    for (int x = 1; x <= inner; ++x)
      for (int c = 0; c < 4; ++c) sum[c] += at(x)[c];
    if (rw > w - 1)
      for (int c = 0; c < 4; ++c) sum[c] += static_cast<uint64_t>(at(w - 1)[c]) * static_cast<uint64_t>(rw - (w - 1));
    for (int x = 0; x < w; ++x) {
      const uint32_t* enter = at(x + rw + 1);
      const uint32_t* leave = at(x - rw);
      for (int c = 0; c < 4; ++c) {
        out[static_cast<size_t>(x) * 4 + c] = divide(sum[c]);
        sum[c] += enter[c];
        sum[c] -= leave[c];
      }
    }
    // Slide the column sums one row down.
    const uint8_t* enter = row(y + rh + 1);
    const uint8_t* leave = row(y - rh);
    for (size_t i = 0; i < rowLen; ++i) column[i] = column[i] + enter[i] - leave[i];
  }
  return ok();
}

Status ImageProcessing::matrixMultiply(const PixelBuffer& source, const PixelBuffer& destination,
                                       const std::array<int16_t, 16>& matrix, int32_t divisor) {
  if (Status s = checkPair(source, destination); !s) return s;
  if (divisor <= 0) return Error{"divisor must be positive"};
  const int32_t half = divisor / 2;
  for (int y = 0; y < source.height; ++y) {
    const uint8_t* in = source.data + source.rowBytes * static_cast<size_t>(y);
    uint8_t* out = destination.data + destination.rowBytes * static_cast<size_t>(y);
    for (int x = 0; x < source.width; ++x, in += 4, out += 4) {
      // Read the whole pixel first so that the destination may be the source.
      const int32_t p[4] = {in[0], in[1], in[2], in[3]};
      for (int j = 0; j < 4; ++j) {
        // |sum| ≤ 4 × 255 × 32768: exact in 32 bits.
        const int32_t sum = p[0] * matrix[j] + p[1] * matrix[4 + j] + p[2] * matrix[8 + j] + p[3] * matrix[12 + j];
        const int32_t rounded = sum + half;
        out[j] = rounded < 0 ? 0 : static_cast<uint8_t>(std::min(rounded / divisor, 255));
      }
    }
  }
  return ok();
}

}  // namespace lv
