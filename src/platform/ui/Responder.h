#pragma once
// Something that can take part in touch handling and keyboard focus. Views are
// responders; so are the controllers that own a screen's view. A touch a responder
// does not handle goes on to its next responder: a view's owning controller if it
// has one, else its superview.

#include "platform/ui/Touch.h"

namespace lv {

class Responder {
 public:
  virtual ~Responder() = default;

  virtual Responder* nextResponder() const { return nullptr; }

  // The default of each passes the touches on to the next responder.
  virtual void touchesBegan(const TouchSet& touches, const TouchEvent& event);
  virtual void touchesMoved(const TouchSet& touches, const TouchEvent& event);
  virtual void touchesEnded(const TouchSet& touches, const TouchEvent& event);
  virtual void touchesCancelled(const TouchSet& touches, const TouchEvent& event);

  // Keyboard focus. Only views in a window can hold it; see View.
  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool canResignFirstResponder() const { return true; }
  virtual bool becomeFirstResponder() { return false; }
  virtual bool resignFirstResponder() { return true; }
  virtual bool isFirstResponder() const { return false; }
};

}  // namespace lv
