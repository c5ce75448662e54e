#pragma once
// Turns the mouse wheel and a touchpad's two-finger scroll into scrolling of the
// scroll view under the pointer, as a finger dragging it would: a run of wheel
// steps counts as one drag (its delegate hears that dragging began once).
//
// Which scroll view: the innermost under the pointer that can scroll at all.
// Which way: as the wheel turns, except over a view that scrolls only sideways
// (a row of tools or colours: its content no taller than it and wider than it),
// where a vertical wheel scrolls it sideways, as the desktop's own horizontal
// lists do.
//
// Both hosts use it: the desktop window from GTK's scroll events, the headless
// host from the `wheel` script command.

#include <cstdint>
#include <optional>

#include "platform/geometry/Geometry.h"

namespace lv {

class ScrollView;
class Window;

class WheelScroller {
 public:
  // Where a wheel step goes: the scroll view and how far its content moves
  // (points, before the offset is clamped to the content).
  struct Target {
    ScrollView* scrollView = nullptr;
    Point delta;
  };
  // The target of a wheel turn of (`dx`, `dy`) steps at `point` (window
  // points), if anything under it can scroll.
  static std::optional<Target> target(Window& window, Point point, double dx, double dy);

  // Scrolls by a wheel turn at `point`; `seconds` is the event's time, so a run
  // of steps stays one drag however late a busy host handles them. Hides a
  // tooltip. False when nothing under the pointer can scroll.
  bool scroll(Window& window, Point point, double dx, double dy, double seconds);

  // Points one wheel step moves, and the pause (seconds) that ends a run.
  static constexpr double kStep = 40;
  static constexpr double kRunGap = 0.3;

 private:
  std::optional<double> lastStep_;
};

}  // namespace lv
