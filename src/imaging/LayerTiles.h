#pragma once
// Laying a drawn layer over a picture where its ink is: the tiles of the
// picture the layer can change, addImage's result drawn into a picture's own
// pixels within those tiles only, and addImage for a layer of the picture's
// pixel size composed within the layer's ink. The results are addImage's
// (within a step of a channel where a stretched layer is drawn by tiles).
//
//   auto tiles = tilesUnderOverlay(w, h, layer, 128);
//   addImageWithin(canvas, 1.0, layer, tiles);   // canvas: ARGB32, held alone

#include <memory>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/graphics/InPlaceContext.h"

namespace lv {

// The pixel box of the pixels of `bitmap` that are not fully transparent
// (every pixel of an RGB24 bitmap); empty when there is none.
PixelRect inkedBounds(const Bitmap& bitmap);

// The tiles of a picture of `width` x `height` pixels, cut in squares of `side`
// pixels from its top-left corner (the last row and column cut short), that
// addImage may change when it lays `overlay` stretched over the picture: those
// the overlay's not fully transparent pixels reach, smoothing included. In rows
// from the top, each row from the left.
std::vector<PixelRect> tilesUnderOverlay(int width, int height, const Image& overlay, int side);

// addImage drawn onto `canvas` in place, only within `tiles`: the canvas holds
// the receiver's pixels (ARGB32, upright, at `scale`) and afterwards holds the
// result's pixels there, the rest untouched. The smoothing of an enlarged
// overlay steps its sub-pixel position from each tile's corner instead of the
// picture's, which may move a channel by one step. Nobody else may read the
// canvas meanwhile.
void addImageWithin(const std::shared_ptr<Bitmap>& canvas, double scale, const Image& overlay,
                    const std::vector<PixelRect>& tiles);

// Copies `source`'s pixels into `out`, an ARGB32 bitmap of its size (opaque
// where the source is RGB24); nothing happens to a bitmap of another size or
// format.
void copyOpaque(const Bitmap& source, Bitmap& out);

// addImage for an overlay whose not fully transparent pixels all lie in `box`:
// when it has the ARGB32 receiver's pixel size, only that box is composed and
// the rest copied.
Image addImageInBox(const Image& receiver, const Image& overlay, PixelRect box);

}  // namespace lv
