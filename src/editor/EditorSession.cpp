#include "editor/EditorSession.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "imaging/ImageEffects.h"
#include "imaging/LayerTiles.h"
#include "platform/graphics/ImageContext.h"
#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/RunLoop.h"

namespace lv {

namespace {
// The side of the squares a stroke is drawn in, and its undo step keeps: a
// line a few points wide across a photo changes a narrow band of it, and small
// squares follow the band closely.
constexpr int kStrokeTileSide = 32;
}  // namespace

// One stroke to draw into the picture.
struct EditorSession::Stroke {
  std::shared_ptr<Bitmap> canvas;
  // The picture to copy into the canvas first, when the canvas is new.
  Image source;
  Image layer;
  double scale = 1;
  // What is pushed: the canvas as a picture, and the display copy with it.
  Image picture;
  Image companion;
  // The canvas's pixels before the stroke, in the tiles it changed.
  std::vector<UndoImageStack::Tile> before;
  bool drawn = false;  // under the queue's mutex
};

// The picture strokes are drawn into, as it was when taken, for a reader off
// the main thread: a stroke drawn into it meanwhile first keeps here, once, the
// tiles it is about to change. A tile is read from the kept copy when there is
// one, else from the picture itself, which no stroke changes there yet.
class EditorSession::StillCanvas final : public ImageCodec::PixelSource {
 public:
  explicit StillCanvas(std::shared_ptr<const Bitmap> canvas)
      : canvas_(std::move(canvas)), columns_((canvas_->width() + kStrokeTileSide - 1) / kStrokeTileSide) {}

  const Bitmap* canvas() const { return canvas_.get(); }
  int width() const override { return canvas_->width(); }
  int height() const override { return canvas_->height(); }

  void read(int x, int y, int width, int height, uint8_t* out, std::size_t stride) const override {
    std::lock_guard lock(mutex_);
    for (int row = y; row < y + height; ++row) {
      uint8_t* to = out + static_cast<std::size_t>(row - y) * stride;
      for (int from = x; from < x + width;) {
        const int column = from / kStrokeTileSide;
        const int left = column * kStrokeTileSide;
        const int end = std::min(left + kStrokeTileSide, x + width);
        const auto kept = kept_.find(indexOf(column, row / kStrokeTileSide));
        const uint8_t* pixels;
        if (kept != kept_.end()) {
          const int tileWidth = std::min(kStrokeTileSide, canvas_->width() - left);
          pixels =
              kept->second.data() + (static_cast<std::size_t>(row % kStrokeTileSide) * tileWidth + (from - left)) * 4;
        } else {
          pixels =
              canvas_->data() + static_cast<std::size_t>(row) * canvas_->stride() + static_cast<std::size_t>(from) * 4;
        }
        std::memcpy(to + static_cast<std::size_t>(from - x) * 4, pixels, static_cast<std::size_t>(end - from) * 4);
        from = end;
      }
    }
  }

  // On the stroke's thread, before `tiles` (of the stroke grid) change.
  void keepBefore(const std::vector<PixelRect>& tiles) {
    std::lock_guard lock(mutex_);
    for (const PixelRect& t : tiles) {
      const int index = indexOf(t.x / kStrokeTileSide, t.y / kStrokeTileSide);
      if (kept_.contains(index)) continue;
      const std::size_t rowBytes = static_cast<std::size_t>(t.width) * 4;
      std::vector<uint8_t> pixels(rowBytes * t.height);
      for (int row = 0; row < t.height; ++row)
        std::memcpy(pixels.data() + rowBytes * row,
                    canvas_->data() + static_cast<std::size_t>(t.y + row) * canvas_->stride() +
                        static_cast<std::size_t>(t.x) * 4,
                    rowBytes);
      kept_.emplace(index, std::move(pixels));
    }
  }

 private:
  int indexOf(int column, int row) const { return row * columns_ + column; }

  std::shared_ptr<const Bitmap> canvas_;
  int columns_;
  mutable std::mutex mutex_;
  std::unordered_map<int, std::vector<uint8_t>> kept_;
};

// What the session shares with the background queue.
struct EditorSession::StrokeQueue {
  std::mutex mutex;
  std::condition_variable drawn;
  std::deque<std::shared_ptr<Stroke>> waiting;
  bool draining = false;
  // The readers of the picture as it was, while they are held.
  std::vector<std::weak_ptr<StillCanvas>> readers;
  // Read and written on the main thread only.
  const EditorSession* owner = nullptr;
};

EditorSession::EditorSession(const Image& original, UndoHistory& history)
    : history_(history), original_(original), queue_(std::make_shared<StrokeQueue>()) {
  queue_->owner = this;
  if (original_) history_.push(original_, Image());
}

void EditorSession::receiveOriginal(const Image& original) {
  if (original_ || !original) return;
  original_ = original;
  history_.push(original_, Image());
}

EditorSession::~EditorSession() { queue_->owner = nullptr; }

Image EditorSession::targetInside() const {
  if (workInProgress_) return workInProgress_;
  if (result_) return result_;
  return original_;
}

Image EditorSession::target() const {
  finishStrokes();
  return handedOut(targetInside());
}

Image EditorSession::workInProgress() const {
  finishStrokes();
  return handedOut(workInProgress_);
}

void EditorSession::setWorkInProgress(const Image& picture) {
  finishStrokes();
  workInProgress_ = picture;
  dropCanvasUnlessInProgress();
}

void EditorSession::discardWorkInProgress() {
  finishStrokes();
  workInProgress_ = {};
  dropCanvasUnlessInProgress();
}

Image EditorSession::handedOut(const Image& picture) const {
  if (!canvas_ || picture.bitmap().get() != canvas_.get()) return picture;
  std::shared_ptr<const Bitmap> out = handedOut_.lock();
  if (!out) {
    // Another owner count over the same bitmap, which keeps the canvas alive.
    out =
        std::shared_ptr<const Bitmap>(canvas_.get(), [keep = std::shared_ptr<const Bitmap>(canvas_)](const Bitmap*) {});
    handedOut_ = out;
  }
  return Image(out, picture.scale(), picture.orientation());
}

void EditorSession::dropCanvasUnlessInProgress() {
  if (canvas_ && workInProgress_.bitmap().get() != canvas_.get()) {
    canvas_.reset();
    handedOut_.reset();
  }
}

void EditorSession::apply(const Image& taken) {
  if (taken) result_ = taken;
}

void EditorSession::restartUndo() {
  finishStrokes();
  history_.clear();
  push(targetInside());
}

void EditorSession::push(const Image& picture) {
  // The display copy goes with the step when it is the picture's, so "Undo"
  // shows the step again without shrinking a large photo once more.
  const bool shown = displaySource_.isSame(picture) && displayCopy_;
  history_.push(picture, shown ? displayCopy_ : Image());
}

Image EditorSession::undo() {
  finishStrokes();
  history_.stepBack();
  workInProgress_ = history_.newest();
  dropCanvasUnlessInProgress();
  if (const Image kept = history_.newestDisplayCopy()) {
    displaySource_ = workInProgress_;
    displayCopy_ = kept;
  }
  return handedOut(workInProgress_);
}

Image EditorSession::redo() {
  finishStrokes();
  if (!history_.stepForward()) return {};
  workInProgress_ = history_.newest();
  dropCanvasUnlessInProgress();
  if (const Image kept = history_.newestDisplayCopy()) {
    displaySource_ = workInProgress_;
    displayCopy_ = kept;
  }
  return handedOut(workInProgress_);
}

Image EditorSession::addLayer(const Image& layer, Size shownSize) {
  const Image before = targetInside();
  const bool drawable =
      before && layer && before.orientation() == Orientation::Up && layer.orientation() == Orientation::Up &&
      (before.bitmap()->format() == PixelFormat::Argb32 || before.bitmap()->format() == PixelFormat::Rgb24);
  std::shared_ptr<Bitmap> canvas;
  Image source;
  if (drawable) {
    // Drawn in place when the picture is the session's own and no one else
    // holds it; otherwise into a copy (made off the main thread too).
    if (canvas_ && before.bitmap().get() == canvas_.get() && handedOut_.expired()) {
      canvas = canvas_;
    } else {
      canvas = Bitmap::createForOverwrite(before.pixelWidth(), before.pixelHeight(), PixelFormat::Argb32);
      source = before;
    }
  }
  if (!canvas) {
    // Turned pictures (and no memory for a copy) take the whole picture's way.
    finishStrokes();
    workInProgress_ = addImage(before, layer);
    dropCanvasUnlessInProgress();
  } else {
    canvas_ = canvas;
    handedOut_.reset();
    workInProgress_ = Image(std::shared_ptr<const Bitmap>(canvas_), before.scale());
  }
  // The layer has the shown size at the screen's scale, so laying it over the
  // copy already shown gives the new copy without shrinking a large photo at
  // every stroke.
  if (displaySource_.isSame(before) && displayCopy_ && displayCopy_.size() == shownSize &&
      layer.pixelWidth() == displayCopy_.pixelWidth() && layer.pixelHeight() == displayCopy_.pixelHeight() &&
      layer.scale() == displayCopy_.scale() && layer.orientation() == Orientation::Up) {
    // Pixel for pixel: both are laid out on the same grid of screen pixels.
    const Image composed =
        addImageInBox(Image(displayCopy_.bitmap()), Image(layer.bitmap()), inkedBounds(*layer.bitmap()));
    if (composed) {
      displayCopy_ = Image(composed.bitmap(), layer.scale());
      displaySource_ = workInProgress_;
    }
  }
  const Image shown = displayCopy(workInProgress_, shownSize);
  if (!canvas) {
    push(workInProgress_);
    return shown;
  }
  auto stroke = std::make_shared<Stroke>();
  stroke->canvas = std::move(canvas);
  stroke->source = source;
  stroke->layer = layer;
  stroke->scale = before.scale();
  stroke->picture = workInProgress_;
  stroke->companion = displaySource_.isSame(workInProgress_) && displayCopy_ ? displayCopy_ : Image();
  strokes_.push_back(stroke);
  bool start = false;
  {
    std::lock_guard lock(queue_->mutex);
    queue_->waiting.push_back(stroke);
    start = !queue_->draining;
    queue_->draining = true;
  }
  if (start && !BackgroundQueue::global().async([queue = queue_] { drainStrokes(queue); })) drainStrokes(queue_);
  return shown;
}

void EditorSession::drainStrokes(const std::shared_ptr<StrokeQueue>& queue) {
  std::vector<std::shared_ptr<StillCanvas>> readers;
  for (;;) {
    std::shared_ptr<Stroke> stroke;
    {
      std::lock_guard lock(queue->mutex);
      if (queue->waiting.empty()) {
        queue->draining = false;
        return;
      }
      stroke = queue->waiting.front();
      queue->waiting.pop_front();
      std::erase_if(queue->readers, [&](const std::weak_ptr<StillCanvas>& weak) {
        std::shared_ptr<StillCanvas> reader = weak.lock();
        if (reader && reader->canvas() == stroke->canvas.get()) readers.push_back(reader);
        return !reader;
      });
    }
    drawStroke(*stroke, readers);
    readers.clear();
    {
      std::lock_guard lock(queue->mutex);
      stroke->drawn = true;
    }
    queue->drawn.notify_all();
    RunLoop::main().async([weak = std::weak_ptr<StrokeQueue>(queue)] {
      if (auto q = weak.lock(); q && q->owner) q->owner->pushDrawnStrokes();
    });
  }
}

void EditorSession::drawStroke(Stroke& stroke, const std::vector<std::shared_ptr<StillCanvas>>& readers) {
  Bitmap& canvas = *stroke.canvas;
  if (stroke.source) {
    const Bitmap& source = *stroke.source.bitmap();
    copyOpaque(source, canvas);
    stroke.source = {};
  }
  const std::vector<PixelRect> tiles =
      tilesUnderOverlay(canvas.width(), canvas.height(), stroke.layer, kStrokeTileSide);
  auto rowAt = [&canvas](const PixelRect& t, int y) {
    return canvas.data() + static_cast<std::size_t>(t.y + y) * canvas.stride() + static_cast<std::size_t>(t.x) * 4;
  };
  for (const auto& reader : readers) reader->keepBefore(tiles);
  std::vector<UndoImageStack::Tile> before;
  before.reserve(tiles.size());
  for (const PixelRect& t : tiles) {
    const std::size_t rowBytes = static_cast<std::size_t>(t.width) * 4;
    UndoImageStack::Tile tile{t.x, t.y, t.width, t.height, std::vector<uint8_t>(rowBytes * t.height)};
    for (int y = 0; y < t.height; ++y) std::memcpy(tile.rows.data() + rowBytes * y, rowAt(t, y), rowBytes);
    before.push_back(std::move(tile));
  }
  addImageWithin(stroke.canvas, stroke.scale, stroke.layer, tiles);
  stroke.layer = {};
  // The smoothing reaches further than the ink changes anything: only the
  // tiles that changed are kept.
  std::erase_if(before, [&](const UndoImageStack::Tile& tile) {
    const PixelRect t{tile.x, tile.y, tile.width, tile.height};
    const std::size_t rowBytes = static_cast<std::size_t>(t.width) * 4;
    for (int y = 0; y < t.height; ++y)
      if (std::memcmp(tile.rows.data() + rowBytes * y, rowAt(t, y), rowBytes) != 0) return false;
    return true;
  });
  stroke.before = std::move(before);
}

void EditorSession::pushDrawnStrokes() const {
  while (!strokes_.empty()) {
    const std::shared_ptr<Stroke> stroke = strokes_.front();
    {
      std::lock_guard lock(queue_->mutex);
      if (!stroke->drawn) return;
    }
    strokes_.pop_front();
    history_.pushChange(stroke->picture, std::move(stroke->before), stroke->companion);
  }
}

EditorSession::Still EditorSession::stillTarget() const {
  if (!strokes_.empty()) return {};
  const Image target = targetInside();
  if (!canvas_ || target.bitmap().get() != canvas_.get()) return {target, nullptr};
  auto reader = std::make_shared<StillCanvas>(canvas_);
  std::lock_guard lock(queue_->mutex);
  queue_->readers.push_back(reader);
  return {{}, std::move(reader)};
}

void EditorSession::finishStrokes() const {
  if (strokes_.empty()) return;
  {
    std::unique_lock lock(queue_->mutex);
    const std::shared_ptr<Stroke> last = strokes_.back();
    queue_->drawn.wait(lock, [&last] { return last->drawn; });
  }
  pushDrawnStrokes();
}

void EditorSession::addPicture(const Image& picture) {
  finishStrokes();
  workInProgress_ = picture;
  dropCanvasUnlessInProgress();
  history_.push(picture, Image());
}

// Both only compare which picture the target is: no need to wait for the
// strokes (a picture drawn into in place is one nobody else holds, so it is
// never the one saved or copied).
bool EditorSession::hasUnkeptEdits(const Image& clipboardPicture) const {
  if (!hasUnsavedEdits()) return false;
  const Image now = targetInside();
  return !(now.isSame(copiedPicture_) && clipboardPicture.isSame(copiedPicture_));
}

bool EditorSession::hasUnsavedEdits() const {
  const Image now = targetInside();
  if (now.isSame(savedPicture_)) return false;
  return restored_ || !now.isSame(original_);
}

void EditorSession::end() {
  finishStrokes();
  history_.clear();
  displaySource_ = {};
}

void EditorSession::withdraw() {
  finishStrokes();
  if (!original_ || !history_.newest().isSame(original_)) return;
  if (history_.size() == 1)
    history_.clear();
  else
    history_.stepBack();
}

Image EditorSession::displayCopy(const Image& picture, Size size) {
  const bool kept = displaySource_.isSame(picture) && displayCopy_ && displayCopy_.size() == size &&
                    displayCopy_.scale() == ImageContext::screenScale();
  if (!kept) {
    // The picture's pixels are read: the strokes being drawn into it first.
    finishStrokes();
    displaySource_ = picture;
    displayCopy_ = scaledToSize(picture, size);
  }
  return displayCopy_;
}

void EditorSession::seedDisplayCopy(const Image& picture, const Image& copy) {
  finishStrokes();
  if (!picture || !copy || !targetInside().isSame(picture)) return;
  displaySource_ = picture;
  displayCopy_ = copy;
  // The opening step keeps the copy too, so undoing back to it needs no new one.
  if (history_.size() == 1 && history_.newest().isSame(picture) && !history_.newestDisplayCopy()) {
    history_.clear();
    history_.push(picture, copy);
  }
}

}  // namespace lv
