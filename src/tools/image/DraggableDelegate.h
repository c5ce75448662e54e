#pragma once
// What a draggable marker reports to its owner. Every operation is optional: the
// defaults do nothing, and calling an empty default is the same as not calling,
// so an owner overrides only what it needs (the number pad: the deletion).

#include "platform/ui/Touch.h"

namespace lv {

class DraggableIV;

class DraggableDelegate {
 public:
  virtual ~DraggableDelegate() = default;
  // A touch on the marker began.
  virtual void draggableTouchBeganFromSender(const TouchSet& touches, DraggableIV& sender) {
    (void)touches;
    (void)sender;
  }
  // The marker followed a moving touch.
  virtual void draggableTouchMovedFromSender(const TouchSet& touches, DraggableIV& sender) {
    (void)touches;
    (void)sender;
  }
  // The touch ended and the marker took its final place.
  virtual void draggableTouchEndedFromSender(const TouchSet& touches, DraggableIV& sender) {
    (void)touches;
    (void)sender;
  }
  // The delete animation of a double tap has run: the owner takes the marker away.
  virtual void draggableDeleteAction(DraggableIV& sender) { (void)sender; }
};

}  // namespace lv
