#include "tools/image/LVMagnifyingView.h"

#include "editor/CommonMethodsHelper.h"
#include "imaging/ImageEffects.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/NotificationCenter.h"
#include "platform/runtime/Timer.h"
#include "tools/image/LVMagnifyingGlass.h"
#include "tools/image/LargePictureView.h"

namespace lv {

LVMagnifyingView::~LVMagnifyingView() {
  stopObservingOrientation();
  if (touchTimer_) touchTimer_->invalidate();
}

std::shared_ptr<LVMagnifyingView> LVMagnifyingView::create(const Rect& frame, const Image& image) {
  auto view = std::make_shared<LVMagnifyingView>(frame);
  view->initWithFrameWithImage(frame, image);
  return view;
}

void LVMagnifyingView::initWithFrameWithImage(const Rect& frame, const Image& image) {
  setFrame(frame);
  originalImage_ = image;
  setAutoresizesSubviews(true);
  setClipsToBounds(true);

  // The editor's frame has the picture's proportions, so stretching it there
  // shows it undistorted. The picture is the full-size one: its view draws it
  // on the screen from a copy of the size it is shown at.
  imageView_ = LargePictureView::create(bounds());
  imageView_->setImage(image);
  addSubview(imageView_);

  magnifyingGlassShowDelay_ = 0;
  setBackgroundColor(Color::clear());

  if (Device::current().isPad()) {
    observing_ = true;
    NotificationCenter::defaultCenter().addObserver(this, Notification::deviceOrientationDidChange,
                                                    [this](const Notification&) { updateScreenOnCnageOrientation(); });
  }

  // With no delay the glass appears at the next turn of the main loop, in the
  // middle of the picture.
  touchTimer_ = Timer::scheduleOnce(magnifyingGlassShowDelay_, center(),
                                    [this](Timer& timer) { addMagnifyingGlassTimer(timer); });
}

void LVMagnifyingView::addMagnifyingGlassTimer(Timer& timer) {
  if (const Point* at = timer.userInfo<Point>()) addMagnifyingGlassAtPoint(*at);
}

void LVMagnifyingView::addMagnifyingGlassAtPoint(Point point) {
  if (!magnifyingGlass_) {
    magnifyingGlass_ = LVMagnifyingGlass::create();
    magnifyingGlass_->setAutoresizingMask(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin |
                                          Autoresizing::FlexibleTopMargin | Autoresizing::FlexibleBottomMargin |
                                          Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  }
  if (!magnifyingGlass_->viewToMagnify()) magnifyingGlass_->setViewToMagnify(imageView_);
  magnifyingGlass_->setTouchPoint(point);
  addSubview(magnifyingGlass_);
  magnifyingGlass_->setNeedsDisplay();
}

void LVMagnifyingView::removeMagnifyingGlass() {
  if (magnifyingGlass_) magnifyingGlass_->removeFromSuperview();
}

void LVMagnifyingView::updateMagnifyingGlassAtPoint(Point point) {
  if (!magnifyingGlass_) return;
  magnifyingGlass_->setTouchPoint(point);
  magnifyingGlass_->setNeedsDisplay();
}

Image LVMagnifyingView::getResultImage() {
  // The picture view the editor laid this view into holds the shown picture, this
  // view's picture and the glass; outside the editor, this view alone does.
  View* pictureView = superview() ? superview() : this;
  const Image rendered = CommonMethodsHelper::getScreenshotOfView(*pictureView);
  removeMagnifyingGlass();
  return rendered;
}

void LVMagnifyingView::updateScreenOnCnageOrientation() {
  const Size fitted = CommonMethodsHelper::modifiedSizeScaledToSize(originalImage_.size(), bounds().size);
  imageView_->setImage(scaledToSize(originalImage_, fitted));
  imageView_->setFrame(Rect(0, 0, fitted.width, fitted.height));
  imageView_->setCenter(center());
}

void LVMagnifyingView::stopObservingOrientation() {
  if (!observing_) return;
  observing_ = false;
  NotificationCenter::defaultCenter().removeObserver(this, Notification::deviceOrientationDidChange);
}

void LVMagnifyingView::removeFromSuperview() {
  stopObservingOrientation();
  View::removeFromSuperview();
}

}  // namespace lv
