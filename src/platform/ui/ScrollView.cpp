/*
 * Implements scrolling and zooming on top of View bounds. The content offset is the bounds origin,
 * so every change of offset goes through setBounds. This covers drags, animated and clamped
 * offsets, and the offset shift after a zoom, and the setBounds override reports each real change
 * of origin to the delegate. A one-finger pan sets the offset from the offset at the start of the
 * drag minus the finger's total movement. A pinch multiplies the scale at its start and zooms
 * about the pinch point. The view to zoom is asked of the delegate each time and must be a direct
 * subview.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace lv {

namespace {
constexpr double kScrollAnimationDuration = 0.3;
}

ScrollView::ScrollView() : ScrollView(Rect()) {}

ScrollView::ScrollView(const Rect& frame) : View(frame) {
  pan_ = std::make_shared<PanGestureRecognizer>(
      [this](GestureRecognizer& r) { handlePan(static_cast<PanGestureRecognizer&>(r)); });
  pan_->setMaximumNumberOfTouches(1);
  addGestureRecognizer(pan_);
  pinch_ = std::make_shared<PinchGestureRecognizer>(
      [this](GestureRecognizer& r) { handlePinch(static_cast<PinchGestureRecognizer&>(r)); });
  addGestureRecognizer(pinch_);
}

// ---- Offset ----

Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

// The largest offset shows the content's far edge plus its far inset, and is never below the
// minimum. For example, a content height of 1000 with no inset and a bounds height of 400 gives a
// largest y of 600. A content height of 300 gives the minimum, so no vertical scrolling.
Point ScrollView::maximumContentOffset() const {
  const Size b = bounds().size;
  const Point min = minimumContentOffset();
  return {std::max(min.x, contentSize_.width + contentInset_.right - b.width),
          std::max(min.y, contentSize_.height + contentInset_.bottom - b.height)};
}

Point ScrollView::clampedOffset(Point offset) const {
  const Point min = minimumContentOffset();
  const Point max = maximumContentOffset();
  return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
}

void ScrollView::setContentInset(const EdgeInsets& inset) {
  contentInset_ = inset;
  // The offset is clamped again to the new limits. It is set only when clamping changed it, so an
  // unchanged offset causes no bounds change and no scroll callback.
  const Point clamped = clampedOffset(contentOffset());
  if (clamped != contentOffset()) setContentOffset(clamped);
}

void ScrollView::setContentSize(Size size) {
  // Same re-clamp as for the inset: shrinking the content can leave the old offset past the new
  // maximum.
  contentSize_ = size;
  const Point clamped = clampedOffset(contentOffset());
  if (clamped != contentOffset()) setContentOffset(clamped);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
  const Point target = clampedOffset(offset);
  const Rect b = bounds();
  // The animation keeps the bounds size taken at call time and only moves the origin to the
  // clamped target.
  if (animated)
    View::animate(kScrollAnimationDuration, [this, b, target] { setBounds(Rect(target, b.size)); });
  else
    setBounds(Rect(target, b.size));
}

void ScrollView::setBounds(const Rect& bounds) {
  const Point old = contentOffset();
  View::setBounds(bounds);
  // Only a change of origin is reported, and a size-only change of bounds stays silent.
  if (contentOffset() != old && delegate_) delegate_->scrollViewDidScroll(*this);
}

void ScrollView::setScrollEnabled(bool on) {
  scrollEnabled_ = on;
  if (!on && dragging_) {
    // Ends the drag in progress; the recogniser stays ready for later touches.
    pan_->setEnabled(false);
    pan_->setEnabled(true);
  }
}

bool ScrollView::canScroll() const {
  const Point min = minimumContentOffset();
  const Point max = maximumContentOffset();
  // Scrolling needs room on at least one axis. For example, content of 320 × 1000 in bounds of 320
  // × 400 allows y from 0 to 600 and no x movement.
  return max.x > min.x || max.y > min.y;
}

// ---- Gestures ----

bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
  // A drag may start only when scrolling is on and there is room to scroll. A pinch may start only
  // when canZoom holds.
  if (&recognizer == pan_.get()) return scrollEnabled_ && canScroll();
  if (&recognizer == pinch_.get()) return canZoom();
  return View::gestureRecognizerShouldBegin(recognizer);
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
  // The lock keeps the view alive while the delegate callbacks below run.
  auto keep = weak_from_this().lock();
  switch (pan.state()) {
    case GestureRecognizer::State::Began:
      dragging_ = true;
      dragStartOffset_ = contentOffset();
      if (delegate_) delegate_->scrollViewWillBeginDragging(*this);
      // The first state also moves the content, so the movement that started the drag is not lost.
      [[fallthrough]];
    case GestureRecognizer::State::Changed: {
      const Point moved = pan.translationInView(this);
      // The translation is the total movement since the drag began. For example, a start offset y
      // of 100 with a finger moved 30 down gives 70, which setContentOffset then clamps.
      setContentOffset(dragStartOffset_ - moved);
      break;
    }
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled:
      dragging_ = false;
      // No momentum follows a drag, so decelerate is always reported false.
      if (delegate_) delegate_->scrollViewDidEndDraggingWillDecelerate(*this, false);
      break;
    default:
      break;
  }
}

void ScrollView::handlePinch(PinchGestureRecognizer& pinch) {
  auto keep = weak_from_this().lock();
  switch (pinch.state()) {
    case GestureRecognizer::State::Began:
      zooming_ = true;
      pinchStartScale_ = zoomScale_;
      if (delegate_) delegate_->scrollViewWillBeginZoomingWithView(*this, zoomingView());
      [[fallthrough]];
    case GestureRecognizer::State::Changed: {
      // The pinch scale is relative to the zoom at its start. A start of 2 pinched by 1.5 gives 3,
      // then pinned to the limits.
      const double scale = std::clamp(pinchStartScale_ * pinch.scale(), minimumZoomScale_, maximumZoomScale_);
      zoomTo(scale, pinch.locationInView(this));
      break;
    }
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled:
      zooming_ = false;
      if (delegate_) delegate_->scrollViewDidEndZoomingWithViewAtScale(*this, zoomingView(), zoomScale_);
      break;
    default:
      break;
  }
}

// ---- Zoom ----

View* ScrollView::zoomingView() {
  if (!delegate_) return nullptr;
  View* view = delegate_->viewForZoomingInScrollView(*this);
  // Only a direct subview may zoom. Anything else counts as no view, which disables pinching and
  // setZoomScale.
  return view && view->superview() == this ? view : nullptr;
}

void ScrollView::setMinimumZoomScale(double scale) {
  // A zero or negative limit is ignored and the old one kept.
  if (scale > 0) minimumZoomScale_ = scale;
}

void ScrollView::setMaximumZoomScale(double scale) {
  if (scale > 0) maximumZoomScale_ = scale;
}

void ScrollView::setZoomScale(double scale, bool animated) {
  // The upper bound is never below the lower one, which std::clamp requires. With a minimum of 2
  // and a maximum of 1, every request becomes 2.
  const double clamped = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
  if (clamped == zoomScale_ || !zoomingView()) return;
  const Rect b = bounds();
  // The middle is in bounds coordinates, offset included, so the content at the centre of what is
  // shown stays there.
  const Point middle(b.midX(), b.midY());
  if (animated)
    View::animate(kScrollAnimationDuration, [this, clamped, middle] { zoomTo(clamped, middle); });
  else
    zoomTo(clamped, middle);
}

bool ScrollView::setZoomScaleAt(double scale, Point anchor) {
  const double clamped = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
  if (clamped == zoomScale_ || !zoomingView()) return false;
  zoomTo(clamped, anchor);
  return true;
}

bool ScrollView::canZoom() { return maximumZoomScale_ > minimumZoomScale_ && zoomingView() != nullptr; }

void ScrollView::zoomTo(double scale, Point anchor) {
  View* view = zoomingView();
  if (!view) return;
  // The point of the zoomed view under the anchor, to keep it there.
  const Point local = view->convertPointFromView(anchor, this);
  zoomScale_ = scale;
  view->setTransform(AffineTransform::makeScale(scale, scale));
  const Size zoomed = view->bounds().size * scale;
  // Centring at half the zoomed size puts the view's frame origin at the content origin (0, 0).
  view->setCenter({zoomed.width * 0.5, zoomed.height * 0.5});
  // The content size is set directly and not clamped here. The setContentOffset call below clamps
  // the offset against the new size.
  contentSize_ = zoomed;
  const Point moved = view->convertPointToView(local, this);
  // The offset moves by how far the anchored point moved. For example, zooming from 1 to 2 about
  // (100, 100) at offset 0 moves that point to (200, 200), so the offset grows by (100, 100) and
  // the point stays under the anchor.
  setContentOffset(contentOffset() + (moved - anchor));
  if (delegate_) delegate_->scrollViewDidZoom(*this);
}

}  // namespace lv
