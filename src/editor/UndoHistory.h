#pragma once
// The undo stack as an editing session reaches it: full pictures, the newest
// last, each with the display copy the session kept for it. The real one is the
// process-wide stack of SharedModel, which lives as long as the process and is
// shared by whichever editor is open; a session under test may be handed a stack
// of its own.
//
//   UndoImageStack stack;
//   UndoStackHistory history(stack);
//   EditorSession session(picture, history);

#include <cstddef>
#include <vector>

#include "editor/UndoImageStack.h"
#include "platform/graphics/Image.h"

namespace lv {

class UndoHistory {
 public:
  virtual ~UndoHistory() = default;

  // The process-wide undo stack (SharedModel's).
  static UndoHistory& shared();

  // Pushes a picture, with the display copy that goes with it (or none).
  virtual void push(const Image& picture, const Image& displayCopy) = 0;
  // Pushes a picture that differs from the newest step's only within the tiles
  // of `before`, which hold the newest step's pixels there (UndoImageStack::pushChange).
  virtual void pushChange(const Image& picture, std::vector<UndoImageStack::Tile> before, const Image& displayCopy) = 0;
  // Drops the newest step, which can then be redone; a history of fewer than
  // two steps stays as it is.
  virtual void stepBack() = 0;
  // Brings back the step the last stepBack() dropped; false when there is none
  // (nothing was undone, or a push or clear() came since).
  virtual bool stepForward() = 0;
  virtual std::size_t redoCount() const = 0;
  // The newest step's picture and display copy (none on an empty history).
  virtual Image newest() const = 0;
  virtual Image newestDisplayCopy() const = 0;
  virtual std::size_t size() const = 0;
  virtual void clear() = 0;
};

// An UndoHistory over an UndoImageStack it does not own.
class UndoStackHistory : public UndoHistory {
 public:
  explicit UndoStackHistory(UndoImageStack& stack) : stack_(stack) {}

  void push(const Image& picture, const Image& displayCopy) override;
  void pushChange(const Image& picture, std::vector<UndoImageStack::Tile> before, const Image& displayCopy) override;
  void stepBack() override;
  bool stepForward() override;
  std::size_t redoCount() const override;
  Image newest() const override;
  Image newestDisplayCopy() const override;
  std::size_t size() const override;
  void clear() override;

 private:
  UndoImageStack& stack_;
};

}  // namespace lv
