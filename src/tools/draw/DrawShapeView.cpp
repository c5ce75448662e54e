#include "tools/draw/DrawShapeView.h"

#include <algorithm>
#include <cmath>

#include "editor/CommonMethodsHelper.h"
#include "imaging/PathGeometry.h"
#include "platform/runtime/Device.h"
#include "tools/draw/ArrowLineTexture.h"
#include "tools/draw/FreeDrawTexture.h"
#include "tools/draw/RectCircleTexture.h"

namespace lv {

namespace {

// Where the canvas sends a stroke's first point after a commit, so the redraw
// that clears the canvas has a shape to draw.
constexpr Point kResetStartPoint{30, 40};

// A distance taken in single precision, as the canvas has always measured drags.
float singleDistance(double from, double to) { return std::fabs(static_cast<float>(to - from)); }

}  // namespace

DrawShapeView::DrawShapeView(const Rect& frame, int32_t shape, const Color& color, float width)
    : View(frame), shapeType_(shape), shapeBorderColor_(color), shapeBorderWidth_(width) {
  setBackgroundColor(Color::clear());
}

std::shared_ptr<View> DrawShapeView::makePad(const PadRequest& request) {
  auto canvas = std::make_shared<DrawShapeView>(request.frame, request.toolTag, request.color, request.width);
  canvas->setDelegate(request.editor);
  return canvas;
}

void DrawShapeView::updateTextureDrawingColorBorderWidth(const Color& color, float width) {
  shapeBorderColor_ = color;
  shapeBorderWidth_ = width;
}

double DrawShapeView::strokeOffsetFor(const Touch& touch) {
  return touch.kind() == TouchKind::Stylus ? kStylusStrokeOffset : kFingerStrokeOffset;
}

// ---- Touches ----

void DrawShapeView::touchesBegan(const TouchSet& touches, const TouchEvent&) {
  if (auto delegate = delegate_.lock()) delegate->touchDelegateAction();
  const Touch& touch = touches.anyObject();
  const Point t = touch.locationInView(this);
  startPoint_ = endPoint_ = t;
  // A clear still waiting from the stroke before (no redraw came between its
  // end and this touch) belongs to that stroke: it must not wipe this one.
  isClearOn_ = false;
  unseenPoints_.clear();
  if (shapeType_ == kFreeDraw) {
    lastPoint_ = {t.x, t.y + strokeOffsetFor(touch) / zoom()};
    pathFreeDraw_ = Path();
    pathFreeDraw_.moveTo(lastPoint_);
    freeDrawMin_ = freeDrawMax_ = lastPoint_;
  }
}

void DrawShapeView::touchesMoved(const TouchSet& touches, const TouchEvent&) {
  const Touch& touch = touches.anyObject();
  const Point t = touch.locationInView(this);
  endPoint_ = t;
  if (shapeType_ == kFreeDraw) {
    lastPoint_ = {t.x, t.y + strokeOffsetFor(touch) / zoom()};
    unseenPoints_.push_back(lastPoint_);
    freeDrawMin_ = {std::min(freeDrawMin_.x, lastPoint_.x), std::min(freeDrawMin_.y, lastPoint_.y)};
    freeDrawMax_ = {std::max(freeDrawMax_.x, lastPoint_.x), std::max(freeDrawMax_.y, lastPoint_.y)};
  } else {
    drawingFrame_ = Rect(std::min(startPoint_.x, endPoint_.x), std::min(startPoint_.y, endPoint_.y),
                         singleDistance(startPoint_.x, endPoint_.x), singleDistance(startPoint_.y, endPoint_.y));
  }
  const Rect screen = Device::current().screenBounds();
  setNeedsDisplayInRect(Rect(0, 0, screen.width(), screen.height()));
}

void DrawShapeView::touchesCancelled(const TouchSet&, const TouchEvent&) {
  // A second finger went down to move or zoom the picture: the shape begun is
  // dropped and cleared.
  resetDrawer();
}

double DrawShapeView::zoom() const {
  const double a = transform().a;
  return a > 0 ? a : 1;
}

void DrawShapeView::touchesEnded(const TouchSet& touches, const TouchEvent&) {
  // The delegate may close the canvas while it takes the stroke.
  const std::shared_ptr<View> keep = shared_from_this();
  commitStroke(touches.anyObject().locationInView(this));
}

void DrawShapeView::commitStroke(Point end) {
  isFirstLayerGenerated_ = true;
  const float dx = singleDistance(startPoint_.x, end.x);
  const float dy = singleDistance(startPoint_.y, end.y);

  std::unique_ptr<Texture_Image> record;
  Image layer;
  if ((shapeType_ == kArrow || shapeType_ == kLine) && (dx >= kCommitThreshold || dy >= kCommitThreshold)) {
    record = std::make_unique<ArrowLineTexture>(startPoint_, endPoint_, shapeType_);
  } else if (shapeType_ == kFreeDraw) {
    // Every point of the stroke counts, not only where it ends: a level line and
    // a loop that closes on its start are kept; only a tap-sized stroke is dropped.
    const float spanX = singleDistance(freeDrawMin_.x, freeDrawMax_.x);
    const float spanY = singleDistance(freeDrawMin_.y, freeDrawMax_.y);
    if (spanX < kCommitThreshold && spanY < kCommitThreshold) {
      resetDrawer();
      return;
    }
    for (const Point p : unseenPoints_) pathFreeDraw_.lineTo(p);
    unseenPoints_.clear();
    layer = CommonMethodsHelper::getScreenshotOfView(*this);
    record = std::make_unique<FreeDrawTexture>(layer, shapeType_);
  } else {
    // Too small in either direction: dropped, and cleared from the canvas at once.
    if (dx < kCommitThreshold || dy < kCommitThreshold) {
      resetDrawer();
      return;
    }
    switch (shapeType_) {
      case kCircle:
      case kRectangle:
      case kTriangle:
        record = std::make_unique<RectCircleTexture>(drawingFrame_, shapeType_);
        break;
      default:
        resetDrawer();
        return;
    }
  }
  if (!layer) layer = CommonMethodsHelper::getScreenshotOfView(*this);
  if (auto delegate = delegate_.lock()) delegate->successfullyDrawnTextureDrawnLayer(record.get(), layer);
  resetDrawer();
}

void DrawShapeView::resetDrawer() {
  const bool shape = shapeType_ >= kArrow && shapeType_ <= kTriangle;
  if (shape) {
    startPoint_ = kResetStartPoint;
    endPoint_ = Point();
  }
  if (shape || shapeType_ == kFreeDraw) {
    // The next redraw draws the current shape once more, then clears everything.
    isClearOn_ = true;
    setNeedsDisplay();
  }
}

// ---- Redraw ----

Path DrawShapeView::currentShapePath() const {
  switch (shapeType_) {
    case kFreeDraw:
      return pathFreeDraw_;
    case kArrow: {
      const double w = shapeBorderWidth_;
      return dqdBezierPathWithArrowFromPointToPointTailWidthHeadWidthHeadLength(
          startPoint_, endPoint_, static_cast<float>(0.7 * w), static_cast<float>(w + 12), static_cast<float>(w + 16));
    }
    case kCircle:
      return Path::oval(drawingFrame_);
    case kRectangle:
      return Path::rect(drawingFrame_);
    case kLine: {
      Path line;
      line.moveTo(startPoint_);
      line.lineTo(endPoint_);
      return line;
    }
    case kTriangle:
      return dqdBezierPathWithTriangleFromPointToPoint(startPoint_, endPoint_);
    default:
      return Path();
  }
}

void DrawShapeView::draw(GraphicsContext& gc, const Rect&) {
  gc.setStrokeColor(shapeBorderColor_);
  // The free-hand stroke gains one straight segment per redraw, to where the
  // finger is now.
  if (shapeType_ == kFreeDraw && !pathFreeDraw_.isEmpty()) {
    pathFreeDraw_.lineTo(lastPoint_);
    unseenPoints_.clear();
  }
  const Path shape = currentShapePath();
  if (!shape.isEmpty()) {
    gc.setLineWidth(shapeBorderWidth_);
    gc.strokePath(shape);
    if (shapeType_ == kArrow) {
      // The outline is stroked, then filled: the arrow is half a line width
      // fatter on every side than its outline.
      gc.setFillColor(shapeBorderColor_);
      gc.fillPath(shape);
    }
  }
  if (isClearOn_) {
    gc.clearRect(Rect(0, 0, bounds().width(), bounds().height()));
    isClearOn_ = false;
  }
}

}  // namespace lv
