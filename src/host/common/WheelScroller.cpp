/*
 * Walks up from the hit-tested view to the first enabled scroll view that has room on either axis,
 * and turns wheel steps into points through kStep. scroll() then tells the delegate that dragging
 * began when a new run starts, and adds the delta to the content offset.
 */
#include "host/common/WheelScroller.h"

#include <cmath>

#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace lv {

namespace {

struct Axes {
  bool across = false;
  bool down = false;
};

Axes scrollableAxes(const ScrollView& scroll) {
  const Point min = scroll.minimumContentOffset();
  const Point max = scroll.maximumContentOffset();
  // An axis scrolls only when its maximum offset exceeds its minimum.
  return {max.x > min.x, max.y > min.y};
}

}  // namespace

std::optional<WheelScroller::Target> WheelScroller::target(Window& window, Point point, double dx, double dy) {
  for (View* v = window.hitTest(point, nullptr); v; v = v->superview()) {
    auto* scroll = dynamic_cast<ScrollView*>(v);
    if (!scroll || !scroll->isScrollEnabled()) continue;
    const Axes axes = scrollableAxes(*scroll);
    if (!axes.across && !axes.down) continue;
    // A row that scrolls only sideways takes the wheel's larger turn sideways, so
    // a vertical wheel or a slightly slanted swipe moves it.
    if (axes.across && !axes.down) return Target{scroll, {(std::abs(dy) > std::abs(dx) ? dy : dx) * kStep, 0}};
    return Target{scroll, {dx * kStep, dy * kStep}};
  }
  return std::nullopt;
}

bool WheelScroller::scroll(Window& window, Point point, double dx, double dy, double seconds) {
  window.hideTooltip();
  const auto aim = target(window, point, dx, dy);
  if (!aim) return false;
  ScrollView& scroll = *aim->scrollView;
  // A run starts at the first step, after a pause longer than 0.3 s, or when time goes back. For
  // example, steps at 1.0 and 1.2 form one drag, and a step at 1.6 starts another.
  if ((!lastStep_ || seconds - *lastStep_ > kRunGap || seconds < *lastStep_) && scroll.delegate())
    scroll.delegate()->scrollViewWillBeginDragging(scroll);
  lastStep_ = seconds;
  scroll.setContentOffset(scroll.contentOffset() + aim->delta);
  return true;
}

}  // namespace lv
