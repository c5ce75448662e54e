#pragma once
// One editing session over one picture, without any view: the three pictures,
// "Apply", "Undo" and "Reset", the undo stack's restarts, the picture to share,
// and the display copies that let the picture view show a large photo without
// shrinking it again at every step. The editor screen shows the session and
// forwards taps to it; the session never knows a tool or a view.
//
// The three pictures: the original (a copy of the picture the session opened
// with), the result (as of the last "Apply") and the work in progress (a
// canvas's latest composite, or the picture "Undo" stepped back to). The target
// picture is the first of work in progress, result, original that is set: every
// tool opens on it, the picture view shows it, share and auto-save send it.
//
// The undo stack is reached through UndoHistory, the process-wide stack unless
// the session was given another. Its invariant while a session is open: it is
// never empty, and its bottom step is the picture the current step started from.
//
//   EditorSession session(picture);            // the stack: [picture]
//   session.addLayer(stroke, shownSize);       // [picture, composite]
//   session.undo();                            // [picture]; work in progress = picture
//   session.redo();                            // [picture, composite] again
//   session.undo();
//   session.apply(session.workInProgress());   // the result
//   session.discardWorkInProgress();
//   session.restartUndo();                     // [result]
//
// A stroke is drawn into the picture off the main thread: addLayer hands the
// layer to the background queue and returns at once with the new display copy;
// the strokes are drawn one after another, in the order they came, each only
// within the tiles its ink reaches, and pushed on the undo stack as those tiles.
// Everything that reads the picture or the undo stack (the pictures' getters,
// undo, redo, apply, a restart) waits for the strokes handed over before it.
// The picture the session draws the strokes into is one only it holds: once
// a getter has handed it out and the copy handed out is still held anywhere,
// the next stroke starts on a copy, so a picture anyone holds never changes.

#include <deque>
#include <filesystem>
#include <memory>
#include <vector>

#include "editor/UndoHistory.h"
#include "platform/geometry/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"

namespace lv {

class EditorSession {
 public:
  // Keeps `original` and pushes it on `history`. The history is not cleared
  // here: the previous session emptied it when it ended. With no picture the
  // session waits for its original (a photo still being decoded): nothing is
  // pushed until receiveOriginal.
  explicit EditorSession(const Image& original, UndoHistory& history = UndoHistory::shared());
  ~EditorSession();
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  // ---- A picture still being decoded ----
  bool awaitsOriginal() const { return !original_; }
  // The whole picture is in: it becomes the original and is pushed, as the
  // constructor would have done. Only while the session awaits it.
  void receiveOriginal(const Image& original);

  // ---- The pictures ----
  const Image& original() const { return original_; }
  const Image& result() const { return result_; }
  void setResult(const Image& picture) { result_ = picture; }
  Image workInProgress() const;
  void setWorkInProgress(const Image& picture);
  // Work in progress, else the result, else the original.
  Image target() const;
  // What share and auto-save send: the target picture at the tap.
  Image pictureToShare() const { return target(); }

  // ---- Steps ----
  // "Apply": `taken` (an open pad's result, else the work in progress) becomes
  // the result; no picture leaves the last result as it is. The editor then
  // closes its pads and restarts the undo stack.
  void apply(const Image& taken);
  // "Reset" (and the end of the session): the result is forgotten, so the
  // target picture goes back to the original.
  void reset() { result_ = {}; }
  // The components were reset: no work in progress.
  void discardWorkInProgress();
  // Empties the undo stack and pushes the target picture (with its display
  // copy, when that is the copy shown): the start of a new step.
  void restartUndo();
  // "Undo": one step back on the stack (the bottom step stays); the step's
  // picture becomes the work in progress and is returned. A step that kept its
  // display copy brings it back, so showing it shrinks nothing.
  Image undo();
  // Redo: the step the last "Undo" stepped back from comes back as the work in
  // progress and is returned (with its display copy, as undo() does); no
  // picture when there is nothing to redo. A new stroke or a restart of the
  // undo stack ("Apply", "Editor", "Reset") forgets what was undone.
  Image redo();
  // (A stroke still being drawn will forget what was undone.)
  bool canRedo() const { return strokes_.empty() && history_.redoCount() > 0; }
  // A shape canvas's stroke: `layer` (the canvas, transparent but for the new
  // shape) laid over the target picture becomes the work in progress and is
  // pushed. Returns the display copy of the new picture at `shownSize`; when the
  // layer is exactly a layer of the copy shown, the copy is composed with it
  // (within the layer's ink) instead of shrinking the whole picture again. The
  // stroke is drawn into the picture on the background queue (see above).
  Image addLayer(const Image& layer, Size shownSize);
  // Waits until every stroke handed over is drawn into the picture and pushed.
  void finishStrokes() const;
  // True while a stroke handed over is not yet pushed.
  bool hasPendingStrokes() const { return !strokes_.empty(); }
  // The target picture for a reader off the main thread (the recovery file's
  // encoder) that must not hold up the strokes to come; only while no stroke is
  // pending (nothing otherwise). The picture strokes are drawn into in place
  // comes as `drawing`: while a reader holds it, each stroke first keeps for it
  // the tiles it is about to change, as they were (a copy of those tiles, never
  // of the whole picture), so it reads the picture as it was when taken. Any
  // other target comes as `picture`, which never changes.
  struct Still {
    Image picture;
    std::shared_ptr<const ImageCodec::PixelSource> drawing;
  };
  Still stillTarget() const;
  // A curve canvas's picture with the curve burnt in becomes the work in
  // progress and is pushed.
  void addPicture(const Image& picture);
  // The end of the session (after "Cancel" or a completed share): the undo
  // stack is emptied, so the next session starts with only its own original.
  void end();
  // The editor never showed (another screen came first): its original comes off
  // the undo stack again, so the next session does not find it there.
  void withdraw();

  // ---- Keeping the picture ----
  // The file the picture was last saved to in this session (the desktop's
  // Ctrl+S saves there again without asking), or empty.
  const std::filesystem::path& savedFile() const { return savedFile_; }
  // `picture` was written to `file`.
  void setSaved(const std::filesystem::path& file, const Image& picture) {
    savedFile_ = file;
    savedPicture_ = picture;
  }
  // `picture` went to the clipboard.
  void setCopied(const Image& picture) { copiedPicture_ = picture; }
  // True when the target picture is an edit of the original that was neither
  // saved nor copied: `clipboardPicture` is what the clipboard holds of ours
  // now, so a copy counts only while we still serve it.
  bool hasUnkeptEdits(const Image& clipboardPicture) const;
  // True when the target picture is an edit of the original that was not
  // saved, copied or not: what a crash or a logout would lose (the clipboard
  // goes with the app).
  bool hasUnsavedEdits() const;

  // ---- Where the picture came from ----
  // The file the session opened, or empty (a camera shot, a web page, a paste).
  const std::filesystem::path& sourceFile() const { return sourceFile_; }
  void setSourceFile(const std::filesystem::path& file) { sourceFile_ = file; }
  // The session's original is a picture restored after a crash: it counts as
  // unsaved edits until it is saved.
  void markRestored() { restored_ = true; }

  // ---- Display copies ----
  // The copy of `picture` the picture view shows at `size`: made with
  // scaledToSize and kept, so showing the same picture at the same size again
  // ("Apply" after a stroke, a re-fit) does not shrink a large photo again.
  Image displayCopy(const Image& picture, Size size);
  // A copy of `picture` made elsewhere (a reduced decode of its file), taken
  // when `picture` is the target picture; the opening step keeps it too.
  void seedDisplayCopy(const Image& picture, const Image& copy);

 private:
  struct Stroke;
  struct StrokeQueue;
  class StillCanvas;
  // The picture as it may leave the session: the picture strokes are drawn
  // into goes out under a handle of its own, so the session can tell whether
  // anyone still holds it.
  Image handedOut(const Image& picture) const;
  // The target picture without waiting for the strokes (their own bitmap).
  Image targetInside() const;
  // Pushes the strokes drawn so far, in order.
  void pushDrawnStrokes() const;
  // Forgets the picture strokes are drawn into once the work in progress is another.
  void dropCanvasUnlessInProgress();
  static void drawStroke(Stroke& stroke, const std::vector<std::shared_ptr<StillCanvas>>& readers);
  static void drainStrokes(const std::shared_ptr<StrokeQueue>& queue);

  // Pushes a picture, with the display copy when it is the picture's.
  void push(const Image& picture);

  UndoHistory& history_;
  Image original_;
  Image result_;
  Image workInProgress_;
  // The picture the last display copy was made from, and the copy.
  Image displaySource_;
  Image displayCopy_;
  std::filesystem::path savedFile_;
  Image savedPicture_;
  Image copiedPicture_;
  std::filesystem::path sourceFile_;
  bool restored_ = false;
  // The bitmap the strokes are drawn into: the work in progress's, made by the
  // session; never handed out under its own handle.
  std::shared_ptr<Bitmap> canvas_;
  mutable std::weak_ptr<const Bitmap> handedOut_;
  std::shared_ptr<StrokeQueue> queue_;
  // The strokes handed over and not yet pushed, oldest first.
  mutable std::deque<std::shared_ptr<Stroke>> strokes_;
};

}  // namespace lv
