#include "tools/draw/DrawCurveView.h"

#include <vector>

#include "editor/CommonMethodsHelper.h"
#include "imaging/ImageEffects.h"
#include "imaging/PathGeometry.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/NotificationCenter.h"

namespace lv {

DrawCurveView::DrawCurveView(const Rect& frame, const Image& image, const Color& color, float width)
    : View(frame), imgOrignal_(image), shapeBorderColor_(color), shapeBorderWidth_(width) {
  rememberForOrientation();
  setBackgroundColor(Color::clear());
  // Every device re-fits when it turns.
  observing_ = true;
  NotificationCenter::defaultCenter().addObserver(this, Notification::deviceOrientationDidChange,
                                                  [this](const Notification&) { updateScreenOnCnageOrientation(); });
}

DrawCurveView::~DrawCurveView() { stopObservingOrientation(); }

std::shared_ptr<View> DrawCurveView::makePad(const PadRequest& request) {
  auto canvas = std::make_shared<DrawCurveView>(request.frame, request.image, request.color, request.width);
  canvas->setDelegate(request.editor);
  return canvas;
}

void DrawCurveView::updateTextureDrawingColorBorderWidth(const Color& color, float width) {
  shapeBorderColor_ = color;
  shapeBorderWidth_ = width;
}

Image DrawCurveView::getResultImage() { return addImage(imgOrignal_, CommonMethodsHelper::getScreenshotOfView(*this)); }

std::optional<Image> DrawCurveView::resultOnClose() {
  if (!isFirstLayerGenerated_) return std::nullopt;
  return getResultImage();
}

void DrawCurveView::resetDrawer() {
  isClearOn_ = true;
  startPoint_ = controlPoint_ = endPoint_ = Point();
  isFirstLayerGenerated_ = false;
  setNeedsDisplay();
}

// ---- Touches ----

void DrawCurveView::touchesBegan(const TouchSet& touches, const TouchEvent&) {
  if (auto delegate = delegate_.lock()) delegate->touchDelegateAction();
  const Point t = touches.anyObject().locationInView(this);
  startBeforeTouch_ = startPoint_;
  endBeforeTouch_ = endPoint_;
  controlBeforeTouch_ = controlPoint_;
  // The first touch starts the curve; every later one grabs its middle point,
  // which jumps to the finger at once and is drawn there at the next move.
  if (isSet(startPoint_))
    controlPoint_ = t;
  else
    startPoint_ = endPoint_ = t;
}

void DrawCurveView::touchesMoved(const TouchSet& touches, const TouchEvent&) {
  const Point t = touches.anyObject().locationInView(this);
  if (!isSet(controlPoint_))
    endPoint_ = t;
  else
    controlPoint_ = t;
  const Rect screen = Device::current().screenBounds();
  setNeedsDisplayInRect(Rect(0, 0, screen.width(), screen.height()));
}

void DrawCurveView::touchesCancelled(const TouchSet&, const TouchEvent&) {
  startPoint_ = startBeforeTouch_;
  endPoint_ = endBeforeTouch_;
  controlPoint_ = controlBeforeTouch_;
  setNeedsDisplay();
}

void DrawCurveView::touchesEnded(const TouchSet&, const TouchEvent&) {
  // The delegate may close the canvas while it takes the picture.
  const std::shared_ptr<View> keep = shared_from_this();
  isFirstLayerGenerated_ = true;
  // No minimum drag: every touch sequence, a tap included, gives a result.
  if (auto delegate = delegate_.lock()) delegate->successfullyDrawnCureve(getResultImage());
}

// ---- Redraw ----

void DrawCurveView::draw(GraphicsContext& gc, const Rect&) {
  gc.setStrokeColor(shapeBorderColor_);
  std::vector<Point> points{startPoint_, endPoint_};
  if (isSet(controlPoint_)) points.insert(points.begin() + 1, controlPoint_);
  gc.setLineWidth(shapeBorderWidth_);
  gc.strokePath(quadCurvedPathWithPoints(points));
  if (isClearOn_) {
    gc.clearRect(Rect(0, 0, bounds().width(), bounds().height()));
    isClearOn_ = false;
  }
}

// ---- The iPad turning ----

void DrawCurveView::rememberForOrientation() {
  if (isLandscape(Device::current().interfaceOrientation()))
    landscapeView_ = this;
  else
    portraitView_ = this;
}

void DrawCurveView::updateScreenOnCnageOrientation() {
  if (auto delegate = delegate_.lock()) delegate->updateImageAfterRotation(imgOrignal_);
  rememberForOrientation();
  // The points stay in the canvas's own coordinates: whichever orientation the
  // canvas was remembered for, it is this same view. A point is never sent
  // through an orientation the canvas has not been in yet, which would give
  // (0, 0) and lose the curve (upside down before the first landscape turn).
  // When the editor lays the canvas over the re-fitted picture, the points follow
  // its size (boundsSizeDidChange), so the curve stays on its part of the picture.
  setNeedsDisplay();
}

void DrawCurveView::boundsSizeDidChange(Size oldSize) {
  const Size now = bounds().size;
  if (oldSize.isEmpty() || now.isEmpty()) return;
  const double sx = now.width / oldSize.width, sy = now.height / oldSize.height;
  for (Point* p : {&startPoint_, &endPoint_, &controlPoint_}) *p = {p->x * sx, p->y * sy};
  setNeedsDisplay();
}

void DrawCurveView::stopObservingOrientation() {
  if (!observing_) return;
  observing_ = false;
  NotificationCenter::defaultCenter().removeObserver(this, Notification::deviceOrientationDidChange);
}

void DrawCurveView::removeFromSuperview() {
  View::removeFromSuperview();
  stopObservingOrientation();
}

}  // namespace lv
