/*
 * Builds a sticker from a border view and two image handles on top of its label, and lays them out
 * again whenever its frame changes. Scale and angle are kept apart from the view's transform:
 * setScale rebuilds the frame from the scaled label, then puts the rotation back. A resize runs
 * beginResize, then moveResize for each step, then endResize, which folds the gained scale into
 * the font size; the start distance and angle live in file-wide values shared by all stickers.
 * Drags move the sticker by the finger's step from touchStart.
 */
#include "tools/text/QXStickerView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Translate.h"
#include "platform/graphics/Artwork.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace lv {

namespace {

// Where the latest resize on any sticker began, seen from that sticker's centre.
double gStartDistance = 1.0;
double gStartAngle = 0;

// A handle shows its artwork unscaled in its middle and takes touches itself, so its own
// recognizer gets them.
std::shared_ptr<ImageView> makeHandle(const char* imageName, const char* label) {
  auto handle = std::make_shared<ImageView>(Rect());
  handle->setBackgroundColor(Color::clear());
  handle->setImage(Artwork::named(imageName));
  handle->setContentMode(ContentMode::Center);
  handle->setUserInteractionEnabled(true);
  handle->setAccessibilityLabel(label);
  return handle;
}

}  // namespace

double QXStickerView::gestureStartDistance() { return gStartDistance; }
double QXStickerView::gestureStartAngle() { return gStartAngle; }

QXStickerView::QXStickerView(const Rect& frame) : View(frame) {}

QXStickerView::~QXStickerView() = default;

std::shared_ptr<QXStickerView> QXStickerView::create(const Rect& frame) {
  auto sticker = std::make_shared<QXStickerView>(frame);
  sticker->setBackgroundColor(Color::clear());
  sticker->addGestureRecognizer(
      std::make_shared<TapGestureRecognizer>([raw = sticker.get()](GestureRecognizer& r) { raw->singleTapOnView(r); }));
  sticker->setupDefaultAttributes();
  return sticker;
}

void QXStickerView::setupDefaultAttributes() {
  // The border sits 13 points inside the sticker, 3 points outside the label's 16-point margin.
  borderView_ = HBGripViewBorderView::create(bounds().inset(kBorderInset, kBorderInset));
  borderView_->setHidden(true);
  addSubview(borderView_);

  deleteControl_ = makeHandle("QXBtn3.png", _("Delete Text"));
  deleteControl_->setFrame(Rect(0, 0, kControlSide, kControlSide));
  deleteControl_->addGestureRecognizer(
      std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& r) { singleTap(r); }));
  addSubview(deleteControl_);

  // The scale handle gets its frame at the next setFrame.
  resizingControl_ = makeHandle("QXBtn2.png", _("Resize Text"));
  // Flexible left and top margins keep the scale handle at the bottom-right corner as the sticker
  // resizes.
  resizingControl_->setAutoresizingMask(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleTopMargin);
  resizingControl_->addGestureRecognizer(std::make_shared<PanGestureRecognizer>(
      [this](GestureRecognizer& r) { resizeTranslate(static_cast<PanGestureRecognizer&>(r)); }));
  addSubview(resizingControl_);

  scale_ = 1.0;
  previousScale_ = scale_;
  arg_ = 0;
}

// ---- The label ----

void QXStickerView::setContentView(std::shared_ptr<CustomLabel> label) {
  if (contentView_) contentView_->removeFromSuperview();
  contentView_ = std::move(label);
  if (!contentView_) return;
  contentView_->setFrame(bounds().inset(kMargin, kMargin));
  contentView_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  addSubview(contentView_);
  bringSubviewToFront(borderView_.get());
  bringSubviewToFront(resizingControl_.get());
  bringSubviewToFront(deleteControl_.get());
}

void QXStickerView::updateContentViewFrame() {
  if (contentView_) contentView_->setNeedsDisplay();
}

// ---- Layout ----

void QXStickerView::setFrame(const Rect& frame) {
  View::setFrame(frame);
  // Nothing to lay out before the set-up has made the parts.
  if (!borderView_) return;
  const Rect b = bounds();
  if (contentView_) contentView_->setFrame(b.inset(kMargin, kMargin));
  borderView_->setFrame(b.inset(kBorderInset, kBorderInset));
  // For a 200 × 100 sticker the handle lands at (168, 68), flush with the bottom-right corner.
  resizingControl_->setFrame(Rect(b.width() - kControlSide, b.height() - kControlSide, kControlSide, kControlSide));
  borderView_->setNeedsDisplay();
}

void QXStickerView::setScale(double scale) {
  scale_ = scale;
  // The frame is rebuilt with the rotation taken off, and the rotation is put back at the end.
  setTransform(AffineTransform::identity());
  Size shown;
  if (contentView_) {
    contentView_->setTransform(AffineTransform::makeScale(scale_, scale_));
    shown = contentView_->frame().size;
  }
  const Rect old = frame();
  // The sticker is the scaled label plus the margins, kept about the old centre: a label shown at
  // 150 × 60 gives 182 × 92.
  const Size size(shown.width + 2 * kMargin, shown.height + 2 * kMargin);
  setFrame(Rect(old.x() + (old.width() - size.width) / 2, old.y() + (old.height() - size.height) / 2, size.width,
                size.height));
  if (contentView_) contentView_->setCenter({size.width / 2, size.height / 2});
  setTransform(AffineTransform::makeRotation(arg_));
}

// ---- Handles and dragging ----

void QXStickerView::hideControls(bool hide) {
  deleteControl_->setHidden(hide);
  resizingControl_->setHidden(hide);
}

void QXStickerView::updateIfKeyboardUp(bool keyboardUp) {
  hideControls(keyboardUp);
  keyboardUp_ = keyboardUp;
}

void QXStickerView::showEditingHandles() {
  deleteControl_->setHidden(false);
  resizingControl_->setHidden(false);
  borderView_->setHidden(false);
}

void QXStickerView::translateUsingTouchLocation(Point point) {
  const Point c = center();
  setCenter({c.x + point.x - touchStart_.x, c.y + point.y - touchStart_.y});
}

// ---- Scale and rotation ----

void QXStickerView::beginResize() {
  initialPoint_ = convertPointToView(resizingControl_->center(), superview());
  const Point c = center();
  const double dx = initialPoint_.x - c.x, dy = initialPoint_.y - c.y;
  // Distance and direction from the centre to the handle at the start; moveResize measures the
  // finger against them.
  gStartDistance = std::hypot(dx, dy);
  gStartAngle = std::atan2(dy, dx);
  initialArg_ = arg_;
  initialScale_ = scale_;
}

void QXStickerView::moveResize(Point offset, double smallestScale) {
  const Point c = center();
  const double vx = offset.x + initialPoint_.x - c.x, vy = offset.y + initialPoint_.y - c.y;
  // The angle turns by how far the finger's direction has swung: starting at 0 and now at π/2 adds
  // a quarter turn to the start angle.
  arg_ = std::atan2(vy, vx) + initialArg_ - gStartAngle;
  // A resize that began on the centre itself has no distance to compare with:
  // the scale then stays.
  const double scale = gStartDistance > 0 ? std::hypot(vx, vy) * initialScale_ / gStartDistance : scale_;
  // For a resize begun 100 points out at scale 1, a finger now 150 out gives 1.5; the caller's
  // smallest scale is the floor.
  setScale(std::max(smallestScale, scale));
}

void QXStickerView::endResize() {
  // The font grows by the scale gained since the last resize ended: 1 to 1.5 adds 0.5 to the font
  // size.
  if (contentView_) contentView_->setFontSize(contentView_->fontSize() + (scale_ - previousScale_));
  previousScale_ = scale_;
  updateContentViewFrame();
}

void QXStickerView::resizeTranslate(PanGestureRecognizer& recognizer) {
  using State = GestureRecognizer::State;
  // Began records the start and still moves; Ended moves once more before ending, so every state
  // follows the finger.
  if (recognizer.state() == State::Began) beginResize();
  moveResize(recognizer.translationInView(superview()), kSmallestDragScale);
  if (recognizer.state() == State::Ended) endResize();
}

void QXStickerView::resizeTranslateBegin(Point) { beginResize(); }

void QXStickerView::resizeTranslateMove(Point offset) { moveResize(offset, kSmallestOwnerScale); }

void QXStickerView::resizeTranslateEnd(Point) { endResize(); }

// ---- Taps ----

void QXStickerView::singleTapOnView(GestureRecognizer&) {
  if (delegate_) delegate_->stickerViewDidTap(*this);
}

void QXStickerView::singleTap(GestureRecognizer&) {
  // Holds the sticker alive until the call ends, since leaving its superview can drop the last
  // reference.
  auto keep = shared_from_this();
  if (delegate_ && delegate_->stickerViewDidClose(*this)) removeFromSuperview();
}

// ---- Touches (handled here, never passed on) ----

void QXStickerView::touchesBegan(const TouchSet& touches, const TouchEvent&) {
  if (delegate_) {
    // No answer leaves keyboardUp as it was.
    if (std::optional<bool> up = delegate_->stickerViewDidBeginEditing(*this)) keyboardUp_ = *up;
  }
  if (keyboardUp_ || touches.empty()) return;
  touchStart_ = touches.anyObject().locationInView(superview());
  // Shows the handles and clears keyboardUp; the border is left as it was.
  updateIfKeyboardUp(false);
}

void QXStickerView::touchesMoved(const TouchSet& touches, const TouchEvent&) {
  if (keyboardUp_ || touches.empty()) return;
  const Touch& touch = touches.anyObject();
  // A touch on the scale handle does not drag; the handle's own pan acts instead.
  if (resizingControl_->frame().contains(touch.locationInView(this))) return;
  const Point p = touch.locationInView(superview());
  translateUsingTouchLocation(p);
  // The next move steps from here, so each move shifts by the finger's latest step only.
  touchStart_ = p;
}

void QXStickerView::touchesEnded(const TouchSet&, const TouchEvent&) {
  if (delegate_) delegate_->stickerViewDidEndEditing(*this);
}

void QXStickerView::touchesCancelled(const TouchSet&, const TouchEvent&) {
  if (delegate_) delegate_->stickerViewDidCancelEditing(*this);
}

}  // namespace lv
