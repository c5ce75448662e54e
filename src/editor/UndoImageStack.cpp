/*
 * Stores undo steps as the newest full picture plus, for each older step, only the fixed-size
 * tiles in which it differs from the step above. push() and pushChange() turn the old newest step
 * into tiles. pop() and redo() first rebuild the step that becomes newest, then tile the step
 * beside it, and operator[] rebuilds downward from the nearest whole step. Companions follow the
 * same path with smaller tiles. A weak pointer to each pushed bitmap lets a step return that exact
 * bitmap while it is still alive.
 */
#include "editor/UndoImageStack.h"

#include <algorithm>
#include <cstring>

namespace lv {

namespace {

// Tiles only make sense between pictures whose rows line up byte for byte, so both pictures must
// exist and match in pixel size, scale, orientation and format.
bool sameGeometry(const Image& a, const Image& b) {
  return a && b && a.pixelWidth() == b.pixelWidth() && a.pixelHeight() == b.pixelHeight() && a.scale() == b.scale() &&
         a.orientation() == b.orientation() && a.bitmap()->format() == b.bitmap()->format();
}

}  // namespace

void UndoImageStack::push(const Image& image, const Image& companion) {
  // A new step starts a new branch: what was undone cannot come back.
  redone_.clear();
  if (!steps_.empty()) {
    keepDifferenceOnly(steps_.back(), image);
    keepCompanionDifferenceOnly(steps_.back(), companion);
  }
  Step step;
  step.whole = image;
  step.pushed = image.bitmap();
  step.companion = companion;
  steps_.push_back(std::move(step));
}

void UndoImageStack::pushChange(const Image& image, std::vector<Tile> before, const Image& companion) {
  // Without a newest step of matching geometry, the given tiles cannot describe the change, so the
  // picture is pushed whole and compared in full.
  if (steps_.empty() || !sameGeometry(steps_.back().whole, image)) {
    push(image, companion);
    return;
  }
  redone_.clear();
  const Bitmap* drawn = image.bitmap().get();
  // A step that pushed this very bitmap saw other pixels: it can no longer
  // give it back as its picture.
  for (Step& step : steps_)
    if (step.pushed.lock().get() == drawn) step.pushed.reset();
  // The caller's tiles take the place of a full comparison: the old newest keeps only them and
  // drops its whole picture, so pixels outside them are taken as unchanged.
  Step& top = steps_.back();
  top.scale = top.whole.scale();
  top.orientation = top.whole.orientation();
  top.tiles = std::move(before);
  top.whole = {};
  keepCompanionDifferenceOnly(top, companion);
  Step step;
  step.whole = image;
  step.pushed = image.bitmap();
  step.companion = companion;
  steps_.push_back(std::move(step));
}

void UndoImageStack::pop() {
  if (steps_.size() < 2) return;
  // The taken step is the newest and so is whole, which makes it the source from which the new
  // newest is rebuilt.
  Step taken = std::move(steps_.back());
  steps_.pop_back();
  Step& top = steps_.back();
  if (!top.whole) {
    top.whole = rebuild(top, taken.whole);
    top.tiles.clear();
    top.tiles.shrink_to_fit();
  }
  rebuildCompanion(top, taken.companion);
  // Kept for redo as what differs from the new newest step.
  keepDifferenceOnly(taken, top.whole);
  keepCompanionDifferenceOnly(taken, top.companion);
  redone_.push_back(std::move(taken));
}

bool UndoImageStack::redo() {
  // Both lists must be non-empty, because the redone step's tiles need a whole picture beneath
  // them to rebuild from.
  if (redone_.empty() || steps_.empty()) return false;
  Step step = std::move(redone_.back());
  redone_.pop_back();
  const Image below = steps_.back().whole;
  if (!step.whole) {
    step.whole = rebuild(step, below);
    step.tiles.clear();
    step.tiles.shrink_to_fit();
  }
  rebuildCompanion(step, steps_.back().companion);
  // The old newest can be tiled only after the redone step is whole, so one whole picture stays on
  // top.
  keepDifferenceOnly(steps_.back(), step.whole);
  keepCompanionDifferenceOnly(steps_.back(), step.companion);
  steps_.push_back(std::move(step));
  return true;
}

Image UndoImageStack::operator[](std::size_t i) const {
  if (i >= steps_.size()) return {};
  // Walk down from the newest step, rebuilding each picture from the one above.
  std::size_t from = i;
  while (!steps_[from].whole) ++from;
  Image picture = steps_[from].whole;
  // For example, with three steps where 0 and 1 are tiled and i = 0, `from` climbs to 2; then step
  // 1 is rebuilt from 2, and step 0 from 1.
  while (from > i) {
    --from;
    picture = steps_[from].whole ? steps_[from].whole : rebuild(steps_[from], picture);
  }
  return picture;
}

std::size_t UndoImageStack::heldBytes() const {
  std::size_t bytes = 0;
  auto count = [&bytes](const Step& step) {
    if (step.whole) {
      // A picture still held by the step above is counted once.
      bytes += static_cast<std::size_t>(step.whole.bitmap()->stride()) * step.whole.pixelHeight();
    }
    for (const Tile& tile : step.tiles) bytes += tile.rows.size();
    if (step.companion)
      bytes += static_cast<std::size_t>(step.companion.bitmap()->stride()) * step.companion.pixelHeight();
    for (const Tile& tile : step.companionTiles) bytes += tile.rows.size();
  };
  for (const Step& step : steps_) count(step);
  for (const Step& step : redone_) count(step);
  return bytes;
}

std::vector<UndoImageStack::Tile> UndoImageStack::differingTiles(const Bitmap& a, const Bitmap& b, int side) {
  const int w = a.width(), h = a.height();
  std::vector<Tile> tiles;
  for (int ty = 0; ty < h; ty += side) {
    // Edge tiles are clipped: a 300-pixel-wide bitmap with side 128 gives tiles at x 0, 128 and
    // 256, the last one 44 pixels wide.
    const int th = std::min(side, h - ty);
    for (int tx = 0; tx < w; tx += side) {
      const int tw = std::min(side, w - tx);
      const std::size_t rowBytes = static_cast<std::size_t>(tw) * 4;
      bool differs = false;
      // Scanning stops at the first differing row, and tiles with no difference are not stored.
      for (int y = ty; y < ty + th && !differs; ++y) {
        const uint8_t* ra = a.data() + static_cast<std::size_t>(y) * a.stride() + static_cast<std::size_t>(tx) * 4;
        const uint8_t* rb = b.data() + static_cast<std::size_t>(y) * b.stride() + static_cast<std::size_t>(tx) * 4;
        differs = std::memcmp(ra, rb, rowBytes) != 0;
      }
      if (!differs) continue;
      // The tile keeps the below picture's pixels, since those are what rebuild() must restore.
      Tile tile{tx, ty, tw, th, std::vector<uint8_t>(rowBytes * th)};
      for (int y = 0; y < th; ++y)
        std::memcpy(tile.rows.data() + rowBytes * y,
                    a.data() + static_cast<std::size_t>(ty + y) * a.stride() + static_cast<std::size_t>(tx) * 4,
                    rowBytes);
      tiles.push_back(std::move(tile));
    }
  }
  return tiles;
}

void UndoImageStack::keepDifferenceOnly(Step& step, const Image& above) {
  const Image below = step.whole;
  // A step of another geometry stays whole, so a rebuild never has to cross a change of size or
  // format.
  if (!sameGeometry(below, above)) return;
  step.scale = below.scale();
  step.orientation = below.orientation();
  step.tiles = differingTiles(*below.bitmap(), *above.bitmap(), kTileSide);
  step.whole = {};
}

void UndoImageStack::keepCompanionDifferenceOnly(Step& step, const Image& aboveCompanion) {
  const Image below = step.companion;
  // Companions are upright; one of another geometry stays whole.
  if (!sameGeometry(below, aboveCompanion) || below.orientation() != Orientation::Up) return;
  if (below.isSame(aboveCompanion)) return;  // the same picture: held once already
  step.companionScale = below.scale();
  step.companionTiles = differingTiles(*below.bitmap(), *aboveCompanion.bitmap(), kCompanionTileSide);
  step.companionAsTiles = true;
  // The weak pointer lets a companion that is still alive come back as itself rather than as a
  // rebuilt copy.
  step.companionPushed = below.bitmap();
  step.companion = {};
}

void UndoImageStack::rebuildCompanion(Step& step, const Image& aboveCompanion) {
  if (!step.companionAsTiles) return;
  // The companion's tiles are wrapped in a temporary Step so that rebuild() can be reused. Its
  // orientation stays Up, which matches the check that tiles only upright companions.
  Step held;
  held.scale = step.companionScale;
  held.tiles = std::move(step.companionTiles);
  held.pushed = std::move(step.companionPushed);
  step.companion = aboveCompanion ? rebuild(held, aboveCompanion) : Image();
  step.companionAsTiles = false;
  step.companionTiles = {};
}

Image UndoImageStack::rebuild(const Step& step, const Image& above) {
  // A bitmap still alive elsewhere is returned as it is, with the step's recorded scale and
  // orientation.
  if (auto alive = step.pushed.lock()) return Image(alive, step.scale, step.orientation);
  const Bitmap& source = *above.bitmap();
  std::shared_ptr<Bitmap> copy = Bitmap::createForOverwrite(source.width(), source.height(), source.format());
  // When the copy cannot be allocated, the picture above is returned unchanged.
  if (!copy) return above;
  const std::size_t rows = static_cast<std::size_t>(source.height());
  // Equal strides allow one block copy; otherwise each row copies only its width * 4 pixel bytes.
  if (copy->stride() == source.stride()) {
    std::memcpy(copy->mutableData(), source.data(), rows * source.stride());
  } else {
    for (std::size_t y = 0; y < rows; ++y)
      std::memcpy(copy->mutableData() + y * copy->stride(), source.data() + y * source.stride(),
                  static_cast<std::size_t>(source.width()) * 4);
  }
  // The step's tiles overwrite the copy where the two pictures differ, which gives back the step's
  // own pixels.
  for (const Tile& tile : step.tiles) {
    const std::size_t rowBytes = static_cast<std::size_t>(tile.width) * 4;
    for (int y = 0; y < tile.height; ++y)
      std::memcpy(copy->mutableData() + static_cast<std::size_t>(tile.y + y) * copy->stride() +
                      static_cast<std::size_t>(tile.x) * 4,
                  tile.rows.data() + rowBytes * y, rowBytes);
  }
  copy->pixelsChanged();
  return Image(std::shared_ptr<const Bitmap>(std::move(copy)), step.scale, step.orientation);
}

}  // namespace lv
