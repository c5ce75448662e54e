#pragma once
// Turns the desktop's pointing devices into touches on the device screen:
//  - a mouse press, drag and release is one finger;
//  - with Alt held at the press, two fingers: the second mirrored through the
//    screen's centre, as phone simulators do, so dragging away from the centre
//    spreads them and dragging towards it pinches;
//  - a touchpad pinch is two fingers on a horizontal line about the pointer,
//    their distance following the pinch's scale;
//  - touch screen touches pass through one for one;
//  - a tablet pen comes through as a stylus touch.
// Positions arrive in window pixels (GTK's logical pixels) and reach the app in
// screen points through the zoom. One gesture at a time: input from another
// device while one is in progress is ignored (touch screens excepted).

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/geometry/Geometry.h"
#include "platform/ui/Window.h"

namespace lv {

class PointerInput {
 public:
  using Sink = std::function<void(const std::vector<Window::TouchChange>&)>;

  // Finger ids: the mouse's finger and its mirror, the pinch's two fingers, and
  // touch screen fingers from kFirstTouchId on.
  static constexpr int kMouseId = 1;
  static constexpr int kMirrorId = 2;
  static constexpr int kPinchIds[2] = {3, 4};
  static constexpr int kFirstTouchId = 10;
  // How far apart (points) a touchpad pinch's fingers start.
  static constexpr double kPinchStartDistance = 100;

  explicit PointerInput(Sink sink) : sink_(std::move(sink)) {}

  // Window pixels per screen point, and the screen's size in points.
  void setZoom(double zoom) { zoom_ = zoom > 0 ? zoom : 1; }
  double zoom() const { return zoom_; }
  void setScreenSize(Size size) { screen_ = size; }
  Point toScreen(double x, double y) const { return {x / zoom_, y / zoom_}; }

  void buttonPressed(double x, double y, bool twoFingers, TouchKind kind = TouchKind::Finger);
  void pointerMoved(double x, double y);
  void buttonReleased(double x, double y);

  void touchBegan(uintptr_t sequence, double x, double y);
  void touchMoved(uintptr_t sequence, double x, double y);
  void touchEnded(uintptr_t sequence, bool cancelled);

  void pinchBegan(double x, double y);
  void pinchChanged(double scale);
  void pinchEnded(bool cancelled);

  // Cancels every touch in progress (the device turned, the window went away).
  void cancelAll();

  bool isPressed() const { return pressed_; }
  bool isPinching() const { return pinching_; }

 private:
  Point mirrored(Point p) const { return {screen_.width - p.x, screen_.height - p.y}; }
  std::vector<Window::TouchChange> pinchFingers(TouchPhase phase, double distance) const;

  Sink sink_;
  double zoom_ = 1;
  Size screen_;
  bool pressed_ = false;
  bool twoFingers_ = false;
  Point last_;
  bool pinching_ = false;
  Point pinchCentre_;
  std::map<uintptr_t, int> touchIds_;
  int nextTouchId_ = kFirstTouchId;
};

}  // namespace lv
