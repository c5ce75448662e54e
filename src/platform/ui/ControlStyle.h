#pragma once
// The look of our controls in one place: the dark interface's colours and bar
// sizes, and the small drawing steps several controls share (template images in
// a tint colour, a pressed image darkened, a disabled one faded).

#include "platform/core/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"

namespace lv {

namespace ControlStyle {

// Bars (navigation bars, tool bars): an opaque 28/255 grey with white titles and
// white buttons.
inline Color barBackground() { return Color::fromBytes(28, 28, 28); }
inline Color barTitle() { return Color::whiteColor(); }
inline Color barTint() { return Color::whiteColor(); }
// The hairline under a navigation bar and above a tool bar.
inline Color barHairline() { return Color::white(1.0, 0.12); }

// The accent colour of controls that have no tint of their own.
inline Color systemTint() { return Color::fromBytes(10, 132, 255); }
inline Color systemRed() { return Color::fromBytes(255, 69, 58); }
inline Color systemGreen() { return Color::fromBytes(52, 199, 89); }
inline Color systemGrey() { return Color::fromBytes(142, 142, 147); }

// Text on the dark interface.
inline Color primaryText() { return Color::whiteColor(); }
inline Color placeholderText() { return Color::white(0.92, 0.3); }

// Alert boxes and popovers.
inline Color panelBackground() { return Color::fromBytes(44, 44, 46); }
inline Color panelSeparator() { return Color::white(1.0, 0.16); }
inline Color dimming() { return Color::white(0.0, 0.4); }

constexpr double kStatusBarHeight = 20;
constexpr double kNavigationBarHeight = 44;
constexpr double kToolbarHeight = 44;
// Margin between a bar's edge and its outermost item, and between items.
constexpr double kBarMargin = 8;
constexpr double kBarItemSpacing = 8;

// Opacity of a control's content while it is disabled.
constexpr double kDisabledAlpha = 0.35;

// Draws `image` stretched to `r`; a template image draws only its coverage, in
// `tint`. `alpha` fades the whole.
void drawImage(GraphicsContext& gc, const Image& image, const Rect& r, bool asTemplate, const Color& tint,
               double alpha = 1.0);
// Draws `image` as a pressed button shows it: darkened where it has coverage.
void drawImageHighlighted(GraphicsContext& gc, const Image& image, const Rect& r, bool asTemplate, const Color& tint);

// The rectangle an image of `imageSize` takes in `box`: its own size, centred,
// shrunk with its proportions kept when it does not fit.
Rect fittedImageRect(Size imageSize, const Rect& box);

}  // namespace ControlStyle

}  // namespace lv
