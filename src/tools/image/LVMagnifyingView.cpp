#include "tools/image/LVMagnifyingView.h"

#include <cmath>

#include "editor/CommonMethodsHelper.h"
#include "imaging/ImageEffects.h"
#include "imaging/PictureRegions.h"
#include "platform/graphics/ImageContext.h"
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

  // Every device re-fits when it turns.
  observing_ = true;
  NotificationCenter::defaultCenter().addObserver(this, Notification::deviceOrientationDidChange,
                                                  [this](const Notification&) { updateScreenOnCnageOrientation(); });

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
  const Image rendered = pictureWithGlass();
  removeMagnifyingGlass();
  return rendered;
}

Image LVMagnifyingView::pictureWithGlass() const {
  const Image& picture = originalImage_;
  const Rect shown = imageView_->frame();
  if (!picture || !magnifyingGlass_ || magnifyingGlass_->superview() != this || shown.isEmpty()) return picture;
  // The glass as it lies on the shown picture, mapped into the picture's pixels:
  // its centre, radius and border grow with the picture, and it enlarges the
  // picture about its centre 1.5 times as on the screen.
  const Size size = picture.size();
  const double s = picture.scale();
  const double fx = size.width / shown.width() * s, fy = size.height / shown.height() * s;
  const Point centre = magnifyingGlass_->center();
  const Point at((centre.x - shown.x()) * fx, (centre.y - shown.y()) * fy);
  const double radius = magnifyingGlass_->frame().width() / 2 * fx;
  const double border = magnifyingGlass_->borderWidth() * fx;
  const double zoom = magnifyingGlass_->scale();

  const int x0 = static_cast<int>(std::floor(at.x - radius)), y0 = static_cast<int>(std::floor(at.y - radius));
  const int side = static_cast<int>(std::ceil(2 * radius)) + 2;
  ImageContext ctx = ImageContext::unit(Size(side, side));
  if (!ctx.isValid()) return picture;
  GraphicsContext& gc = ctx.context();
  gc.translate(-x0, -y0);
  const Rect circle(at.x - radius, at.y - radius, 2 * radius, 2 * radius);
  gc.clipToPath(Path::oval(circle));
  gc.save();
  gc.translate(at.x, at.y);
  gc.scale(zoom, zoom);
  gc.translate(-at.x, -at.y);
  gc.drawImage(picture, Rect(0, 0, size.width * s, size.height * s));
  gc.restore();
  // The border lies inside the glass's edge, as a layer's border does.
  gc.setStrokeColor(magnifyingGlass_->borderColor());
  gc.setLineWidth(border);
  gc.strokePath(Path::oval(circle.inset(border / 2, border / 2)));
  const Image piece = ctx.takeImage();
  if (!piece) return picture;
  const Image result = drawPieceOver(picture, *piece.bitmap(), x0, y0);
  return result ? result : picture;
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
