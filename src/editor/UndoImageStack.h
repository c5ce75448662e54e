#pragma once
// The undo stack of full pictures, newest last. Every step gives back the full
// picture that was pushed, pixel for pixel, but only the newest is held whole:
// each older step keeps the tiles in which it differs from the step above it
// (a stroke touches a few tiles of a photo), so twenty strokes on a 24-megapixel
// photo hold little more than the photo itself. A step whose picture is still
// alive elsewhere gives back that very picture.
//
// Steps taken off by pop() wait to be redone, held the same way (the tiles in
// which each differs from the step below it), until a push or clear() starts
// a new branch. A step's companion (the editor's display copy) is held the same
// way too, in smaller tiles: only the newest step's is held whole (and one
// still alive elsewhere comes back as itself).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/Image.h"

namespace lv {

class UndoImageStack {
 public:
  // Tiles are this many pixels square; a companion's, kCompanionTileSide.
  static constexpr int kTileSide = 128;
  static constexpr int kCompanionTileSide = 32;

  // A rectangle of a picture's pixels, copied out: width * 4 bytes a row.
  struct Tile {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> rows;  // width * 4 bytes a row, `height` rows
  };

  // `companion`, when given, is a small picture that goes with the step (the
  // editor keeps the step's display copy there, so stepping back needs no new one).
  void push(const Image& image, const Image& companion = {});
  // Pushes `image`, which is the newest step's picture changed only within
  // `before`: those tiles hold the newest step's pixels there (nothing else of
  // the two pictures is compared). `image` may be the newest step's very bitmap,
  // drawn into since it was pushed: that step then keeps the tiles only.
  void pushChange(const Image& image, std::vector<Tile> before, const Image& companion = {});
  // Takes the newest step off and returns the picture below it (the new newest).
  // Nothing happens on a stack of fewer than two steps. The step taken off can
  // be redone.
  void pop();
  // Puts back the step the last pop() took off. False when there is none.
  bool redo();
  // The steps pop() took off that redo() can put back.
  std::size_t redoCount() const { return redone_.size(); }
  void clear() {
    steps_.clear();
    redone_.clear();
  }
  std::size_t size() const { return steps_.size(); }
  bool empty() const { return steps_.empty(); }
  // Step i's full picture (0 is the oldest).
  Image operator[](std::size_t i) const;
  Image front() const { return (*this)[0]; }
  Image back() const { return steps_.empty() ? Image() : steps_.back().whole; }
  Image backCompanion() const { return steps_.empty() ? Image() : steps_.back().companion; }
  // The bytes of pixels the stack holds of its own (the newest picture whole,
  // the older steps' tiles, the steps waiting to be redone).
  std::size_t heldBytes() const;

 private:
  struct Step {
    // The newest step, and any step that cannot be told as tiles of the step
    // above it (another size, scale, orientation or pixel format).
    Image whole;
    // Otherwise: the picture's frame and the tiles that differ from the step above.
    double scale = 1;
    Orientation orientation = Orientation::Up;
    std::vector<Tile> tiles;
    // The pushed picture, while something else keeps it alive.
    std::weak_ptr<const Bitmap> pushed;
    // The companion whole (none, or the newest step's), or the tiles in which
    // it differs from the companion of the step above.
    Image companion;
    bool companionAsTiles = false;
    double companionScale = 1;
    std::vector<Tile> companionTiles;
    // The companion held as tiles, while something else keeps it alive: it
    // comes back as itself.
    std::weak_ptr<const Bitmap> companionPushed;
  };

  // Turns step i (held whole) into tiles of what differs from `above`, when
  // the two pictures share their geometry.
  static void keepDifferenceOnly(Step& step, const Image& above);
  // The same for the step's companion, against the companion of the step above.
  static void keepCompanionDifferenceOnly(Step& step, const Image& aboveCompanion);
  // Makes the step's companion whole again from the companion of the step above.
  static void rebuildCompanion(Step& step, const Image& aboveCompanion);
  // The tiles of `side` in which `below` differs from `above`, with below's pixels.
  static std::vector<Tile> differingTiles(const Bitmap& below, const Bitmap& above, int side);
  // Rebuilds step i's picture from the full picture of the step above it.
  static Image rebuild(const Step& step, const Image& above);

  std::vector<Step> steps_;
  // The steps pop() took off, the last taken off last: each is held as tiles of
  // the step below it (the newest step for the last one, else the next one).
  std::vector<Step> redone_;
};

}  // namespace lv
