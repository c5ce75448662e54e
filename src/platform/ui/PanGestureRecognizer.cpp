/*
 * Tracks the touches' centroid in window coordinates and measures translation from a base point,
 * converting into a view only when asked. When fingers join or lift, the base shifts by the
 * centroid's jump, so the reported translation stays continuous. Velocity comes from the last two
 * moves.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include <cmath>

#include "platform/ui/View.h"

namespace lv {

namespace {
Point windowToView(Point p, const View* view) { return view ? view->convertPointFromView(p, nullptr) : p; }
Point viewToWindow(Point p, const View* view) { return view ? view->convertPointToView(p, nullptr) : p; }
}  // namespace

Point PanGestureRecognizer::translationInView(const View* view) const {
  return windowToView(lastCentroid_, view) - windowToView(base_, view);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
  // Picks the base so that translationInView(view) now returns `translation`: with the centroid at
  // (100, 50) in the view and a translation of (10, 0), the base becomes the window point for (90,
  // 50).
  base_ = viewToWindow(windowToView(lastCentroid_, view) - translation, view);
}

Point PanGestureRecognizer::velocityInView(const View* view) const {
  // Subtracting the converted origin turns a converted point into a converted vector, so the
  // view's offset drops out.
  return windowToView(velocity_, view) - windowToView({0, 0}, view);
}

Point PanGestureRecognizer::centroidWithout(const TouchSet& leaving) const {
  Point sum;
  int n = 0;
  for (const auto& t : trackedTouches())
    if (!leaving.contains(t.get())) {
      sum = sum + t->windowLocation();
      ++n;
    }
  // When every tracked touch is leaving there is nothing to average, so the last centroid stands.
  return n ? sum * (1.0 / n) : lastCentroid_;
}

void PanGestureRecognizer::touchesBegan(const TouchSet& touches, const TouchEvent& event) {
  if (static_cast<int>(trackedTouches().size()) > maxTouches_ && state() == State::Possible) {
    setState(State::Failed);
    return;
  }
  const Point now = centroid();
  if (!started_) {
    started_ = true;
    base_ = now;
  } else {
    // A finger joining moves the centroid; the translation must not jump.
    base_ = base_ + (now - centroidWithout(touches));
  }
  lastCentroid_ = now;
  lastTime_ = event.timestamp();
}

void PanGestureRecognizer::touchesMoved(const TouchSet&, const TouchEvent& event) {
  const Point now = centroid();
  const double dt = event.timestamp() - lastTime_;
  if (dt > 0) velocity_ = (now - lastCentroid_) * (1.0 / dt);
  lastCentroid_ = now;
  lastTime_ = event.timestamp();
  if (state() == State::Possible) {
    const Point moved = now - base_;
    if (static_cast<int>(trackedTouches().size()) >= minTouches_ && std::hypot(moved.x, moved.y) >= kMinimumMovement)
      setState(State::Began);
    return;
  }
  setState(State::Changed);
}

void PanGestureRecognizer::touchesEnded(const TouchSet& touches, const TouchEvent&) {
  // If some fingers remain, the base shifts by the centroid's jump and the state is kept. Only the
  // last finger lifting ends the gesture, or fails it if it never began.
  if (touches.count() < trackedTouches().size()) {
    const Point after = centroidWithout(touches);
    base_ = base_ + (after - centroid());
    lastCentroid_ = after;
    return;
  }
  setState(state() == State::Possible ? State::Failed : State::Ended);
}

void PanGestureRecognizer::reset() {
  started_ = false;
  velocity_ = {};
}

}  // namespace lv
