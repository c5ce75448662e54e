#pragma once
// The picture operations every tool ends with: cutting out a rectangle, scaling,
// turning, mirroring, laying one picture over another, rounding corners and
// bringing a camera photo upright. Each takes the source picture (the receiver) as
// its first argument, leaves it untouched and returns a new picture; "no picture"
// is a null Image.
//
// Two ways of drawing a picture matter here: drawing it as shown (orientation and
// scale applied, GraphicsContext::drawImage) and drawing its stored bitmap the way
// the platform's bitmap call does (GraphicsContext::drawBitmap), which comes out
// upside down in a y-down context. The turn and mirror operations depend on that
// difference.

#include <cstdint>

#include "platform/core/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/graphics/Image.h"

namespace lv {

// The part of the picture inside `rect` (points of the picture as shown), cut from
// the stored bitmap; keeps the receiver's scale and orientation. No picture when
// the rectangle misses the bitmap; a rectangle partly outside gives a smaller piece.
Image cropImage(const Image& receiver, Rect rect);

// The part inside `rect` given in stored-bitmap pixels; scale 1, orientation up.
Image imageAtRect(const Image& receiver, Rect rect);

// The target size covered without distortion, centred, the overflow cut (scale 1).
Image imageByScalingProportionallyToMinimumSize(const Image& receiver, Size targetSize);
// The whole picture fitted into the target size without distortion, centred, with
// transparent bars (scale 1).
Image imageByScalingProportionallyToSize(const Image& receiver, Size targetSize);
// The picture stretched to the target size (scale 1).
Image imageByScalingToSize(const Image& receiver, Size targetSize);

// imageRotatedByDegrees with the angle converted from radians.
Image imageRotatedByRadians(const Image& receiver, double radians);
// The stored bitmap turned about its centre, clockwise on screen for a positive
// angle, in a picture of the bounding box's size at scale 1.
Image imageRotatedByDegrees(const Image& receiver, double degrees);
// Axis 2: left and right change places; any other axis: top and bottom change places.
Image imageRotatedByAxis(const Image& receiver, uint64_t axis);

// The receiver with `overlay` drawn over it, stretched to the receiver's size; the
// result keeps the receiver's pixel size and scale whatever the overlay's.
Image addImage(const Image& receiver, const Image& overlay);
// The receiver with `overlay` drawn into `rect`, at the screen's scale.
Image drawImageInRect(const Image& receiver, const Image& overlay, Rect rect);
// The receiver with its whole area filled over with `color` (normal blending), at
// the screen's scale.
Image drawOverlayWithColor(const Image& receiver, const Color& color);

// `picture`'s stored bitmap clipped to a rounded rectangle of corner radius 10, at
// scale 1. The receiver is not used, and the corner radius is 10 whatever `radius` is.
Image makeRoundedImageRadius(const Image& receiver, const Image& picture, float radius);

// The picture redrawn upright: orientation up, scale 1, the receiver's pixel format.
// An upright receiver is returned as it is. The size in points becomes the pixel
// size, so a receiver of scale 2 comes out at half its pixel size.
Image fixOrientation(const Image& receiver);

// The display copy: the picture as shown stretched to `targetSize`, at the device
// screen's scale.
Image scaledToSize(const Image& receiver, Size targetSize);

namespace detail {
// The drawing paths behind the fast paths of imageRotatedByDegrees (quarter and
// half turns of 32-bit bitmaps), addImage (an overlay of the receiver's pixel
// size) and fixOrientation (scale-1 ARGB32 pictures), kept callable so the fast
// paths can be checked against them.
Image imageRotatedByDegreesDrawn(const Image& receiver, double degrees);
Image addImageDrawn(const Image& receiver, const Image& overlay);
Image fixOrientationDrawn(const Image& receiver);
}  // namespace detail

}  // namespace lv
