#pragma once
// The emulated on-screen keyboard that both hosts draw over the screen while a
// text field edits. It follows the keyboard-will-show and keyboard-will-hide
// notifications: the panel slides between their begin and end frames over their
// duration with the curve of the field's accessory view, so the keys and the
// input bar riding on them move together. What the panel shows is a plain
// keyboard: the hosts take typing from the desktop's keyboard, not from clicks
// on these keys.
//
// Time comes from the main run loop, so the headless host's virtual clock and the
// desktop's real clock draw the same panel for the same moment.

#include "platform/geometry/Geometry.h"
#include "platform/graphics/GraphicsContext.h"

namespace lv {

struct Notification;

class KeyboardPanel {
 public:
  // Starts listening to the keyboard notifications.
  KeyboardPanel();
  ~KeyboardPanel();
  KeyboardPanel(const KeyboardPanel&) = delete;
  KeyboardPanel& operator=(const KeyboardPanel&) = delete;

  // Whether the panel shows anything now (up, or still moving away).
  bool isShown() const;
  // Whether the panel is moving now: hosts keep drawing frames until it stops.
  bool isMoving() const;
  // The key area now, in screen points (empty when not shown).
  Rect keysFrame() const;
  // The whole keyboard now, the input bar riding on the keys included (empty
  // when not shown): what covers the screen.
  Rect frame() const;

  // Draws the key area over what is already drawn in screen points.
  void draw(GraphicsContext& gc) const;
  // The keys drawn into `frame`, whatever the keyboard's state (for tests).
  static void drawKeys(GraphicsContext& gc, const Rect& frame);

 private:
  void keyboardWillMove(const Notification& notification, bool showing);
  Rect frameAt(double time) const;

  // The whole keyboard's frames (input bar included) and the key area's height.
  Rect begin_;
  Rect end_;
  double keysHeight_ = 0;
  double start_ = 0;
  double duration_ = 0;
  bool showing_ = false;
  bool known_ = false;
};

}  // namespace lv
