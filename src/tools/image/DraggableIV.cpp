/*
 * Lets one finger drag a picture and a double tap delete it. create places the marker, records its
 * start as the origin and adds a two-tap recogniser only when asked. That recogniser's action
 * chains three scale animations through weak references and then hands the marker to the delegate.
 * A touch that begins stores the centre's offset from the finger; each move applies that offset,
 * clamps every unlocked axis to its bounds and reports to the delegate. On release the marker
 * either glides back to its origin, when snapTime is set, or takes the finger's last place.
 */
#include "tools/image/DraggableIV.h"

#include "platform/ui/TapGestureRecognizer.h"

namespace lv {

namespace {

// One step of the delete animation: the marker's scale eases to `scale`, then
// `next` runs with the marker if it still exists.
void animateScale(const std::weak_ptr<DraggableIV>& weak, double scale, std::function<void(DraggableIV&)> next) {
  auto marker = weak.lock();
  // A marker freed between steps ends the chain here, so nothing runs on it.
  if (!marker) return;
  View::animate(
      DraggableIV::kDeleteStepSeconds, 0, AnimationOptions{AnimationCurve::EaseIn},
      [&marker, scale] { marker->setTransform(AffineTransform::makeScale(scale, scale)); },
      [weak, next = std::move(next)](bool) {
        // Locked again because the animation can finish after the marker is gone.
        if (auto m = weak.lock()) next(*m);
      });
}

}  // namespace

DraggableIV::DraggableIV(const Rect& frame) : ImageView(frame) { setUserInteractionEnabled(true); }

std::shared_ptr<DraggableIV> DraggableIV::create(const Image& image, Point center, DraggableDelegate* del,
                                                 bool gestureRequired) {
  auto marker = std::make_shared<DraggableIV>(Rect(Point(), image.size()));
  marker->setImage(image);
  marker->setCenter(center);
  marker->origCenter_ = center;
  marker->del_ = del;
  if (gestureRequired) {
    // The recogniser belongs to the marker, so it never outlives it.
    DraggableIV* self = marker.get();
    auto doubleTap = std::make_shared<TapGestureRecognizer>([self](GestureRecognizer& r) { self->doubleTapAction(r); });
    doubleTap->setNumberOfTapsRequired(2);
    marker->addGestureRecognizer(doubleTap);
  }
  return marker;
}

// ---- Deleting ----

void DraggableIV::doubleTapAction(GestureRecognizer&) {
  // Only a marker owned by a shared_ptr, as create makes it, can run this.
  auto self = std::static_pointer_cast<DraggableIV>(shared_from_this());
  std::weak_ptr<DraggableIV> weak = self;
  // Shrink, swell, settle; only then is the marker handed to the delegate. The
  // animations keep touches away from it meanwhile.
  animateScale(weak, kDeleteShrinkScale, [weak](DraggableIV&) {
    animateScale(weak, kDeleteSwellScale, [weak](DraggableIV&) {
      // The scale is back to 1 before the delegate is told, so the marker never stays shrunk or
      // swollen.
      animateScale(weak, 1, [](DraggableIV& marker) {
        if (marker.del_) marker.del_->draggableDeleteAction(marker);
      });
    });
  });
}

void DraggableIV::snapToOrigin(float duration) {
  const Point home = origCenter_;
  View::animate(duration, 0, AnimationOptions{AnimationCurve::Linear}, [this, home] { setCenter(home); });
}

// ---- Dragging ----

Point DraggableIV::touchPoint(const TouchSet& touches) const {
  // One touch is tracked: any one of the set.
  return touches.anyObject().locationInView(superview());
}

void DraggableIV::followTouchAt(Point p) {
  Point c = center();
  if (!lockXMovement_) {
    // Example: finger at x 10 with offset 3 gives 13, and minX 17 then holds the centre at 17.
    double x = p.x + touchOffset_.x;
    if (x < static_cast<double>(minX_)) x = static_cast<double>(minX_);
    if (x > static_cast<double>(maxX_)) x = static_cast<double>(maxX_);
    c.x = x;
    setCenter(c);
  }
  if (!lockYMovement_) {
    double y = p.y + touchOffset_.y;
    if (y < static_cast<double>(minY_)) y = static_cast<double>(minY_);
    if (y > static_cast<double>(maxY_)) y = static_cast<double>(maxY_);
    c.y = y;
    setCenter(c);
  }
}

void DraggableIV::touchesBegan(const TouchSet& touches, const TouchEvent&) {
  const Point p = touchPoint(touches);
  // Example: centre (50, 50), touch (60, 45) gives offset (-10, 5), so the marker keeps its place
  // under the finger.
  touchOffset_ = center() - p;
  if (del_) del_->draggableTouchBeganFromSender(touches, *this);
}

void DraggableIV::touchesMoved(const TouchSet& touches, const TouchEvent&) {
  followTouchAt(touchPoint(touches));
  if (del_) del_->draggableTouchMovedFromSender(touches, *this);
}

void DraggableIV::touchesEnded(const TouchSet& touches, const TouchEvent&) {
  // With a snap time, the finger's last point is ignored and the marker glides back to its origin.
  if (snapTime_ != 0)
    snapToOrigin(snapTime_);
  else
    followTouchAt(touchPoint(touches));
  if (del_) del_->draggableTouchEndedFromSender(touches, *this);
}

void DraggableIV::touchesCancelled(const TouchSet&, const TouchEvent&) {}

}  // namespace lv
