#pragma once
// Whole-buffer image processing on 8-bit, four-channel pixel buffers: a box blur
// and a colour matrix. These are the building blocks of the general blur effect.
//
// The operations treat a pixel as four interleaved 8-bit channels numbered 0 to 3 in
// memory order and give every channel the same treatment; they attach no meaning to
// a channel. Which byte holds which colour depends on the bitmap: ours are Cairo
// ARGB32 premultiplied in native byte order, so on a little-endian host channel 0
// is blue, 1 green, 2 red and 3 alpha. `PixelChannels` names those positions so
// that callers who mean a colour can place it correctly on any host.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/core/Result.h"
#include "platform/graphics/Bitmap.h"

namespace lv {

// A pixel buffer described over memory owned by someone else (a bitmap or an image
// context): four bytes per pixel, `rowBytes` from one row to the next.
struct PixelBuffer {
  uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  size_t rowBytes = 0;
};

// Memory positions (0-3) of the colours in a pixel of our bitmaps: a native-endian
// 32-bit word 0xAARRGGBB.
struct PixelChannels {
  static constexpr bool kLittle = std::endian::native == std::endian::little;
  static constexpr int blue = kLittle ? 0 : 3;
  static constexpr int green = kLittle ? 1 : 2;
  static constexpr int red = kLittle ? 2 : 1;
  static constexpr int alpha = kLittle ? 3 : 0;
};

class ImageProcessing {
 public:
  // Largest kernel side the box blur accepts; sums stay exact in 64 bits below it.
  static constexpr int kMaxKernelSize = 65535;

  // Describes the pixels of a bitmap being made (an image context's, or a new
  // one); an empty description for no bitmap.
  static PixelBuffer bufferFor(Bitmap* bitmap);

  // Box blur with an odd `kernelWidth` × `kernelHeight` kernel: every channel of
  // every pixel becomes the average of the channel over the kernel centred on it,
  // rounded to the nearest integer (halves up). Pixels beyond an edge count as
  // copies of the nearest edge pixel. `source` and `destination` must have the
  // same size; they may be the same buffer. Runs in time proportional to the
  // number of pixels whatever the kernel size (running sums, rows then columns).
  static Status boxConvolve(const PixelBuffer& source, const PixelBuffer& destination, int kernelWidth,
                            int kernelHeight);

  // Colour matrix: for every pixel, out[j] = clamp((Σᵢ in[i] · matrix[4·i + j]) ÷ divisor)
  // over channels i, j = 0 … 3 in memory order (so row i of the matrix says where
  // channel i goes). The sum is exact; the division rounds to the nearest integer
  // with halves rounded up (a negative sum clamps to 0 whichever way it rounds), and
  // the result is clamped to 0 … 255. `divisor` must be positive. `source` and
  // `destination` must have the same size and may be the same buffer.
  static Status matrixMultiply(const PixelBuffer& source, const PixelBuffer& destination,
                               const std::array<int16_t, 16>& matrix, int32_t divisor);
};

}  // namespace lv
