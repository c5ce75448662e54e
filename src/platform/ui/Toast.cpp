/*
 * Shows one short message at a time near the bottom of a window, then fades it out and removes it
 * after a delay. gShowing points weakly at the current toast, so showing a new one first takes the
 * old one out of the window, and showing() reports it only while it is still in a window.
 */
#include "platform/ui/Toast.h"

#include <algorithm>

#include "platform/runtime/RunLoop.h"
#include "platform/ui/Window.h"

namespace lv {

namespace {

std::weak_ptr<Toast> gShowing;

}  // namespace

void Toast::show(Window& window, const std::string& text, double bottom) {
  if (auto old = gShowing.lock()) old->removeFromSuperview();
  auto toast = std::make_shared<Toast>(text);
  const Rect screen = window.bounds();
  const Size size = toast->bounds().size;
  const double x = screen.midX() - size.width / 2;
  // The toast's bottom edge goes at bottom, but its top never rises above the window's top margin.
  const double y = std::max(screen.minY() + kScreenMargin, bottom - size.height);
  toast->setFrame(Rect(x, y, size.width, size.height));
  window.addSubview(toast);
  gShowing = toast;
  std::weak_ptr<Toast> weak = toast;
  RunLoop::main().after(kShowSeconds, [weak] {
    auto shown = weak.lock();
    // A toast already replaced or removed is left alone, so an older toast's timer does nothing.
    if (!shown || !shown->superview()) return;
    View::animate(
        kFadeSeconds,
        [weak] {
          if (auto t = weak.lock()) t->setAlpha(0);
        },
        [weak](bool) {
          if (auto t = weak.lock()) t->removeFromSuperview();
        });
  });
}

Toast* Toast::showing() {
  auto toast = gShowing.lock();
  // A removed toast can still exist while something holds it, hence the superview check.
  return toast && toast->superview() ? toast.get() : nullptr;
}

}  // namespace lv
