#pragma once
// The blur effects of the picture operations. `applyBlurEffect` is the cheap blur
// the blur tool uses on small squares: shifted, semi-transparent redraws of the
// picture. The general effect blurs, changes the saturation and tints a whole
// picture at the screen's scale with box blurs and a colour matrix; four presets
// sit on top of it. Each takes the source picture (the receiver) first, leaves it
// untouched and returns a new picture; "no picture" is a null Image.

#include <optional>

#include "platform/core/Color.h"
#include "platform/graphics/Image.h"

namespace lv {

// A blurred copy of the same size and scale as the receiver: nine horizontally
// shifted redraws with fixed weights, then nine vertical ones of that. The weights
// are not normalised, so the result is partly transparent even where the receiver
// is opaque (alpha about 0.44) and more so near the edges; laid over the picture it
// gives a partial blur that deepens with each repetition. Offsets are in points.
Image applyBlurEffect(const Image& receiver);

// The receiver blurred with a Gaussian-like blur of `radius` points, its saturation
// scaled by `saturationDeltaFactor` (1 leaves it, 0 makes it grey, negative values
// invert the colours about the grey), the effect shown through `maskImage` (a
// null Image for none) inside a rectangle with corners rounded by 10 points, and
// `tintColor` (if any) laid over that rounded rectangle; drawn over the receiver at
// the screen's scale. No picture when the receiver is null or narrower or lower
// than 1 point, or when the radius is beyond what the blur can take.
Image applyBlurWithRadiusTintColorSaturationDeltaFactorMaskImage(const Image& receiver, double radius,
                                                                 std::optional<Color> tintColor,
                                                                 double saturationDeltaFactor, const Image& maskImage);

// Presets of the general effect: radius 10 with a white wash (alpha 0.3) and
// saturation 1.8; a near-white wash (0.97, alpha 0.82) and 1.8; a dark wash
// (0.11, alpha 0.73) and 1.8.
Image applyLightEffect(const Image& receiver);
Image applyExtraLightEffect(const Image& receiver);
Image applyDarkEffect(const Image& receiver);
// Radius 10, the colours inverted about the grey (saturation −1) and `color` with
// alpha 0.6 laid over them.
Image applyTintEffectWithColor(const Image& receiver, const Color& color);

namespace detail {
// One pass of applyBlurEffect: `picture` redrawn nine times along one axis, in an
// own-scale context of its size. Kept callable so its coverage can be checked.
Image blurEffectPass(const Image& picture, bool vertical);
}  // namespace detail

}  // namespace lv
