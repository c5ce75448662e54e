/*
 * Shows a pad's picture fitted above a dark bottom bar and fits it again whenever the device
 * turns. initWithFrameImage keeps the original picture, starts watching orientation and builds the
 * picture view and the bar. showFitted redraws the current picture: the modified one when it holds
 * a picture, else the original. The orientation observer is removed once, by whichever comes first
 * of getResultImage, removeFromSuperview or the destructor.
 */
#include "editor/ImagePadView.h"

#include "editor/CommonMethodsHelper.h"
#include "editor/SharedModel.h"
#include "imaging/ImageEffects.h"
#include "platform/runtime/NotificationCenter.h"

namespace lv {

ImagePadView::ImagePadView(const Rect& frame) : View(frame) {}

// The observer captures this, so it must go before the view does.
ImagePadView::~ImagePadView() { stopObservingOrientation(); }

void ImagePadView::initWithFrameImage(const Rect& frame, const Image& image) {
  SharedModel& model = SharedModel::sharedInstance();
  setFrame(frame);
  setAutoresizesSubviews(true);
  setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  imgOrignal_ = image;
  // Every device re-fits when it turns.
  observing_ = true;
  NotificationCenter::defaultCenter().addObserver(this, Notification::deviceOrientationDidChange,
                                                  [this](const Notification&) { updateScreenOnCnageOrientation(); });

  // The height kept free for the bottom bar and the gap, taken off the frame's height before
  // fitting.
  resizeFactor_ = model.bottomViewHeight() + static_cast<float>(model.doubleTheGapForMainImage());

  const Size fitted =
      CommonMethodsHelper::modifiedSizeScaledToSize(image.size(), Size(frame.width(), frame.height() - resizeFactor_));
  imgView_ = ImageView::create(scaledToSize(image, fitted));
  imgView_->setBackgroundColor(Color::clear());
  imgView_->setFrame(Rect(0, 0, fitted.width, fitted.height));
  // The picture is centred in the space above the bar: a frame 800 high with a 50-high bar puts
  // its centre at y 375.
  imgView_->setCenter({frame.x() + frame.width() / 2, (frame.height() - model.bottomViewHeight()) * 0.5});
  addSubview(imgView_);

  const double bottomInset = model.edgeInset().bottom;
  // The bar reaches down through the bottom inset to the frame's bottom edge, and its mask keeps
  // it pinned to the bottom when the pad resizes.
  viewBottomBack_ = View::create(Rect(0, frame.height() - model.bottomViewHeight() - bottomInset, frame.width(),
                                      bottomInset + model.bottomViewHeight()));
  viewBottomBack_->setAutoresizingMask(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleWidth |
                                       Autoresizing::FlexibleRightMargin | Autoresizing::FlexibleTopMargin);
  viewBottomBack_->setBackgroundColor(Color(28 / 255.0, 28 / 255.0, 28 / 255.0, 1));
  addSubview(viewBottomBack_);
  setBackgroundColor(Color::clear());
}

// Fits into the current bounds, not the opening frame, so a turned device gets the new width and
// height.
void ImagePadView::showFitted(const Image& source) {
  SharedModel& model = SharedModel::sharedInstance();
  const Rect b = bounds();
  const Size fitted =
      CommonMethodsHelper::modifiedSizeScaledToSize(source.size(), Size(b.width(), b.height() - resizeFactor_));
  imgView_->setImage(scaledToSize(source, fitted));
  imgView_->setFrame(Rect(0, 0, fitted.width, fitted.height));
  imgView_->setCenter({center().x, (b.height() - model.bottomViewHeight()) * 0.5});
}

void ImagePadView::updateScreenOnCnageOrientation() { showFitted(imgModified_ ? imgModified_ : imgOrignal_); }

// The flag makes a second call do nothing, so closing and then destroying the pad removes the
// observer only once.
void ImagePadView::stopObservingOrientation() {
  if (!observing_) return;
  observing_ = false;
  NotificationCenter::defaultCenter().removeObserver(this, Notification::deviceOrientationDidChange);
}

// Handing the result over ends the pad's orientation updates.
Image ImagePadView::getResultImage() {
  stopObservingOrientation();
  return imgModified_ ? imgModified_ : imgOrignal_;
}

void ImagePadView::removeFromSuperview() {
  stopObservingOrientation();
  View::removeFromSuperview();
}

}  // namespace lv
