#pragma once
// The device's screen as both hosts show it: the window's view tree with the
// emulated keyboard panel over it, at a chosen scale (the headless host uses the
// device's scale, the desktop window its zoom times the monitor's scale factor).
// Keeping this in one place is what lets a desktop screenshot and a headless one
// of the same moment agree pixel for pixel.

#include "platform/graphics/Image.h"

namespace lv {

class KeyboardPanel;
class Window;

class ScreenRenderer {
 public:
  // The screen (Device::current().screenBounds()) at `scale` pixels per point;
  // transparent where the window draws nothing. No picture when there is no
  // window.
  static Image render(Window* window, const KeyboardPanel* panel, double scale);
};

}  // namespace lv
