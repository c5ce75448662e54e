/*
 * Draws a round, grey-bordered view that shows its view to magnify enlarged scale_ times around
 * touchPoint_, and lets touches move and resize it. A touch records the offset from finger to
 * centre. A later move that stays kEdgeMargin from the picture's edges shifts the centre by that
 * same offset and redraws. A pinch resizes the frame in clamped steps, keeping the radius between
 * kMinimumRadius and maximumRadius(). Drawing uses a cached enlarged copy when the view is a plain
 * stretched image view, and renders the view's layer otherwise.
 */
#include "tools/image/LVMagnifyingGlass.h"

#include <algorithm>
#include <cmath>

#include "imaging/ImageEffects.h"
#include "platform/graphics/ImageContext.h"
#include "platform/runtime/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PinchGestureRecognizer.h"

namespace lv {

namespace {

// The platform's grey.
constexpr Color kBorderColor = Color::white(0.5, 1);
constexpr double kBorderWidth = 2;

// The largest and smallest change of size one pinch step may make.
constexpr double kLargestStep = 2;
// The pinch handler divides both bounds by the current transform scale, so with an identity
// transform one step changes the size by a factor from 0.9 to 2.
constexpr double kSmallestStep = 0.9;

// The layer's "transform.scale": the mean of the transform's two scale factors.
double transformScale(const AffineTransform& t) { return (std::hypot(t.a, t.b) + std::hypot(t.c, t.d)) * 0.5; }

}  // namespace

LVMagnifyingGlass::LVMagnifyingGlass(const Rect& frame) : View(frame) {}

std::shared_ptr<LVMagnifyingGlass> LVMagnifyingGlass::create() {
  auto glass = std::make_shared<LVMagnifyingGlass>(Rect());
  glass->init();
  return glass;
}

std::shared_ptr<LVMagnifyingGlass> LVMagnifyingGlass::create(const Rect& frame) {
  auto glass = std::make_shared<LVMagnifyingGlass>(frame);
  glass->initWithFrame(frame);
  return glass;
}

void LVMagnifyingGlass::initWithFrame(const Rect& frame) {
  setBorderColor(kBorderColor);
  setBorderWidth(kBorderWidth);
  // Clipping to bounds, with the corner radius that setFrame sets, makes the drawing round.
  setMasksToBounds(true);
  setFrame(frame);
  setAutoresizingMask(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin |
                      Autoresizing::FlexibleTopMargin | Autoresizing::FlexibleBottomMargin |
                      Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  scale_ = kScale;
  viewToMagnify_.reset();
  addGestureRecognizer(
      std::make_shared<PinchGestureRecognizer>([this](GestureRecognizer& pinch) { pinchGestureDetected(pinch); }));
}

double LVMagnifyingGlass::maximumRadius() {
  return Device::current().isPad() ? kMaximumRadiusPad : kMaximumRadiusPhone;
}

void LVMagnifyingGlass::setViewToMagnify(std::shared_ptr<View> view) {
  viewToMagnify_ = std::move(view);
  setNeedsDisplay();
}

void LVMagnifyingGlass::setTouchPoint(Point point) {
  // touchPoint_ becomes the new centre, and draw() puts that point at the middle of the glass.
  setCenter({point.x + touchPointOffset_.x, point.y + touchPointOffset_.y});
  touchPoint_ = center();
}

void LVMagnifyingGlass::setFrame(const Rect& frame) {
  View::setFrame(frame);
  setCornerRadius(frame.width() / 2);
}

// ---- Touches ----

void LVMagnifyingGlass::touchesBegan(const TouchSet& touches, const TouchEvent&) {
  const Point at = touches.anyObject().locationInView(viewToMagnify_ ? viewToMagnify_.get() : superview());
  // Keeping this offset lets a drag carry the glass with the finger instead of jumping its centre
  // under it.
  touchPointOffset_ = {center().x - at.x, center().y - at.y};
}

void LVMagnifyingGlass::touchesMoved(const TouchSet& touches, const TouchEvent&) {
  if (!viewToMagnify_) return;
  const Point a = touches.anyObject().locationInView(viewToMagnify_.get());
  const Rect picture = viewToMagnify_->frame();
  const bool awayFromEdges = a.x >= kEdgeMargin && a.y >= kEdgeMargin && a.x <= picture.maxX() - kEdgeMargin &&
                             a.y <= picture.maxY() - kEdgeMargin;
  if (!awayFromEdges) return;
  setTouchPoint(a);
  setNeedsDisplay();
}

void LVMagnifyingGlass::pinchGestureDetected(GestureRecognizer& recognizer) {
  auto* pinch = dynamic_cast<PinchGestureRecognizer*>(&recognizer);
  if (!pinch) return;
  const double radius = frame().width() / 2;
  const double largest = maximumRadius();
  // A glass whose radius is already outside the range ignores every pinch.
  if (radius < kMinimumRadius || radius > largest) return;

  const GestureRecognizer::State state = pinch->state();
  // Resetting lastScale_ at Began makes the first step about 1.
  if (state == GestureRecognizer::State::Began) lastScale_ = static_cast<float>(pinch->scale());
  if (state != GestureRecognizer::State::Began && state != GestureRecognizer::State::Changed) return;

  const double k = transformScale(transform());
  // Example: lastScale_ 1.0, pinch scale 1.2, identity transform (k = 1) gives a step of 1.2,
  // which lies within [0.9, 2], so a 130-point glass becomes 156 points with radius 78.
  double step = pinch->scale() - static_cast<double>(lastScale_) + 1;
  step = std::min(step, kLargestStep / k);
  step = std::max(step, kSmallestStep / k);
  setTransform(transform().scaled(step, step));
  const Rect scaled = frame();
  lastScale_ = static_cast<float>(pinch->scale());
  // The transform only serves to compute the scaled frame; it is cleared so the size lives in the
  // frame and the next k is 1.
  setTransform(AffineTransform::identity());

  const double newRadius = scaled.width() / 2;
  // A rejected step still advanced lastScale_, so the next step is measured from the new pinch
  // scale.
  if (newRadius < kMinimumRadius || newRadius > largest) return;
  setFrame(scaled);
  setNeedsDisplay();
}

// ---- Drawing ----

void LVMagnifyingGlass::draw(GraphicsContext& gc, const Rect&) {
  if (!viewToMagnify_) return;
  const Size size = frame().size;
  // Together these three steps map touchPoint_ to the glass's centre and enlarge everything around
  // it scale_ times.
  gc.translate(size.width / 2, size.height / 2);
  gc.scale(scale_, scale_);
  gc.translate(-touchPoint_.x, -touchPoint_.y);
  if (drawEnlargedCopy(gc)) return;
  viewToMagnify_->renderInContext(gc);
}

bool LVMagnifyingGlass::drawEnlargedCopy(GraphicsContext& gc) {
  // Only a plain picture view stretching its picture over its bounds renders
  // exactly as its picture drawn there; anything else is rendered as it is.
  const auto* picture = dynamic_cast<const ImageView*>(viewToMagnify_.get());
  if (!picture || !picture->image() || picture->contentMode() != ContentMode::ScaleToFill ||
      !picture->subviews().empty() || picture->backgroundColor().alpha > 0 || picture->borderWidth() > 0 ||
      picture->alpha() < 1 || picture->isHidden() || picture->bounds().origin != Point())
    return false;

  const Size shown = picture->bounds().size;
  const double screenScale = ImageContext::screenScale();
  EnlargedCopy& e = enlarged_;
  // The copy is rebuilt whenever the picture, its shown size, the enlargement or the screen scale
  // differs from what it was made with.
  if (!e.copy || !e.source.isSame(picture->image()) || e.shownSize != shown || e.scale != scale_ ||
      e.screenScale != screenScale) {
    e = {picture->image(), shown, scale_, screenScale,
         scaledToSize(picture->image(), Size(shown.width * scale_, shown.height * scale_))};
    if (!e.copy) return false;
  }
  // The copy was made at the shown size times scale_, and the context already scales by scale_, so
  // it is drawn back at the shown size.
  gc.drawImage(e.copy, Rect(0, 0, shown.width, shown.height));
  return true;
}

}  // namespace lv
