#include "imaging/BlurEffects.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "imaging/ImageEffects.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/ImageProcessing.h"

namespace lv {

namespace {

// Weights of the shifted redraws by offset 0 … 4 points from the centre, held in
// single precision.
constexpr std::array<float, 5> kBlurWeights = {0.1270270198583603f, 0.1945945918560028f, 0.12162162363529205f,
                                               0.054054055362939835f, 0.01621621660888195f};

// Below this a radius or a change of saturation counts as none (2⁻²³, the
// single-precision epsilon).
constexpr double kEffectEpsilon = 1.0 / 8388608.0;

// √(2π): three box blurs of this side approximate a Gaussian whose standard
// deviation is the radius.
constexpr double kSqrtTwoPi = 2.5066282746310002;

// The corner radius of the effect's rounded rectangle, in points.
constexpr double kCornerRadius = 10;

// The rectangle (0, 0, w, h) with corners cut by quadratic curves of radius 10.
Path roundedRectWithQuadCorners(double w, double h) {
  const double r = kCornerRadius;
  Path p;
  p.moveTo({r, 0});
  p.lineTo({w - r, 0});
  p.quadCurveTo({w, r}, {w, 0});
  p.lineTo({w, h - r});
  p.quadCurveTo({w - r, h}, {w, h});
  p.lineTo({r, h});
  p.quadCurveTo({0, h - r}, {0, h});
  p.lineTo({0, r});
  p.quadCurveTo({r, 0}, {0, 0});
  return p;
}

// Makes the context draw stored bitmaps upright: y up, origin at the bottom-left.
void flip(GraphicsContext& gc, double h) {
  gc.scale(1, -1);
  gc.translate(0, -h);
}

// The saturation matrix for factor f in 16-bit fixed point (× 256). Rows are the
// input channels blue, green, red, alpha and columns the output channels in the
// same order; each is placed at its channel's byte position in our bitmaps, so on a
// little-endian host the coefficients fall exactly in the listed order.
std::array<int16_t, 16> saturationMatrix(double f) {
  const double byChannel[4][4] = {
      {0.0722 + 0.9278 * f, 0.0722 - 0.0722 * f, 0.0722 - 0.0722 * f, 0},
      {0.7152 - 0.7152 * f, 0.7152 + 0.2848 * f, 0.7152 - 0.7152 * f, 0},
      {0.2126 - 0.2126 * f, 0.2126 - 0.2126 * f, 0.2126 + 0.7873 * f, 0},
      {0, 0, 0, 1},
  };
  const int position[4] = {PixelChannels::blue, PixelChannels::green, PixelChannels::red, PixelChannels::alpha};
  std::array<int16_t, 16> m{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      // Halves round away from zero; factors so large that a coefficient leaves the
      // 16-bit range saturate instead of wrapping round.
      const double fixed = std::clamp(std::round(byChannel[i][j] * 256.0), -32768.0, 32767.0);
      m[static_cast<size_t>(position[i]) * 4 + static_cast<size_t>(position[j])] = static_cast<int16_t>(fixed);
    }
  return m;
}

}  // namespace

namespace detail {

Image blurEffectPass(const Image& picture, bool vertical) {
  const Size size = picture.size();
  ImageContext ctx(size, picture.scale());
  GraphicsContext& gc = ctx.context();
  auto shifted = [&](double k) {
    return vertical ? Rect(0, k, size.width, size.height) : Rect(k, 0, size.width, size.height);
  };
  gc.drawImage(picture, shifted(0), BlendMode::Normal, kBlurWeights[0]);
  for (int k = 1; k <= 4; ++k) {
    gc.drawImage(picture, shifted(k), BlendMode::Normal, kBlurWeights[static_cast<size_t>(k)]);
    gc.drawImage(picture, shifted(-k), BlendMode::Normal, kBlurWeights[static_cast<size_t>(k)]);
  }
  return ctx.takeImage();
}

}  // namespace detail

Image applyBlurEffect(const Image& receiver) {
  if (!receiver) return {};
  const Image horizontal = detail::blurEffectPass(receiver, false);
  if (!horizontal) return {};
  return detail::blurEffectPass(horizontal, true);
}

Image applyBlurWithRadiusTintColorSaturationDeltaFactorMaskImage(const Image& receiver, double radius,
                                                                 std::optional<Color> tintColor,
                                                                 double saturationDeltaFactor, const Image& maskImage) {
  if (!receiver) return {};
  const Size size = receiver.size();
  if (size.width < 1 || size.height < 1) return {};
  const double w = size.width, h = size.height;
  const Rect imageRect(0, 0, w, h);
  const double screenScale = ImageContext::screenScale();

  const bool hasBlur = radius > kEffectEpsilon;
  const bool hasSaturation = std::abs(saturationDeltaFactor - 1.0) > kEffectEpsilon;

  Image effect = receiver;
  if (hasBlur || hasSaturation) {
    // Two screen-scale buffers with the receiver upright in the first; the passes
    // bounce between them.
    ImageContext a(size, screenScale);
    flip(a.context(), h);
    a.context().drawBitmap(receiver, imageRect);
    ImageContext b(size, screenScale);
    const PixelBuffer in = ImageProcessing::bufferFor(a.pixels());
    const PixelBuffer out = ImageProcessing::bufferFor(b.pixels());
    if (!in.data || !out.data) return {};

    if (hasBlur) {
      const double inputRadius = radius * screenScale;
      const double side = std::floor(inputRadius * 3.0 * kSqrtTwoPi / 4.0 + 0.5);
      // A radius past what the box blur takes is refused rather than turned into a
      // meaningless kernel size.
      if (!(side <= ImageProcessing::kMaxKernelSize)) return {};
      int n = static_cast<int>(side);
      if (n % 2 == 0) n += 1;
      if (!ImageProcessing::boxConvolve(in, out, n, n) || !ImageProcessing::boxConvolve(out, in, n, n) ||
          !ImageProcessing::boxConvolve(in, out, n, n))
        return {};
    }
    if (hasSaturation) {
      const std::array<int16_t, 16> matrix = saturationMatrix(saturationDeltaFactor);
      const Status done = hasBlur ? ImageProcessing::matrixMultiply(out, in, matrix, 256)
                                  : ImageProcessing::matrixMultiply(in, out, matrix, 256);
      if (!done) return {};
    }
    a.pixelsChanged();
    b.pixelsChanged();

    // The last step wrote into A when both ran (blur ends in B, saturation then
    // writes back into A), otherwise into B.
    effect = (hasBlur && hasSaturation) ? a.takeImage() : b.takeImage();
    if (!effect) return {};
  }

  ImageContext output(size, screenScale);
  GraphicsContext& gc = output.context();
  flip(gc, h);
  gc.drawBitmap(receiver, imageRect);

  // The effect picture goes over the receiver whenever one was made: after a blur,
  // and also after a change of saturation alone, which would otherwise be computed
  // and thrown away.
  if (hasBlur || hasSaturation) {
    GraphicsStateGuard guard(gc);
    if (maskImage) gc.clipToMask(imageRect, maskImage);
    gc.drawBitmap(makeRoundedImageRadius(receiver, effect, static_cast<float>(kCornerRadius)), imageRect);
  }

  if (tintColor) {
    GraphicsStateGuard guard(gc);
    gc.setFillColor(*tintColor);
    gc.fillPath(roundedRectWithQuadCorners(w, h));
  }

  return output.takeImage();
}

Image applyLightEffect(const Image& receiver) {
  return applyBlurWithRadiusTintColorSaturationDeltaFactorMaskImage(receiver, 10, Color::white(1.0, 0.3), 1.8, {});
}

Image applyExtraLightEffect(const Image& receiver) {
  return applyBlurWithRadiusTintColorSaturationDeltaFactorMaskImage(receiver, 10, Color::white(0.97, 0.82), 1.8, {});
}

Image applyDarkEffect(const Image& receiver) {
  return applyBlurWithRadiusTintColorSaturationDeltaFactorMaskImage(receiver, 10, Color::white(0.11, 0.73), 1.8, {});
}

Image applyTintEffectWithColor(const Image& receiver, const Color& color) {
  // Our colours always carry red, green and blue (a grey is three equal ones), so
  // the wash is the colour itself with its alpha replaced.
  const Color effectColor = color.withAlpha(0.6);
  return applyBlurWithRadiusTintColorSaturationDeltaFactorMaskImage(receiver, 10, effectColor, -1.0, {});
}

}  // namespace lv
