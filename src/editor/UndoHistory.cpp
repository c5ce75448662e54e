/*
 * Adapts UndoImageStack to the UndoHistory interface, each call forwarding to the referenced
 * stack, and provides the process-wide instance built over SharedModel's stack.
 */
#include "editor/UndoHistory.h"

#include "editor/SharedModel.h"
#include "editor/UndoImageStack.h"

namespace lv {

UndoHistory& UndoHistory::shared() {
  // SharedModel's stack is created once and never goes away, so one adapter
  // over it serves every session.
  static UndoStackHistory history(SharedModel::sharedInstance().tempImages());
  return history;
}

void UndoStackHistory::push(const Image& picture, const Image& displayCopy) { stack_.push(picture, displayCopy); }
void UndoStackHistory::pushChange(const Image& picture, std::vector<UndoImageStack::Tile> before,
                                  const Image& displayCopy) {
  stack_.pushChange(picture, std::move(before), displayCopy);
}
// pop() leaves a stack of fewer than two steps untouched, so the oldest picture is never stepped
// past.
void UndoStackHistory::stepBack() { stack_.pop(); }
bool UndoStackHistory::stepForward() { return stack_.redo(); }
std::size_t UndoStackHistory::redoCount() const { return stack_.redoCount(); }
// back() returns the newest step's picture, which the stack keeps whole.
Image UndoStackHistory::newest() const { return stack_.back(); }
Image UndoStackHistory::newestDisplayCopy() const { return stack_.backCompanion(); }
std::size_t UndoStackHistory::size() const { return stack_.size(); }
void UndoStackHistory::clear() { stack_.clear(); }

}  // namespace lv
