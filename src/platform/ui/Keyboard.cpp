/*
 * Keeps one keyboard for the whole program, tracks which text field it types into, and works out
 * the keyboard frame from the device's screen, idiom and orientation plus the height of the
 * field's input accessory view, which it puts in the window above the keys. Fields call
 * textFieldDidBeginEditing and textFieldDidEndEditing: beginning either raises the keyboard or
 * passes it to the new field while it stays up, and ending hides it unless a hand-over is open.
 * Each move is announced as a will-show or will-hide notification carrying the begin frame, the
 * end frame and the animation duration. A generation counter, bumped by each begin, hide and
 * reset, lets a finished hide animation tell whether the keyboard came back meanwhile.
 */
#include "platform/ui/Keyboard.h"

#include "platform/runtime/Device.h"
#include "platform/runtime/NotificationCenter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace lv {

Keyboard& Keyboard::shared() {
  // A function-local static, so there is exactly one keyboard, built on the first call.
  static Keyboard keyboard;
  return keyboard;
}

// For example, a phone in portrait gets 216 points of keys and a pad in landscape gets 352.
double Keyboard::keysHeight(DeviceIdiom idiom, bool landscape) {
  if (idiom == DeviceIdiom::pad) return landscape ? 352 : 264;
  return landscape ? 162 : 216;
}

// Read from the accessory's current frame, so with no accessory the keyboard is keys only.
double Keyboard::accessoryHeight() const { return accessory_ ? accessory_->frame().height() : 0; }

Rect Keyboard::frameForScreen(bool shown) const {
  const Device& device = Device::current();
  const Rect screen = device.screenBounds();
  // A window's physical keyboard types: no keys are drawn, only the field's
  // accessory comes up.
  const double keys =
      device.screenIsWindow() ? 0 : keysHeight(device.userInterfaceIdiom(), isLandscape(device.interfaceOrientation()));
  const double h = keys + accessoryHeight();
  // For example, a phone in portrait with a 800-point-high screen and a 44-point accessory gives h
  // = 260: y = 540 when shown, y = 800 (just below the screen) when hidden.
  return {0, shown ? screen.height() - h : screen.height(), screen.width(), h};
}

// While hidden, the frame is worked out again from the current screen, so it follows screen
// changes that screenDidChange skips.
Rect Keyboard::frame() const { return visible_ ? frame_ : frameForScreen(false); }

Rect Keyboard::keysFrame() const {
  const Rect f = frame();
  const double a = accessoryHeight();
  // Continuing the example: a frame at y 540 with a 44-point accessory gives keys at y 584, 216
  // high.
  return {f.x(), f.y() + a, f.width(), f.height() - a};
}

// Null once the field is gone, because the keyboard holds it only weakly.
TextField* Keyboard::textField() const { return field_.lock().get(); }

// Typing that arrives with no live field is dropped.
void Keyboard::insertText(const std::string& text) {
  if (auto field = field_.lock()) field->insertText(text);
}

void Keyboard::deleteBackward() {
  if (auto field = field_.lock()) field->deleteBackward();
}

void Keyboard::returnKey() {
  if (auto field = field_.lock()) field->returnKey();
}

void Keyboard::placeAccessory(const Rect& keyboardFrame) {
  if (!accessory_) return;
  const double h = accessory_->frame().height();
  // The accessory keeps its own height and is stretched to the keyboard's width at the keyboard's
  // top edge.
  accessory_->setFrame({0, keyboardFrame.y(), keyboardFrame.width(), h});
}

void Keyboard::post(const char* name, const Rect& begin, const Rect& end) {
  NotificationCenter::defaultCenter().post(name, this,
                                           {{Notification::keyboardFrameBegin, begin},
                                            {Notification::keyboardFrameEnd, end},
                                            {Notification::keyboardAnimationDuration, kAnimationDuration}});
}

void Keyboard::textFieldDidBeginEditing(TextField& field) {
  Window* window = field.window();
  // A field outside any window is ignored, since the accessory needs a window to go into.
  if (!window) return;
  // The field must be owned by a shared_ptr for shared_from_this; holding it weakly does not keep
  // it alive.
  field_ = std::static_pointer_cast<TextField>(field.shared_from_this());
  // Bumping the generation makes a hide animation still running see that it is no longer the
  // latest change.
  ++generation_;

  if (visible_) {
    // Another field takes over. A field inside the accessory on show keeps it (the
    // input bar's own field); any other brings its own accessory, or none.
    const bool insideAccessory = accessory_ && field.isDescendantOfView(accessory_.get());
    if (!insideAccessory && accessory_ != field.inputAccessoryViewShared()) {
      if (accessory_) accessory_->removeFromSuperview();
      accessory_ = field.inputAccessoryViewShared();
      if (accessory_) window->addSubview(accessory_);
    }
    const Rect old = frame_;
    frame_ = frameForScreen(true);
    // The accessory jumps to its place; only the notification below tells observers of a move.
    View::performWithoutAnimation([this] { placeAccessory(frame_); });
    // Nothing is posted when the frame is unchanged, for example when both fields have no
    // accessory.
    if (old != frame_) post(Notification::keyboardWillShow, old, frame_);
    return;
  }

  if (accessory_) accessory_->removeFromSuperview();  // still leaving from a hide
  accessory_ = field.inputAccessoryViewShared();
  // Both frames already include the new accessory's height, because accessory_ was set just above.
  const Rect start = frameForScreen(false);
  frame_ = frameForScreen(true);
  visible_ = true;
  // The accessory must be in the window before observers hear of the keyboard:
  // they may hand the typing to a field inside it.
  if (accessory_) {
    window->addSubview(accessory_);
    // The accessory starts just below the screen and slides up with the keys.
    View::performWithoutAnimation([this, start] { placeAccessory(start); });
    View::animate(kAnimationDuration, [this] { placeAccessory(frame_); });
  }
  post(Notification::keyboardWillShow, start, frame_);
}

void Keyboard::textFieldDidEndEditing(TextField& field) {
  // An end from any field but the current one is ignored, such as the old field ending after a new
  // field has begun.
  if (!visible_ || textField() != &field) return;
  // The decision is left to endHandOver once the last hand-over closes.
  if (handOver_ > 0) return;
  hide();
}

void Keyboard::endHandOver() {
  // The count does not go below zero on an unmatched end.
  if (handOver_ > 0) --handOver_;
  if (handOver_ > 0 || !visible_) return;
  // The hand-over failed: nobody edits any more.
  TextField* field = textField();
  if (!field || !field->isEditing()) hide();
}

void Keyboard::hide() {
  // The begin frame is taken before visible_ is cleared, and the end frame still includes the
  // accessory, which slides down with the keys.
  const Rect begin = frame_;
  const Rect end = frameForScreen(false);
  visible_ = false;
  field_.reset();
  // The completion compares this number with the current one to learn whether anything happened
  // after this hide.
  const unsigned generation = ++generation_;
  if (accessory_) {
    // This copy keeps the accessory alive until its animation ends, even if accessory_ is replaced
    // meanwhile.
    std::shared_ptr<View> leaving = accessory_;
    View::animate(
        kAnimationDuration, [this, end] { placeAccessory(end); },
        [this, leaving, generation](bool) {
          // A keyboard shown again meanwhile keeps its accessory.
          if (generation != generation_ && accessory_ == leaving && visible_) return;
          leaving->removeFromSuperview();
          // accessory_ is dropped only if it is still the one that left and the keyboard is still
          // down.
          if (accessory_ == leaving && !visible_) accessory_.reset();
        });
  }
  post(Notification::keyboardWillHide, begin, end);
}

void Keyboard::screenDidChange() {
  // A hidden keyboard needs nothing: frame() recomputes from the new screen.
  if (!visible_) return;
  const Rect old = frame_;
  frame_ = frameForScreen(true);
  View::performWithoutAnimation([this] { placeAccessory(frame_); });
  // The move is reported as a will-show from the old frame to the new one.
  if (old != frame_) post(Notification::keyboardWillShow, old, frame_);
}

void Keyboard::reset() {
  if (accessory_) accessory_->removeFromSuperview();
  accessory_.reset();
  field_.reset();
  visible_ = false;
  // Clearing the count lets a later end hide the keyboard again; the generation bump marks any
  // hide still animating as old.
  handOver_ = 0;
  ++generation_;
}

}  // namespace lv
