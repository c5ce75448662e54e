#include "platform/ui/TooltipController.h"

#include "platform/runtime/Timer.h"
#include "platform/ui/Control.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Tooltip.h"
#include "platform/ui/Window.h"

namespace lv {

TooltipController::TooltipController(Window& window) : window_(window) {}

TooltipController::~TooltipController() { cancelTimer(); }

View* TooltipController::controlAt(Window& window, Point point) {
  for (View* v = window.hitTest(point, nullptr); v; v = v->superview()) {
    if (v->accessibilityLabel().empty()) continue;
    if (dynamic_cast<Control*>(v) || dynamic_cast<TableViewCell*>(v)) return v;
  }
  return nullptr;
}

void TooltipController::pointerMoved(Point point) {
  pointer_ = point;
  // A held button is a finger on the screen: no tooltip comes up during a drag.
  if (window_.activeTouchCount() > 0) return;
  View* control = controlAt(window_, point);
  if (control && control == target_.lock().get()) return;
  hide();
  cancelTimer();
  target_ = control ? control->weak_from_this() : std::weak_ptr<View>();
  if (!control) return;
  timer_ = Timer::scheduleOnce(kDelay, {}, [this](Timer&) { show(); });
}

void TooltipController::pointerLeft() {
  hide();
  cancelTimer();
  target_.reset();
}

void TooltipController::dismiss() {
  hide();
  cancelTimer();
}

void TooltipController::show() {
  timer_.reset();
  const auto target = target_.lock();
  // The screen may have changed under the resting pointer (a pad closed, a row
  // scrolled away): only the control still there is named.
  if (!target || target->window() != &window_ || controlAt(window_, pointer_) != target.get()) return;
  tooltip_ = Tooltip::create(target->accessibilityLabel());
  tooltip_->placeAtPointer(pointer_, window_.bounds());
  window_.addSubview(tooltip_);
}

void TooltipController::hide() {
  if (!tooltip_) return;
  tooltip_->removeFromSuperview();
  tooltip_.reset();
}

void TooltipController::cancelTimer() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

}  // namespace lv
