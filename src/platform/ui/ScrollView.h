#pragma once
// A view that shows a larger content through its bounds: the content offset is
// the bounds' origin, kept between zero and content size − bounds size (no
// bounce). One finger drags the content; two fingers pinch-zoom the view the
// delegate names, between the minimum and the maximum zoom scale.
//
// Zooming follows the platform: the zoomed view gets a scale transform, its frame
// moves to the content's origin and the content size becomes the zoomed view's
// frame size; the delegate hears `scrollViewDidZoom` afterwards (where a screen
// may re-centre the view).
//
// Dragging does not take touches from subviews that handle them (buttons) unless
// the finger moves: the drag recogniser begins only after a movement and only when
// the content can scroll, and then cancels the touches in the subviews.

#include <memory>

#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/View.h"

namespace lv {

class ScrollView;

// Every operation is optional (the convention of all our delegates is written at
// TextFieldDelegate): the defaults do nothing, and viewForZoomingInScrollView's
// nullptr means "no zooming".
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView& scrollView) { (void)scrollView; }
  virtual void scrollViewWillBeginDragging(ScrollView& scrollView) { (void)scrollView; }
  virtual void scrollViewDidEndDraggingWillDecelerate(ScrollView& scrollView, bool decelerate) {
    (void)scrollView;
    (void)decelerate;
  }
  virtual View* viewForZoomingInScrollView(ScrollView& scrollView) {
    (void)scrollView;
    return nullptr;
  }
  virtual void scrollViewWillBeginZoomingWithView(ScrollView& scrollView, View* view) {
    (void)scrollView;
    (void)view;
  }
  virtual void scrollViewDidZoom(ScrollView& scrollView) { (void)scrollView; }
  virtual void scrollViewDidEndZoomingWithViewAtScale(ScrollView& scrollView, View* view, double scale) {
    (void)scrollView;
    (void)view;
    (void)scale;
  }
};

class ScrollView : public View {
 public:
  ScrollView();
  explicit ScrollView(const Rect& frame);

  static std::shared_ptr<ScrollView> create(const Rect& frame = {}) { return std::make_shared<ScrollView>(frame); }
  std::string kindName() const override { return "ScrollView"; }

  // Not owned; the owner clears it before going away.
  ScrollViewDelegate* delegate() const { return delegate_; }
  void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }

  Size contentSize() const { return contentSize_; }
  // Keeps the offset inside the new limits.
  void setContentSize(Size size);
  Point contentOffset() const { return bounds().origin; }
  // Clamped to the limits; animated over 0.3 seconds when asked.
  void setContentOffset(Point offset, bool animated = false);
  // The smallest and largest offsets the content allows: the content may be
  // pulled in by the content inset on each side (a bar lying over the top).
  Point minimumContentOffset() const;
  Point maximumContentOffset() const;
  // Room around the content, zero by default.
  EdgeInsets contentInset() const { return contentInset_; }
  void setContentInset(const EdgeInsets& inset);

  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool on);
  bool isDragging() const { return dragging_; }
  bool isZooming() const { return zooming_; }

  double zoomScale() const { return zoomScale_; }
  // Clamped to the limits, about the middle of what is shown; does nothing
  // without a view to zoom or when the scale does not change.
  void setZoomScale(double scale, bool animated = false);
  // The same about `anchor` (in this view's bounds coordinates): the content
  // point under it stays there, as under the middle of a pinch. False when
  // nothing zooms or the clamped scale is the one shown.
  bool setZoomScaleAt(double scale, Point anchor);
  // Whether a pinch could zoom: a view to zoom and room between the limits.
  bool canZoom();
  double minimumZoomScale() const { return minimumZoomScale_; }
  void setMinimumZoomScale(double scale);
  double maximumZoomScale() const { return maximumZoomScale_; }
  void setMaximumZoomScale(double scale);

  // Kept for the screens that switch them off; no indicators are drawn.
  bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
  void setShowsHorizontalScrollIndicator(bool on) { showsHorizontal_ = on; }
  bool showsVerticalScrollIndicator() const { return showsVertical_; }
  void setShowsVerticalScrollIndicator(bool on) { showsVertical_ = on; }

  PanGestureRecognizer& panGestureRecognizer() const { return *pan_; }
  PinchGestureRecognizer& pinchGestureRecognizer() const { return *pinch_; }

  void setBounds(const Rect& bounds) override;
  bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

 private:
  void handlePan(PanGestureRecognizer& pan);
  void handlePinch(PinchGestureRecognizer& pinch);
  View* zoomingView();
  // Zooms to `scale` (already clamped) keeping the content point under `anchor`
  // (bounds coordinates) where it is.
  void zoomTo(double scale, Point anchor);
  Point clampedOffset(Point offset) const;
  bool canScroll() const;

  ScrollViewDelegate* delegate_ = nullptr;
  Size contentSize_;
  EdgeInsets contentInset_;
  bool scrollEnabled_ = true;
  bool showsHorizontal_ = true;
  bool showsVertical_ = true;
  bool dragging_ = false;
  bool zooming_ = false;
  double zoomScale_ = 1.0;
  double minimumZoomScale_ = 1.0;
  double maximumZoomScale_ = 1.0;
  Point dragStartOffset_;
  double pinchStartScale_ = 1.0;
  std::shared_ptr<PanGestureRecognizer> pan_;
  std::shared_ptr<PinchGestureRecognizer> pinch_;
};

}  // namespace lv
