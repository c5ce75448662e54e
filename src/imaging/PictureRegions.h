#pragma once
// Edits of one region of a picture in the picture's own pixels, for tools that
// are shown a small copy of a large photo but must hand back the photo at its
// full size: the blur tool's opaque blur of a square, and laying a small drawn
// piece over a copy of the photo. Each leaves the source picture untouched and
// costs about one copy of the picture plus work on the region itself.

#include <memory>
#include <vector>

#include "platform/geometry/Geometry.h"
#include "platform/graphics/Image.h"

namespace lv {

// The blur tool's blur: every channel (alpha included, so an opaque picture
// stays opaque) averaged three times over a box whose radius is this share of
// the square's side in pixels, horizontally and then vertically, from the
// square's own pixels only (its edges extended). Text as high as the square is
// unreadable after one pass, and a second pass blurs further.
inline constexpr double kHidingBlurShare = 0.25;

// Whole pixels of `picture`'s bitmap under `rect` (points of the picture as
// shown; the picture upright): each edge rounded to the nearest pixel, clipped
// to the bitmap. Empty when nothing of the picture lies under it.
Rect pixelRectForPoints(const Image& picture, const Rect& rect);

// A copy of `picture` (upright) with the square `rect` (its points) blurred by
// the blur above; the same size and scale. The picture itself when the square
// misses it.
Image blurSquare(const Image& picture, const Rect& rect);

// A copy of `picture` (upright) with each square of `squares` (its points)
// blurred in turn, as blurSquare one after the other would give, but with one
// copy of the picture in all.
Image blurSquares(const Image& picture, const std::vector<Rect>& squares);

// Blurs the pixel rectangle `pixels` (whole pixels inside the bitmap) of a 32-bit
// bitmap in place with a box of `radius` pixels, three times each way. Call
// pixelsChanged() on the bitmap afterwards.
void blurPixelsInPlace(Bitmap& bitmap, const Rect& pixels, double radius);

// `piece` (a 32-bit premultiplied bitmap) laid over a copy of `picture`'s upright
// bitmap with its top-left pixel at (x, y): the result has the picture's pixel
// size and scale. Parts of the piece outside the picture are left out.
Image drawPieceOver(const Image& picture, const Bitmap& piece, int x, int y);

// A new bitmap with the same pixels as `bitmap`, made without clearing it first.
std::shared_ptr<Bitmap> copyOfPixels(const Bitmap& bitmap);

}  // namespace lv
