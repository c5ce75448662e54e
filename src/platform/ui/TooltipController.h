#pragma once
// Shows the name of the control the pointer rests on. A host with a pointer
// reports where it moves (Window::pointerMoved); once it has rested on a button,
// bar item or table row with an accessibility label for kDelay seconds of the
// main loop's clock, a Tooltip with that label shows below the pointer. Moving
// onto another control starts over; leaving the control or the window hides it,
// and so do pressing and typing, after which it stays hidden until the pointer
// moves onto another control.

#include <memory>

#include "platform/geometry/Geometry.h"

namespace lv {

class Timer;
class Tooltip;
class View;
class Window;

class TooltipController {
 public:
  explicit TooltipController(Window& window);
  ~TooltipController();
  TooltipController(const TooltipController&) = delete;
  TooltipController& operator=(const TooltipController&) = delete;

  void pointerMoved(Point point);
  void pointerLeft();
  // Hides the tooltip (a press, a key, the wheel) until the pointer moves onto
  // another control.
  void dismiss();

  // The tooltip on the screen, or nullptr.
  Tooltip* shown() const { return tooltip_.get(); }

  // The control whose label a tooltip at `point` (window points) names: the
  // innermost button, bar item or row with a label that a touch there reaches.
  static View* controlAt(Window& window, Point point);

  // How long the pointer rests before the tooltip shows, in seconds.
  static constexpr double kDelay = 0.6;

 private:
  void show();
  void hide();
  void cancelTimer();

  Window& window_;
  Point pointer_;
  std::weak_ptr<View> target_;
  std::shared_ptr<Timer> timer_;
  std::shared_ptr<Tooltip> tooltip_;
};

}  // namespace lv
