#include "editor/EditorSession.h"

#include "imaging/ImageEffects.h"
#include "platform/graphics/ImageContext.h"

namespace lv {

EditorSession::EditorSession(const Image& original, UndoHistory& history) : history_(history), original_(original) {
  if (original_) history_.push(original_, Image());
}

void EditorSession::receiveOriginal(const Image& original) {
  if (original_ || !original) return;
  original_ = original;
  history_.push(original_, Image());
}

Image EditorSession::target() const {
  if (workInProgress_) return workInProgress_;
  if (result_) return result_;
  return original_;
}

void EditorSession::apply(const Image& taken) {
  if (taken) result_ = taken;
}

void EditorSession::restartUndo() {
  history_.clear();
  push(target());
}

void EditorSession::push(const Image& picture) {
  // The display copy goes with the step when it is the picture's, so "Undo"
  // shows the step again without shrinking a large photo once more.
  const bool shown = displaySource_.isSame(picture) && displayCopy_;
  history_.push(picture, shown ? displayCopy_ : Image());
}

Image EditorSession::undo() {
  history_.stepBack();
  workInProgress_ = history_.newest();
  if (const Image kept = history_.newestDisplayCopy()) {
    displaySource_ = workInProgress_;
    displayCopy_ = kept;
  }
  return workInProgress_;
}

Image EditorSession::redo() {
  if (!history_.stepForward()) return {};
  workInProgress_ = history_.newest();
  if (const Image kept = history_.newestDisplayCopy()) {
    displaySource_ = workInProgress_;
    displayCopy_ = kept;
  }
  return workInProgress_;
}

Image EditorSession::addLayer(const Image& layer, Size shownSize) {
  const Image before = target();
  workInProgress_ = addImage(before, layer);
  // The layer has the shown size at the screen's scale, so laying it over the
  // copy already shown gives the new copy without shrinking a large photo at
  // every stroke.
  if (displaySource_.isSame(before) && displayCopy_ && displayCopy_.size() == shownSize &&
      layer.pixelWidth() == displayCopy_.pixelWidth() && layer.pixelHeight() == displayCopy_.pixelHeight() &&
      layer.scale() == displayCopy_.scale() && layer.orientation() == Orientation::Up) {
    // Pixel for pixel: both are laid out on the same grid of screen pixels.
    const Image composed = addImage(Image(displayCopy_.bitmap()), Image(layer.bitmap()));
    if (composed) {
      displayCopy_ = Image(composed.bitmap(), layer.scale());
      displaySource_ = workInProgress_;
    }
  }
  const Image shown = displayCopy(workInProgress_, shownSize);
  push(workInProgress_);
  return shown;
}

void EditorSession::addPicture(const Image& picture) {
  workInProgress_ = picture;
  history_.push(picture, Image());
}

bool EditorSession::hasUnkeptEdits(const Image& clipboardPicture) const {
  const Image now = target();
  if (now.isSame(original_) || now.isSame(savedPicture_)) return false;
  return !(now.isSame(copiedPicture_) && clipboardPicture.isSame(copiedPicture_));
}

void EditorSession::end() {
  history_.clear();
  displaySource_ = {};
}

void EditorSession::withdraw() {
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
    displaySource_ = picture;
    displayCopy_ = scaledToSize(picture, size);
  }
  return displayCopy_;
}

void EditorSession::seedDisplayCopy(const Image& picture, const Image& copy) {
  if (!picture || !copy || !target().isSame(picture)) return;
  displaySource_ = picture;
  displayCopy_ = copy;
  // The opening step keeps the copy too, so undoing back to it needs no new one.
  if (history_.size() == 1 && history_.newest().isSame(picture) && !history_.newestDisplayCopy()) {
    history_.clear();
    history_.push(picture, copy);
  }
}

}  // namespace lv
