#pragma once
// Text input from a keyboard, as a focused text control takes it: hosts send the
// characters typed and the Return, Backspace and Escape keys to the first
// responder when it implements this.

#include <string>

namespace lv {

class KeyInput {
 public:
  virtual ~KeyInput() = default;
  virtual void insertText(const std::string& text) = 0;
  virtual void deleteBackward() = 0;
  // The keyboard's Return key.
  virtual void returnKey() = 0;
  // Escape: give up the focus.
  virtual void escapeKey() {}
};

}  // namespace lv
