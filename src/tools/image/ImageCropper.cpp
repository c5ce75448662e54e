#include "tools/image/ImageCropper.h"

#include <algorithm>
#include <cmath>

#include "imaging/ImageEffects.h"
#include "imaging/PictureRegions.h"

namespace lv {

namespace {

constexpr double kEdgeAlpha = 0.5;
constexpr double kCornerAlpha = 0.75;
constexpr double kCropBorderWidth = 3;
constexpr double kCropAlpha = 0.4;

bool isDone(const Touch& t) { return t.phase() == TouchPhase::Ended || t.phase() == TouchPhase::Cancelled; }

}  // namespace

// ---- Creation ----

std::shared_ptr<ImageCropper> ImageCropper::create(const Image& image, Size maxSize, int, const Rect&) {
  auto cropper = std::make_shared<ImageCropper>();
  cropper->initWithImageAndMaxSize(image, maxSize);
  return cropper;
}

std::shared_ptr<View> ImageCropper::makePad(const PadRequest& request) {
  if (!request.image || request.maxSize.width <= 0 || request.maxSize.height <= 0) return nullptr;
  return create(request.image, request.maxSize, 0, Rect(Point(), request.maxSize));
}

void ImageCropper::initWithImageAndMaxSize(const Image& image, Size maxSize) {
  setFrame(calcFrameWithImageAndMaxSize(image, maxSize));
  setBackgroundColor(Color::clear());
  imageView_ = ImageView::create(bounds());
  imageView_->setBackgroundColor(Color::clear());
  setAutoresizesSubviews(true);
  setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  imageView_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  imageView_->setContentMode(ContentMode::ScaleAspectFit);
  addSubview(imageView_);
  setImage(image);
  setup();
}

void ImageCropper::setImage(const Image& image) {
  image_ = image;
  const Size shown = imageView_->bounds().size;
  imageView_->setImage(image && shown.width >= 1 && shown.height >= 1 ? scaledToSize(image, shown) : image);
}

Rect ImageCropper::calcFrameWithImageAndMaxSize(const Image& image, Size maxSize) {
  const Size size = image.size();
  if (size.width <= maxSize.width && size.height <= maxSize.height) {
    imageScale_ = 1;
  } else {
    imageScale_ = maxSize.height / size.height;
    if (size.width * imageScale_ > maxSize.width || size.height * imageScale_ > maxSize.height)
      imageScale_ = maxSize.width / size.width;
  }
  return {0, 0, size.width * imageScale_, size.height * imageScale_};
}

void ImageCropper::setup() {
  setUserInteractionEnabled(true);
  setMultipleTouchEnabled(true);
  setBackgroundColor(Color::clear());

  const Size s = imageView_->bounds().size;
  const double part = iTagOfBtn_ == kHalfSizeTag ? 0.5 : 0.75;
  const Size first(s.width * part, s.height * part);
  if (cropView_) cropView_->removeFromSuperview();
  cropView_ = View::create(Rect((s.width - first.width) / 2, (s.height - first.height) / 2, first.width, first.height));
  cropView_->setBackgroundColor(Color::clear());
  cropView_->setBorderColor(Color(1, 1, 1, 1));
  cropView_->setBorderWidth(kCropBorderWidth);
  cropView_->setAlpha(kCropAlpha);
  imageView_->addSubview(cropView_);

  auto piece = [this](std::shared_ptr<View>& v, double alpha) {
    if (v) v->removeFromSuperview();
    v = View::create();
    v->setBackgroundColor(Color(0, 0, 0, 1));
    v->setAlpha(alpha);
    imageView_->addSubview(v);
  };
  piece(topView_, kEdgeAlpha);
  piece(bottomView_, kEdgeAlpha);
  piece(leftView_, kEdgeAlpha);
  piece(rightView_, kEdgeAlpha);
  piece(topLeftView_, kCornerAlpha);
  piece(topRightView_, kCornerAlpha);
  piece(bottomLeftView_, kCornerAlpha);
  piece(bottomRightView_, kCornerAlpha);
  currentDragView_ = nullptr;
  updateBounds();
}

void ImageCropper::boundsSizeDidChange(Size) {
  // Before the crop view exists this is the cropper taking its first frame. The
  // re-fit can pass through sizes with no area: the crop is kept in picture
  // points, so it comes back whole once the picture shows again.
  if (!cropView_ || !image_) return;
  const Size s = bounds().size;
  if (s.width < 1 || s.height < 1) return;
  imageScale_ = s.width / image_.size().width;
  setImage(image_);
  const Rect p = pictureCrop_;
  cropView_->setFrame(
      constrained(Rect(p.x() * imageScale_, p.y() * imageScale_, p.width() * imageScale_, p.height() * imageScale_)));
  layoutPieces();
}

// ---- The constraint step ----

Rect ImageCropper::constrained(Rect r) const {
  if (r == Rect()) return r;
  // A value that is not a number would never compare equal and keep the passes
  // going: take it as 0.
  auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
  r = Rect(finite(r.x()), finite(r.y()), finite(r.width()), finite(r.height()));
  const Size bound = imageView_->bounds().size;
  const double W = bound.width, H = bound.height;
  // A picture shown narrower or lower than the smallest side is cropped across
  // its whole side, so the passes settle and the crop stays inside the picture.
  const double minW = std::min(kMinimumSide, W);
  const double minH = std::min(kMinimumSide, H);
  for (;;) {
    const Rect before = r;
    double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    if (x < 0) x = 0;
    if (w > W) w = W;
    if (w < minW) w = minW;
    if (x + w > W) x = W - w;
    if (y < 0) y = 0;
    if (h > H) h = H;
    if (h < minH) h = minH;
    if (y + h > H) y = H - h;
    r = Rect(x, y, w, h);
    if (r == before) return r;
  }
}

void ImageCropper::constrainCropToImage() {
  cropView_->setFrame(constrained(cropView_->frame()));
  pictureCrop_ = crop();
}

void ImageCropper::updateBounds() { applyCropFrame(cropView_->frame()); }

void ImageCropper::applyCropFrame(const Rect& r) {
  // The frame is constrained before the view takes it: a handle dragged past
  // the opposite side gives a negative side, which becomes the smallest side
  // with the origin kept (a view's frame would turn it around instead).
  cropView_->setFrame(constrained(r));
  pictureCrop_ = crop();
  layoutPieces();
}

void ImageCropper::layoutPieces() {
  const Rect c = cropView_->frame();
  const double x = c.x(), y = c.y(), w = c.width(), h = c.height();
  const Size s = imageView_->bounds().size;
  const double W = s.width, H = s.height;
  topView_->setFrame(Rect(x, -1, w + 1, y));
  bottomView_->setFrame(Rect(x, y + h, w, H - y - h));
  leftView_->setFrame(Rect(-1, y, x + 1, h));
  rightView_->setFrame(Rect(x + w, y, W - x - w, h));
  topLeftView_->setFrame(Rect(-1, -1, x + 1, y + 1));
  topRightView_->setFrame(Rect(x + w, -1, W - x - w, y + 1));
  bottomLeftView_->setFrame(Rect(-1, y + h, x + 1, H - y - h));
  bottomRightView_->setFrame(Rect(x + w, y + h, W - x - w, H - y - h));
}

// ---- Handles ----

bool ImageCropper::isCorner(const View* v) const {
  return v && (v == topLeftView_.get() || v == topRightView_.get() || v == bottomLeftView_.get() ||
               v == bottomRightView_.get());
}

Rect ImageCropper::frameWithHandleAt(const View* handle, Point q, const Rect& c) const {
  const double x = c.x(), y = c.y(), w = c.width(), h = c.height();
  if (handle == topLeftView_.get()) return {q.x, q.y, w + x - q.x, h + y - q.y};
  if (handle == topRightView_.get()) return {x, q.y, q.x - x, h + y - q.y};
  if (handle == bottomLeftView_.get()) return {q.x, y, w + x - q.x, q.y - y};
  if (handle == bottomRightView_.get()) return {x, y, q.x - x, q.y - y};
  if (handle == topView_.get()) return {x, q.y, w, h + y - q.y};
  if (handle == bottomView_.get()) return {x, y, w, q.y - y};
  if (handle == leftView_.get()) return {q.x, y, w + x - q.x, h};
  if (handle == rightView_.get()) return {x, y, q.x - x, h};
  return c;
}

Rect ImageCropper::frameReshapedBy(Point a, Point b, const Rect& c) const {
  const View* handle = currentDragView_;
  if (isCorner(handle)) return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
  if (handle == topView_.get() || handle == bottomView_.get()) {
    const double s = std::abs(a.y - b.y);
    if (s > kReshapeDistance || c.height() < kSmallSide) return {c.x(), std::min(a.y, b.y), c.width(), s};
  } else if (handle == leftView_.get() || handle == rightView_.get()) {
    const double s = std::abs(a.x - b.x);
    if (s > kReshapeDistance || c.width() < kSmallSide) return {std::min(a.x, b.x), c.y(), s, c.height()};
  }
  return c;
}

// ---- Touches ----

std::vector<Point> ImageCropper::touchPoints(const TouchSet& touches) const {
  std::vector<Point> points;
  for (const auto& t : touches) points.push_back(t->locationInView(imageView_.get()));
  return points;
}

void ImageCropper::oneFingerDown(Point p) {
  isPanning_ = false;
  const Rect c = cropView_->frame();
  const Rect inner = c.inset(kHandleMargin, kHandleMargin);
  if (!inner.isNull() && inner.contains(p)) {
    isPanning_ = true;
    panTouch_ = p;
    return;
  }
  currentDragView_ = nullptr;
  // Corners first, each reaching out by the margin, then the edges as they are.
  for (View* corner : {topLeftView_.get(), topRightView_.get(), bottomLeftView_.get(), bottomRightView_.get()}) {
    if (corner->frame().inset(-kHandleMargin, -kHandleMargin).contains(p)) {
      currentDragView_ = corner;
      break;
    }
  }
  if (!currentDragView_) {
    for (View* edge : {topView_.get(), bottomView_.get(), leftView_.get(), rightView_.get()}) {
      if (edge->frame().contains(p)) {
        currentDragView_ = edge;
        break;
      }
    }
  }
  // On the piece itself the corner or edge jumps to the finger; in a corner's
  // margin the corner is only picked.
  if (currentDragView_ && currentDragView_->frame().contains(p))
    applyCropFrame(frameWithHandleAt(currentDragView_, p, c));
  else
    updateBounds();
}

void ImageCropper::oneFingerMoved(Point p) {
  const Rect c = cropView_->frame();
  if (isPanning_) {
    const Point moved = p - panTouch_;
    panTouch_ = p;
    applyCropFrame(c.offset(moved.x, moved.y));
    return;
  }
  const Size s = imageView_->bounds().size;
  const Rect accepted = Rect(Point(), s).inset(-kDragMargin, -kDragMargin);
  if (!currentDragView_ || !accepted.containsInclusive(p)) {
    updateBounds();
    return;
  }
  // A finger just outside the picture puts the handle on the picture's edge.
  const Point q{std::clamp(p.x, 0.0, s.width), std::clamp(p.y, 0.0, s.height)};
  applyCropFrame(frameWithHandleAt(currentDragView_, q, c));
}

void ImageCropper::twoFingersMoved(Point a, Point b) {
  const Rect c = cropView_->frame();
  if (!isPanning_) {
    applyCropFrame(frameReshapedBy(a, b, c));
    return;
  }
  // Scaling about the centre, step by step: each step compares the fingers'
  // distance with the previous step's.
  const double d = distanceBetweenTwoPointsToPoint(a, b);
  Rect next = c;
  if (scaleDistance_ != 0) {
    const double f = (d - scaleDistance_) / scaleDistance_ + 1;
    const double w = f * c.width(), h = f * c.height();
    const Size s = imageView_->bounds().size;
    if (w >= kMinimumScaledSide && h >= kMinimumScaledSide && w <= s.width && h <= s.height) {
      const Point mid = c.center();
      next = Rect(mid.x - w / 2, mid.y - h / 2, w, h);
    }
  }
  scaleDistance_ = d;
  applyCropFrame(next);
}

void ImageCropper::touchesBegan(const TouchSet& touches, const TouchEvent& event) {
  const TouchSet mine = event.touchesForView(this);
  const std::vector<Point> points = touchPoints(mine);
  currentTouches_ = static_cast<int64_t>(points.size());
  if (points.size() == 1) {
    oneFingerDown(points[0]);
    return;
  }
  // Two fingers that land together start a gesture of their own: they scale
  // when both are inside the rectangle and do nothing otherwise. A second finger
  // added to a one-finger touch goes on with what the first one picked.
  if (points.size() == 2 && touches.count() == 2) {
    const Rect c = cropView_->frame();
    isPanning_ = c.contains(points[0]) && c.contains(points[1]);
    currentDragView_ = nullptr;
    scaleDistance_ = 0;
  }
}

void ImageCropper::touchesMoved(const TouchSet&, const TouchEvent& event) {
  const std::vector<Point> points = touchPoints(event.touchesForView(this));
  if (points.size() == 1)
    oneFingerMoved(points[0]);
  else if (points.size() == 2)
    twoFingersMoved(points[0], points[1]);
  else
    updateBounds();
}

void ImageCropper::touchesEnded(const TouchSet&, const TouchEvent& event) {
  scaleDistance_ = 0;
  const TouchSet mine = event.touchesForView(this);
  currentTouches_ = static_cast<int64_t>(mine.count());
  // The finger that stays after the other lifted moves the rectangle on from
  // where it is, not from where a one-finger move last left off.
  const Touch* staying = nullptr;
  int stayingCount = 0;
  for (const auto& t : mine)
    if (!isDone(*t)) {
      staying = t.get();
      ++stayingCount;
    }
  if (stayingCount == 1) panTouch_ = staying->locationInView(imageView_.get());
}

void ImageCropper::touchesCancelled(const TouchSet& touches, const TouchEvent& event) { touchesEnded(touches, event); }

// ---- The cut-out ----

double ImageCropper::distanceBetweenTwoPointsToPoint(Point from, Point to) {
  const float dx = static_cast<float>(to.x - from.x);
  const float dy = static_cast<float>(to.y - from.y);
  const float squares = dx * dx + dy * dy;
  return std::sqrt(static_cast<double>(squares));
}

Rect ImageCropper::crop() const {
  const Rect c = cropView_->frame();
  const double x = std::max(0.0, c.x()), y = std::max(0.0, c.y());
  return {x / imageScale_, y / imageScale_, c.width() / imageScale_, c.height() / imageScale_};
}

Image ImageCropper::getCroppedImage() {
  // The rectangle in the picture's own pixels, its edges on the nearest whole
  // pixels: the cut-out keeps the picture's resolution and scale.
  const Rect pixels = pixelRectForPoints(image_, crop());
  if (pixels.isEmpty()) return {};
  const double s = image_.scale();
  return cropImage(image_, Rect(pixels.x() / s, pixels.y() / s, pixels.width() / s, pixels.height() / s));
}

}  // namespace lv
