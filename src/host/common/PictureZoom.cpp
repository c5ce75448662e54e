/*
 * Finds a scroll view that can zoom in one of two ways. For the wheel, it walks up from the
 * hit-tested view under the pointer. For the keys, it searches the view tree front to back for the
 * topmost visible one that a tap reaches. It then zooms about a screen point through
 * setZoomScaleAt, after converting that point into the scroll view's coordinates.
 */
#include "host/common/PictureZoom.h"

#include <cmath>

#include "host/common/KeyShortcuts.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace lv {

namespace {

// The last zoomable scroll view in drawing order inside `v` (the topmost).
ScrollView* topmostZoomable(Window& window, View* v) {
  // A hidden or nearly transparent view is skipped along with its whole subtree.
  if (v->isHidden() || v->alpha() < 0.01) return nullptr;
  const auto& subs = v->subviews();
  // Subviews are visited last-drawn first, and before the view itself, so a nested zoomable view
  // in front wins.
  for (auto it = subs.rbegin(); it != subs.rend(); ++it)
    if (ScrollView* found = topmostZoomable(window, it->get())) return found;
  auto* scroll = dynamic_cast<ScrollView*>(v);
  if (!scroll || !scroll->canZoom()) return nullptr;
  // tapPoint gives nothing when the view is covered, disabled or under the keyboard.
  return KeyShortcuts::tapPoint(window, *scroll) ? scroll : nullptr;
}

// Zooms `scroll` to `scale` about `point` (screen points).
bool zoomAbout(ScrollView& scroll, double scale, Point point) {
  return scroll.setZoomScaleAt(scale, scroll.convertPointFromView(point, nullptr));
}

}  // namespace

ScrollView* PictureZoom::zoomableAt(Window& window, Point point) {
  for (View* v = window.hitTest(point, nullptr); v; v = v->superview())
    if (auto* scroll = dynamic_cast<ScrollView*>(v); scroll && scroll->canZoom()) return scroll;
  return nullptr;
}

ScrollView* PictureZoom::zoomableOnScreen(Window& window) { return topmostZoomable(window, &window); }

bool PictureZoom::wheel(Window& window, Point point, double steps) {
  ScrollView* scroll = zoomableAt(window, point);
  if (!scroll) return false;
  // For example, steps -1 multiplies the scale by 1.25, and steps 2 divides it by 1.5625. Zero
  // steps still returns true, so the event is consumed.
  if (steps != 0) zoomAbout(*scroll, scroll->zoomScale() * std::pow(kStep, -steps), point);
  return true;
}

bool PictureZoom::key(Window& window, ZoomKey key) {
  if (dynamic_cast<KeyInput*>(window.firstResponder())) return false;  // typing goes to the field
  ScrollView* scroll = zoomableOnScreen(window);
  if (!scroll) return false;
  const Rect b = scroll->bounds();
  // This is the middle of the scroll view's bounds, converted to screen points.
  const Point middle = scroll->convertPointToView({b.midX(), b.midY()}, nullptr);
  switch (key) {
    case ZoomKey::zoomIn:
      zoomAbout(*scroll, scroll->zoomScale() * kStep, middle);
      break;
    case ZoomKey::zoomOut:
      zoomAbout(*scroll, scroll->zoomScale() / kStep, middle);
      break;
    case ZoomKey::actualSize:
      zoomAbout(*scroll, 1, middle);
      break;
  }
  return true;
}

}  // namespace lv
