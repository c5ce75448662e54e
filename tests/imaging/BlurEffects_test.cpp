#include "imaging/BlurEffects.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/ImageContext.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

using test::pixelAt;
using test::pixelNear;
using test::Rgba;
using test::solidImage;

// The effects draw at the device screen's scale; pin it for each test.
class BlurEffects : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = ImageContext::screenScale(); }
  void TearDown() override { ImageContext::setScreenScale(saved_); }
  double saved_ = 2;
};

// A picture whose left half is `left` and right half `right`, opaque.
Image halves(int w, int h, const Color& left, const Color& right) {
  ImageContext ctx = ImageContext::unit(Size(w, h));
  ctx.context().setFillColor(left);
  ctx.context().fillRect(Rect(0, 0, w / 2.0, h));
  ctx.context().setFillColor(right);
  ctx.context().fillRect(Rect(w / 2.0, 0, w / 2.0, h));
  return ctx.takeImage();
}

// Standard normal distribution function.
double phi(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// --- applyBlurEffect ---------------------------------------------------------------

TEST_F(BlurEffects, ShiftedRedrawsKeepTheColourButNotTheOpacity) {
  const Color colour(0.2, 0.6, 0.8);
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    const Image square = solidImage(static_cast<int>(40 * scale), static_cast<int>(40 * scale), colour, scale);
    const Image first = detail::blurEffectPass(square, false);
    const Image blurred = applyBlurEffect(square);
    ASSERT_TRUE(blurred);
    EXPECT_EQ(blurred.scale(), scale);
    EXPECT_EQ(blurred.pixelWidth(), square.pixelWidth());
    EXPECT_EQ(blurred.pixelHeight(), square.pixelHeight());

    const int mid = static_cast<int>(20 * scale);
    // Nine redraws at weights that do not add up to 1: 1 − Π(1 − wₖ) ≈ 0.62 after
    // one pass, ≈ 0.44 after both.
    EXPECT_NEAR(pixelAt(first, mid, mid).a / 255.0, 0.62, 0.01);
    EXPECT_NEAR(pixelAt(blurred, mid, mid).a / 255.0, 0.44, 0.01);
    // The colour survives within the rounding of eighteen 8-bit premultiplied draws,
    // most of them at low alpha.
    EXPECT_TRUE(pixelNear(pixelAt(blurred, mid, mid), Rgba{51, 153, 204, pixelAt(blurred, mid, mid).a}, 8));

    // Fewer copies overlap near the edges; offsets are in points, so at scale 2 the
    // first two pixel columns see the same copies.
    EXPECT_LT(pixelAt(first, 0, mid).a, pixelAt(first, mid, mid).a - 40);
    EXPECT_LT(pixelAt(blurred, mid, 0).a, pixelAt(blurred, mid, mid).a - 20);
    EXPECT_LT(pixelAt(blurred, 0, 0).a, pixelAt(blurred, 0, mid).a);
    if (scale == 2) {
      EXPECT_NEAR(pixelAt(first, 0, mid).a, pixelAt(first, 1, mid).a, 1);
    }
    EXPECT_LT(pixelAt(first, 0, mid).a, pixelAt(first, static_cast<int>(scale), mid).a);
  }
}

TEST_F(BlurEffects, BlurOfNothingIsNothing) {
  EXPECT_FALSE(applyBlurEffect(Image()));
  const Image clear = applyBlurEffect(solidImage(10, 10, Color::clear()));
  ASSERT_TRUE(clear);
  EXPECT_EQ(pixelAt(clear, 5, 5).a, 0);
}

// --- the general effect --------------------------------------------------------------

TEST_F(BlurEffects, GeneralEffectRefusesPicturesBelowOnePoint) {
  const Image tooSmall[] = {Image(), solidImage(1, 1, Color::black(), 2), solidImage(1, 8, Color::black(), 2),
                            solidImage(8, 1, Color::black(), 2)};
  for (const Image& picture : tooSmall)
    EXPECT_FALSE(applyBlurWithRadiusTintColorSaturationDeltaFactorMaskImage(picture, 5, Color(1, 0, 0, 0.5), 1.5, {}));
  // One point square is enough.
  EXPECT_TRUE(applyBlurWithRadiusTintColorSaturationDeltaFactorMaskImage(solidImage(2, 2, Color::black(), 2), 5,
                                                                         std::nullopt, 1.5, {}));
}

TEST_F(BlurEffects, NoBlurNoSaturationRedrawsUprightWithTintInsideRoundedCorners) {
  ImageContext::setScreenScale(2);
  // r = x and g = y show where each pixel came from and that nothing is upside down.
  const Image picture = test::gradientImage(60, 40);
  const Image plain = applyBlurWithRadiusTintColorSaturationDeltaFactorMaskImage(picture, 0, std::nullopt, 1, {});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain.scale(), 2);
  EXPECT_EQ(plain.pixelWidth(), 120);
  EXPECT_EQ(plain.pixelHeight(), 80);
  EXPECT_TRUE(pixelNear(pixelAt(plain, 2 * 7 + 1, 2 * 33 + 1), Rgba{7, 33, 100, 255}, 1));

  const Image blue = solidImage(60, 40, Color(0, 0, 1));
  const Image tinted = applyBlurWithRadiusTintColorSaturationDeltaFactorMaskImage(blue, 0, Color(1, 0, 0, 0.5), 1, {});
  ASSERT_TRUE(tinted);
  const Rgba wash{128, 0, 128, 255};
  const Rgba untouched{0, 0, 255, 255};
  EXPECT_TRUE(pixelNear(pixelAt(tinted, 60, 40), wash, 1));
  EXPECT_TRUE(pixelNear(pixelAt(tinted, 0, 40), wash, 1));  // straight edges are tinted to the border
  // Every corner stays untinted outside its curve.
  for (auto [x, y] : {std::pair{0, 0}, {119, 0}, {0, 79}, {119, 79}, {2, 2}})
    EXPECT_TRUE(pixelNear(pixelAt(tinted, x, y), untouched, 1)) << x << "," << y;
  // The corners are quadratic curves, flatter than quarter circles: the curve from
  // (0, 10) to (10, 0) crosses the diagonal at (2.5, 2.5) points, where a circle of
  // radius 10 would at about (2.93, 2.93). Pixel (5, 5) covers points 2.5 … 3.
  EXPECT_TRUE(pixelNear(pixelAt(tinted, 5, 5), wash, 8));
}

TEST_F(BlurEffects, BlurWithEdgeExtensionLeavesAOneColourPictureAlone) {
  ImageContext::setScreenScale(2);
  const Image picture = solidImage(50, 30, Color(0.3, 0.5, 0.7));
  const Image blurred = applyBlurWithRadiusTintColorSaturationDeltaFactorMaskImage(picture, 6, std::nullopt, 1, {});
  ASSERT_TRUE(blurred);
  // Beyond the edges the blur sees the edge colour, not transparency, so neither the
  // borders nor the rounded corners darken.
  EXPECT_TRUE(test::imagesNear(blurred, solidImage(100, 60, Color(0.3, 0.5, 0.7)), 1));
}

TEST_F(BlurEffects, BlurFollowsAGaussianOfTheRadius) {
  // At scale 1 the effect picture passes the unit-scale rounding step unchanged, so
  // the step between the halves shows the blur's profile. Radius 4 gives a side of
  // ⌊4 · 3 · √(2π) / 4 + 0.5⌋ = 8, made odd: 9. Three box blurs of side 9 are close
  // to a Gaussian of variance 3 · (9² − 1) / 12 = 20 (sides 7 or 11 would give 12
  // or 30).
  ImageContext::setScreenScale(1);
  const Image step = halves(80, 40, Color::black(), Color::whiteColor());
  const Image blurred = applyBlurWithRadiusTintColorSaturationDeltaFactorMaskImage(step, 4, std::nullopt, 1, {});
  ASSERT_TRUE(blurred);
  for (int x = 28; x < 52; ++x) {
    const double expected = 255 * phi((x + 0.5 - 40) / std::sqrt(20.0));
    EXPECT_NEAR(pixelAt(blurred, x, 20).g, expected, 3) << "x " << x;
  }
  EXPECT_EQ(pixelAt(blurred, 20, 20).g, 0);
  EXPECT_EQ(pixelAt(blurred, 60, 20).g, 255);
}

TEST_F(BlurEffects, SaturationAloneAndAfterBlur) {
  ImageContext::setScreenScale(2);
  // Factor 0 leaves the luminance: 0.2126 R + 0.7152 G + 0.0722 B with the
  // coefficients in steps of 1/256 (54, 183, 18): (54·200 + 183·100 + 18·50) / 256 ≈ 117.
  const Color orange = Color::fromBytes(200, 100, 50);
  const Image picture = solidImage(40, 40, orange);
  const Image grey = applyBlurWithRadiusTintColorSaturationDeltaFactorMaskImage(picture, 0, std::nullopt, 0, {});
  ASSERT_TRUE(grey);
  EXPECT_TRUE(pixelNear(pixelAt(grey, 40, 40), Rgba{117, 117, 117, 255}, 1));
  // The effect picture has rounded corners; the receiver shows there.
  EXPECT_TRUE(pixelNear(pixelAt(grey, 0, 0), Rgba{200, 100, 50, 255}, 1));

  // Blurred and then greyed: a red/green step becomes a grey ramp. Had the pixels
  // been taken before the colour matrix ran, the middle would be a red-green mix.
  const Image step = halves(60, 40, Color::fromBytes(255, 0, 0), Color::fromBytes(0, 255, 0));
  const Image both = applyBlurWithRadiusTintColorSaturationDeltaFactorMaskImage(step, 3, std::nullopt, 0, {});
  ASSERT_TRUE(both);
  const Rgba redSide = pixelAt(both, 10, 40), greenSide = pixelAt(both, 110, 40), middle = pixelAt(both, 60, 40);
  EXPECT_TRUE(pixelNear(redSide, Rgba{54, 54, 54, 255}, 1));
  EXPECT_TRUE(pixelNear(greenSide, Rgba{182, 182, 182, 255}, 1));
  EXPECT_EQ(middle.r, middle.g);
  EXPECT_EQ(middle.g, middle.b);
  EXPECT_GT(middle.g, redSide.g + 30);
  EXPECT_LT(middle.g, greenSide.g - 30);

  // Blur alone keeps the colours: the middle is a red-green mix.
  const Image blurOnly = applyBlurWithRadiusTintColorSaturationDeltaFactorMaskImage(step, 3, std::nullopt, 1, {});
  const Rgba mix = pixelAt(blurOnly, 60, 40);
  EXPECT_GT(mix.r, 60);
  EXPECT_GT(mix.g, 60);
  EXPECT_LT(mix.b, 2);
}

TEST_F(BlurEffects, MaskDecidesWhereTheEffectShows) {
  ImageContext::setScreenScale(2);
  const Image picture = solidImage(40, 40, Color::fromBytes(200, 100, 50));
  // Top half opaque, bottom half clear: the mask is laid upright.
  ImageContext maskCtx = ImageContext::unit(Size(40, 40));
  maskCtx.context().setFillColor(Color::black());
  maskCtx.context().fillRect(Rect(0, 0, 40, 20));
  const Image mask = maskCtx.takeImage();

  const Image masked = applyBlurWithRadiusTintColorSaturationDeltaFactorMaskImage(picture, 1, std::nullopt, 0, mask);
  ASSERT_TRUE(masked);
  EXPECT_TRUE(pixelNear(pixelAt(masked, 40, 20), Rgba{117, 117, 117, 255}, 1));
  EXPECT_TRUE(pixelNear(pixelAt(masked, 40, 60), Rgba{200, 100, 50, 255}, 1));
}

TEST_F(BlurEffects, RadiusTooLargeForTheBlurGivesNoPicture) {
  const Image picture = solidImage(20, 20, Color::black());
  EXPECT_FALSE(applyBlurWithRadiusTintColorSaturationDeltaFactorMaskImage(picture, 1e9, std::nullopt, 1, {}));
  EXPECT_FALSE(applyBlurWithRadiusTintColorSaturationDeltaFactorMaskImage(picture, INFINITY, std::nullopt, 1, {}));
}

// --- presets --------------------------------------------------------------------------

TEST_F(BlurEffects, TintPresetInvertsAboutGreyUnderAWashOfTheColour) {
  ImageContext::setScreenScale(2);
  // Bytes (51, 102, 153). Factor −1 in steps of 1/256 gives
  //   blue  = (−219·153 + 366·102 + 109·51) / 256 ≈ 36.7 → 37
  //   green = (  37·153 + 110·102 + 109·51) / 256 ≈ 87.7 → 88
  //   red   = (  37·153 + 366·102 − 147·51) / 256 ≈ 138.7 → 139
  // and red at alpha 0.6 over that: (0.6·255 + 0.4·139, 0.4·88, 0.4·37).
  const Image picture = solidImage(40, 40, Color::fromBytes(51, 102, 153));
  const Image tinted = applyTintEffectWithColor(picture, Color(1, 0, 0, 1));
  ASSERT_TRUE(tinted);
  EXPECT_EQ(tinted.scale(), 2);
  EXPECT_TRUE(pixelNear(pixelAt(tinted, 40, 40), Rgba{209, 35, 15, 255}, 2));
  EXPECT_TRUE(pixelNear(pixelAt(tinted, 0, 0), Rgba{51, 102, 153, 255}, 1));
}

TEST_F(BlurEffects, GreyWashPresets) {
  ImageContext::setScreenScale(2);
  // A grey picture stays grey under saturation 1.8 and blur; only the wash shows.
  struct Case {
    const char* name;
    Image (*effect)(const Image&);
    double white, alpha;
  };
  const Case cases[] = {{"light", applyLightEffect, 1.0, 0.3},
                        {"extra light", applyExtraLightEffect, 0.97, 0.82},
                        {"dark", applyDarkEffect, 0.11, 0.73}};
  const Image grey = solidImage(40, 40, Color::fromBytes(128, 128, 128));
  for (const Case& c : cases) {
    const Image out = c.effect(grey);
    ASSERT_TRUE(out) << c.name;
    const int v = static_cast<int>(std::lround(c.white * 255 * c.alpha + 128 * (1 - c.alpha)));
    EXPECT_TRUE(pixelNear(pixelAt(out, 40, 40), Rgba{v, v, v, 255}, 2)) << c.name;
  }
}

}  // namespace
}  // namespace lv
