#pragma once
// The on-screen keyboard's state. When a text field starts editing, the keyboard
// comes up from below the screen: its frame (screen coordinates) is the key area's
// height for the device and orientation plus the field's input accessory view,
// which is put into the window on top of the keys. The keyboard-will-show
// notification carries the start frame (just below the screen) and the end frame
// (at the bottom of the screen); keyboard-will-hide the reverse. A field taking
// over from another keeps the keyboard up.
//
// The hosts draw the keys in keysFrame() and send typing to the field through
// insertText, deleteBackward and returnKey.

#include <memory>
#include <string>

#include "platform/geometry/Geometry.h"
#include "platform/runtime/DeviceProfile.h"

namespace lv {

class TextField;
class View;

class Keyboard {
 public:
  static Keyboard& shared();

  static constexpr double kAnimationDuration = 0.25;
  // The key area's height: phone 216 (portrait) and 162 (landscape), pad 264 and 352.
  static double keysHeight(DeviceIdiom idiom, bool landscape);

  bool isVisible() const { return visible_; }
  // The whole keyboard, accessory included; just below the screen when hidden.
  Rect frame() const;
  // The key area, under the accessory view.
  Rect keysFrame() const;
  double accessoryHeight() const;
  // The field that typing goes to, or nullptr.
  TextField* textField() const;

  // ---- Typing from the host ----
  void insertText(const std::string& text);
  void deleteBackward();
  void returnKey();

  // ---- From text fields and the application ----
  void textFieldDidBeginEditing(TextField& field);
  void textFieldDidEndEditing(TextField& field);
  // The screen changed size (the device turned): the keyboard and its accessory
  // move to the new bottom edge, and keyboard-will-show reports the change.
  void screenDidChange();
  // While a hand-over is open, a field ending its editing does not put the
  // keyboard away (another field is about to take over).
  void beginHandOver() { ++handOver_; }
  void endHandOver();
  // Forgets everything (tests, application reset). Posts nothing.
  void reset();

 private:
  Keyboard() = default;
  Rect frameForScreen(bool shown) const;
  void placeAccessory(const Rect& keyboardFrame);
  void post(const char* name, const Rect& begin, const Rect& end);
  void hide();

  bool visible_ = false;
  std::weak_ptr<TextField> field_;
  std::shared_ptr<View> accessory_;
  Rect frame_;
  int handOver_ = 0;
  unsigned generation_ = 0;  // tells a finished hide animation whether it is still current
};

}  // namespace lv
