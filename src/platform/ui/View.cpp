/*
 * Keeps each view's model geometry (center, bounds and transform, from which frame is derived),
 * its look, its subview tree (owning pointers down, raw superview pointers up) and its layout and
 * display flags. Setters of animatable values hand what is shown now and the new model values to
 * Animation before storing them, and presentation() folds running animations over the model. Each
 * visible change passes through markChanged, which bumps one global counter. renderTree draws the
 * tree from the presentation values and caches each view's draw output as a bitmap. Hit testing
 * and point conversion walk the same per-view transforms.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>

#include "platform/core/Verify.h"
#include "platform/graphics/DrawingRecording.h"
#include "platform/graphics/ImageContext.h"
#include "platform/runtime/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"

namespace lv {

namespace {

// Shared by all views and only ever incremented, so a caller that keeps an earlier
// displayGeneration() value can tell that something changed since. Only the value is read, hence
// relaxed ordering.
std::atomic<uint64_t> gDisplayGeneration{1};

// Spreads `delta` over the flexible parts of one axis in proportion to their
// current lengths (equally when they are all zero), as the platform's
// autoresizing does. Returns the new origin and length.
void autoresizeAxis(double& origin, double& length, double oldSuperLength, double delta, bool flexMin, bool flexLength,
                    bool flexMax) {
  const int count = int(flexMin) + int(flexLength) + int(flexMax);
  // Nothing moves when the size did not change or nothing on this axis is flexible.
  if (delta == 0 || count == 0) return;
  const double minPart = origin;
  const double lengthPart = length;
  const double maxPart = oldSuperLength - origin - length;
  // For example, with an old superview length of 300, origin 20, length 100 and flexible left and
  // right margins: maxPart is 180 and total 200. A delta of +100 moves the origin by 10 and leaves
  // the length at 100, so the right margin takes the other 90.
  const double total = (flexMin ? minPart : 0) + (flexLength ? lengthPart : 0) + (flexMax ? maxPart : 0);
  double dMin = 0, dLength = 0;
  if (total == 0) {
    // When every flexible part is zero, the delta is split equally; +30 over a flexible length and
    // right margin adds 15 to each.
    if (flexMin) dMin = delta / count;
    if (flexLength) dLength = delta / count;
  } else {
    if (flexMin) dMin = delta * minPart / total;
    if (flexLength) dLength = delta * lengthPart / total;
  }
  // Only origin and length are stored, so the max margin implicitly takes whatever dMin and
  // dLength did not.
  origin += dMin;
  length += dLength;
}

}  // namespace

View::View() = default;

View::View(const Rect& frameIn) {
  // Set directly: a view being made has nothing shown to animate from.
  const Rect f = frameIn.standardized();
  // Only the frame's size goes to bounds, with origin 0,0, and its centre to center_; frame() is
  // rebuilt from these two.
  bounds_ = Rect(0, 0, f.width(), f.height());
  center_ = f.center();
}

View::~View() {
  // Subviews may be held elsewhere; clearing their back pointers keeps them from pointing at this
  // destroyed view.
  for (auto& sub : subviews_) sub->superview_ = nullptr;
  for (auto& r : recognizers_) r->attach(nullptr);
  Animation::forgetView(*this);
}

void View::markChanged() {
  // Every change of what a view shows passes here; a change from another thread
  // would race the screen's drawing.
  LV_VERIFY_MAIN_THREAD("changing a view");
  gDisplayGeneration.fetch_add(1, std::memory_order_relaxed);
}

uint64_t View::displayGeneration() { return gDisplayGeneration.load(std::memory_order_relaxed); }

// ---- Geometry ----

Rect View::frame() const {
  const Size s = bounds_.size;
  const Rect local(-s.width * 0.5, -s.height * 0.5, s.width, s.height);
  // For example, bounds of 100 by 40 and center (60,30) give a frame of (10,10,100,40); with a
  // scale of 2, the box is (-40,-10,200,80).
  const Rect box = transform_.isIdentity() ? local : transform_.apply(local);
  return box.offset(center_.x, center_.y);
}

void View::setFrame(const Rect& frameIn) {
  const Rect f = frameIn.standardized();
  Size size = f.size;
  if (!transform_.isIdentity()) {
    // With a transform the frame only says where the box goes; a pure scale can
    // still be undone to find the bounds size, anything else keeps the size.
    if (transform_.b == 0 && transform_.c == 0 && transform_.a != 0 && transform_.d != 0)
      size = {f.width() / std::abs(transform_.a), f.height() / std::abs(transform_.d)};
    else
      size = bounds_.size;
  }
  setCenter(f.center());
  // The bounds origin is kept; only the size comes from the frame.
  setBounds(Rect(bounds_.origin, size));
}

void View::recordAnimation(AnimatedProperty property, const AnimatedValues& to) {
  // Animation gets both what is on screen now, including any running animation's progress, and the
  // full model values after the change.
  Animation::propertyWillChange(*this, property, presentation(), to);
}

void View::setBounds(const Rect& b) {
  // An equal value records nothing and does not mark a change.
  if (b == bounds_) return;
  AnimatedValues to = modelValues();
  to.bounds = b;
  recordAnimation(AnimatedProperty::Bounds, to);
  const Rect old = bounds_;
  bounds_ = b;
  applyBoundsChange(old);
}

void View::applyBoundsChange(const Rect& old) {
  markChanged();
  // A change of the bounds origin alone only marks a change: no autoresizing, layout or redraw.
  if (old.size == bounds_.size) return;
  // Subviews are autoresized against the old size first, then layout is flagged, then the
  // boundsSizeDidChange hook gets the old size.
  resizeSubviewsWithOldSize(old.size);
  setNeedsLayout();
  if (contentMode_ == ContentMode::Redraw) setNeedsDisplay();
  boundsSizeDidChange(old.size);
}

void View::setCenter(Point c) {
  if (c == center_) return;
  AnimatedValues to = modelValues();
  to.center = c;
  recordAnimation(AnimatedProperty::Center, to);
  center_ = c;
  markChanged();
}

void View::setTransform(const AffineTransform& t) {
  if (t == transform_) return;
  AnimatedValues to = modelValues();
  to.transform = t;
  recordAnimation(AnimatedProperty::Transform, to);
  transform_ = t;
  markChanged();
}

// ---- Appearance ----

void View::setAlpha(double a) {
  // Clamped before the comparison, so setAlpha(1.5) on an opaque view does nothing.
  a = std::clamp(a, 0.0, 1.0);
  if (a == alpha_) return;
  AnimatedValues to = modelValues();
  to.alpha = a;
  recordAnimation(AnimatedProperty::Alpha, to);
  alpha_ = a;
  markChanged();
}

void View::setHidden(bool hidden) {
  // Hidden switches at once; it is never recorded for animation.
  if (hidden == hidden_) return;
  hidden_ = hidden;
  markChanged();
}

void View::setBackgroundColor(const Color& color) {
  if (color == backgroundColor_) return;
  AnimatedValues to = modelValues();
  to.backgroundColor = color;
  recordAnimation(AnimatedProperty::BackgroundColor, to);
  backgroundColor_ = color;
  markChanged();
}

void View::setClipsToBounds(bool clips) {
  // Unlike the animatable setters, these have no equality check, so each call marks a change.
  clipsToBounds_ = clips;
  markChanged();
}

void View::setCornerRadius(double radius) {
  cornerRadius_ = std::max(0.0, radius);
  markChanged();
}

void View::setBorderWidth(double width) {
  borderWidth_ = std::max(0.0, width);
  markChanged();
}

void View::setBorderColor(const Color& color) {
  borderColor_ = color;
  markChanged();
}

void View::setContentMode(ContentMode mode) {
  contentMode_ = mode;
  markChanged();
}

// ---- Identity ----

View* View::viewWithTag(int tag) {
  // Depth first: this view, then each subview's tree in order; the first match wins.
  if (tag_ == tag) return this;
  for (auto& sub : subviews_)
    if (View* found = sub->viewWithTag(tag)) return found;
  return nullptr;
}

// ---- Hierarchy ----

Window* View::window() const {
  const View* v = this;
  while (v->superview_) v = v->superview_;
  // Only a root that is a Window counts; a tree not attached to a window gives nullptr.
  return dynamic_cast<Window*>(const_cast<View*>(v));
}

bool View::isDescendantOfView(const View* view) const {
  // A view counts as its own descendant.
  for (const View* v = this; v; v = v->superview_)
    if (v == view) return true;
  return false;
}

void View::addSubview(std::shared_ptr<View> view) { insertSubviewImpl(std::move(view), subviews_.size()); }

void View::insertSubviewAtIndex(std::shared_ptr<View> view, std::size_t index) {
  insertSubviewImpl(std::move(view), index);
}

void View::insertSubviewAboveSubview(std::shared_ptr<View> view, const View* sibling) {
  for (std::size_t i = 0; i < subviews_.size(); ++i)
    if (subviews_[i].get() == sibling) {
      // Moving a subview within this view first takes it out, which shifts the
      // sibling down when it lay below.
      const auto at = subviews_.begin() + static_cast<std::ptrdiff_t>(i);
      // For example, with [V,A,B], putting V above A: A is at 1 and V lies below it, so V goes to
      // index 1 of [A,B], giving [A,V,B]. Using i + 1 would give [A,B,V].
      const bool shifts = view && view->superview_ == this && std::find(subviews_.begin(), at, view) != at;
      return insertSubviewImpl(std::move(view), shifts ? i : i + 1);
    }
  // A sibling that is not found puts the view on top.
  addSubview(std::move(view));
}

void View::insertSubviewBelowSubview(std::shared_ptr<View> view, const View* sibling) {
  for (std::size_t i = 0; i < subviews_.size(); ++i)
    if (subviews_[i].get() == sibling) {
      const auto at = subviews_.begin() + static_cast<std::ptrdiff_t>(i);
      const bool shifts = view && view->superview_ == this && std::find(subviews_.begin(), at, view) != at;
      // shifts implies that V lies before i, so i is at least 1 and i - 1 cannot wrap.
      return insertSubviewImpl(std::move(view), shifts ? i - 1 : i);
    }
  addSubview(std::move(view));
}

void View::bringSubviewToFront(const View* view) {
  for (const auto& sub : subviews_)
    if (sub.get() == view) return insertSubviewImpl(sub, subviews_.size());
}

void View::sendSubviewToBack(const View* view) {
  for (const auto& sub : subviews_)
    if (sub.get() == view) return insertSubviewImpl(sub, 0);
}

void View::insertSubviewImpl(std::shared_ptr<View> view, std::size_t index) {
  // A null view is ignored.
  if (!view) return;
  LV_VERIFY_MAIN_THREAD("View::addSubview");
  // The tree would become a loop: the view would own itself and draw forever.
  LV_VERIFY(view.get() != this && !isDescendantOfView(view.get()), "a view is added into its own subtree");
  if (view->superview_ == this) {
    // A move within this view: no change of superview to report.
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    subviews_.erase(it);
    // The index counts positions after the removal and is clamped, so any large index means on
    // top. No move hooks run.
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())),
                     std::move(view));
    markChanged();
    return;
  }
  // Taken before the move, so the window hooks run only when the window really changes.
  Window* oldWindow = view->window();
  // Order of hooks: the child's willMoveToSuperview, the old parent's willRemoveSubview (inside
  // detach), the insert, this view's didAddSubview, the child's didMoveToSuperview, then
  // didMoveToWindow down the subtree.
  view->willMoveToSuperview(this);
  if (view->superview_) view->detachFromSuperview();
  view->superview_ = this;
  // Kept because the shared_ptr is moved into the list.
  View* raw = view.get();
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), std::move(view));
  didAddSubview(raw);
  raw->didMoveToSuperview();
  if (raw->window() != oldWindow) raw->notifyMovedToWindow();
  markChanged();
}

void View::detachFromSuperview() {
  // Requires a superview; callers check it first.
  View* parent = superview_;
  parent->willRemoveSubview(this);
  auto& list = parent->subviews_;
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& v) { return v.get() == this; });
  superview_ = nullptr;
  if (it != list.end()) list.erase(it);  // may not drop the last reference: callers hold one
}

void View::removeFromSuperview() {
  LV_VERIFY_MAIN_THREAD("View::removeFromSuperview");
  // Calling this on a view with no superview does nothing.
  if (!superview_) return;
  // The superview may hold the only reference; keep this view alive to the end.
  std::shared_ptr<View> keep = weak_from_this().lock();
  Window* oldWindow = window();
  if (oldWindow) {
    View* responder = oldWindow->firstResponder();
    // The first responder resigns while this view is still in the window, so its window() still
    // finds that window.
    if (responder && responder->isDescendantOfView(this)) responder->resignFirstResponder();
  }
  willMoveToSuperview(nullptr);
  detachFromSuperview();
  didMoveToSuperview();
  // After detaching, the subtree has no window, so the window hook runs only when there was one
  // before.
  if (oldWindow) notifyMovedToWindow();
  markChanged();
}

void View::notifyMovedToWindow() {
  // Runs on this view before its subviews.
  didMoveToWindow();
  // A copy: a hook may change the subviews.
  const auto subs = subviews_;
  for (auto& sub : subs) sub->notifyMovedToWindow();
}

// ---- Layout ----

void View::resizeSubviewsWithOldSize(Size oldSize) {
  // With autoresizing off, subviews keep their frames when this view resizes.
  if (!autoresizesSubviews_) return;
  const auto subs = subviews_;
  for (auto& sub : subs) sub->autoresizeWithOldSuperviewSize(oldSize, bounds_.size);
}

void View::autoresizeWithOldSuperviewSize(Size oldSuper, Size newSuper) {
  const Autoresizing m = autoresizingMask_;
  if (m == Autoresizing::None) return;
  // Works on the frame, in superview coordinates; setFrame then turns it back into center and
  // bounds, keeping the bounds size under a transform that is not a pure scale.
  Rect f = frame();
  double x = f.x(), w = f.width(), y = f.y(), h = f.height();
  autoresizeAxis(x, w, oldSuper.width, newSuper.width - oldSuper.width, hasFlag(m, Autoresizing::FlexibleLeftMargin),
                 hasFlag(m, Autoresizing::FlexibleWidth), hasFlag(m, Autoresizing::FlexibleRightMargin));
  autoresizeAxis(y, h, oldSuper.height, newSuper.height - oldSuper.height, hasFlag(m, Autoresizing::FlexibleTopMargin),
                 hasFlag(m, Autoresizing::FlexibleHeight), hasFlag(m, Autoresizing::FlexibleBottomMargin));
  // A shrink past zero leaves a zero width or height.
  setFrame(Rect(x, y, std::max(0.0, w), std::max(0.0, h)));
}

void View::setNeedsLayout() {
  // Only a flag; layoutSubviews runs in the next layoutIfNeeded.
  needsLayout_ = true;
  markChanged();
}

void View::layoutIfNeeded() {
  if (needsLayout_) {
    // Cleared before layoutSubviews, so a layoutSubviews that calls setNeedsLayout again leaves
    // the flag set for the next pass.
    needsLayout_ = false;
    layoutSubviews();
  }
  const auto subs = subviews_;
  // Subviews are laid out after this view, so they see the frames this view's layoutSubviews just
  // gave them.
  for (auto& sub : subs) sub->layoutIfNeeded();
}

// ---- Drawing ----

void View::setNeedsDisplay() {
  needsDisplay_ = true;
  markChanged();
}

// The rectangle is ignored: the whole view repaints.
void View::setNeedsDisplayInRect(const Rect&) { setNeedsDisplay(); }

// The base draw sets this flag; displayIfNeeded reads it to learn that a view's draw does not
// paint. A subclass draw that calls View::draw counts the same.
void View::draw(GraphicsContext&, const Rect&) { baseDrawCalled_ = true; }

void View::renderContent(GraphicsContext&, const Rect&) {}

void View::displayIfNeeded(Size size) {
  // Once probing has found that draw does not paint, the view never draws again.
  if (!drawHookPaints_) return;
  const double scale = ImageContext::screenScale();
  // Nothing is redrawn when the view is not dirty, already has an image and the screen scale is
  // unchanged; a change of scale forces a repaint.
  if (!needsDisplay_ && contents_ && contentsScale_ == scale) return;
  needsDisplay_ = false;
  if (size.isEmpty()) {
    contents_ = {};
    return;
  }
  if (!drawHookProbed_) {
    // The first time, paint into a recording: a view whose hook paints nothing
    // (most views) then never costs a bitmap.
    drawHookProbed_ = true;
    DrawingRecording recording;
    // Bounds coordinates are shifted so the bounds origin falls on the image's origin.
    recording.context().translate(-bounds_.x(), -bounds_.y());
    baseDrawCalled_ = false;
    draw(recording.context(), bounds_);
    if (baseDrawCalled_) {
      drawHookPaints_ = false;
      contents_ = {};
    } else {
      ImageContext ctx(size, scale);
      // The recording is played into the first bitmap, so the probe's drawing is not thrown away.
      recording.playInto(ctx.context());
      contents_ = ctx.takeImage();
      contentsScale_ = scale;
    }
    return;
  }
  ImageContext ctx(size, scale);
  ctx.context().translate(-bounds_.x(), -bounds_.y());
  draw(ctx.context(), bounds_);
  contents_ = ctx.takeImage();
  contentsScale_ = scale;
}

void View::renderTree(GraphicsContext& gc, bool applyOwnGeometry) {
  const AnimatedValues shown = presentation();
  if (hidden_ || shown.alpha <= 0) return;
  GraphicsStateGuard guard(gc);
  // When false, as in renderInContext, the root is drawn at its bounds origin, ignoring its center
  // and transform.
  if (applyOwnGeometry) {
    gc.translate(shown.center.x, shown.center.y);
    if (!shown.transform.isIdentity()) gc.concat(shown.transform);
    // Moving to the centre, applying the transform and moving back by half the size makes the
    // transform scale and rotate about the view's centre.
    gc.translate(-shown.bounds.width() * 0.5, -shown.bounds.height() * 0.5);
  }
  // A faded view fades as one picture: its subviews do not show through each other.
  const bool layer = shown.alpha < 1.0;
  if (layer) gc.beginTransparencyLayer();
  renderLayerContents(gc, shown);
  if (layer) gc.endTransparencyLayer(shown.alpha);
}

void View::renderLayerContents(GraphicsContext& gc, const AnimatedValues& shown) {
  const Rect local(0, 0, shown.bounds.width(), shown.bounds.height());
  // The radius is capped at half the shorter side; for example, a 40 by 20 box with radius 15 uses
  // 10.
  const double radius = std::min(cornerRadius_, std::min(local.width(), local.height()) * 0.5);
  const Path shape = radius > 0 ? Path::roundedRect(local, radius) : Path::rect(local);
  if (shown.backgroundColor.alpha > 0 && !local.isEmpty()) {
    gc.setFillColor(shown.backgroundColor);
    gc.fillPath(shape);
  }
  {
    GraphicsStateGuard clip(gc);
    if (clipsToBounds_) gc.clipToPath(shape);
    // The bitmap is painted at the model bounds size and drawn into the shown local rect.
    displayIfNeeded(bounds_.size);
    if (contents_) gc.drawImage(contents_, local);
    // Shifting by the bounds origin puts renderContent and the subviews in bounds coordinates.
    gc.translate(-shown.bounds.x(), -shown.bounds.y());
    renderContent(gc, shown.bounds);
    const auto subs = subviews_;  // a draw hook may change the tree
    for (auto& sub : subs) sub->renderTree(gc, true);
  }
  // The border is stroked last, above the subviews, outside the clip.
  if (borderWidth_ > 0 && borderColor_.alpha > 0 && !local.isEmpty()) {
    GraphicsStateGuard border(gc);
    const double half = borderWidth_ * 0.5;
    const Rect inner = local.inset(half, half);
    // The stroke is centred on a rect inset by half its width, so it lies inside the box; the
    // radius shrinks by the same amount to stay concentric.
    const double r = std::max(0.0, radius - half);
    gc.setStrokeColor(borderColor_);
    gc.setLineWidth(borderWidth_);
    gc.strokePath(r > 0 ? Path::roundedRect(inner, r) : Path::rect(inner));
  }
}

void View::renderInContext(GraphicsContext& gc) { renderTree(gc, false); }

Image View::snapshotImage(double scale) {
  // A scale of zero or less means the screen scale; a context that cannot be made gives an empty
  // image.
  ImageContext ctx(bounds_.size, scale > 0 ? scale : ImageContext::screenScale());
  if (!ctx.isValid()) return {};
  renderInContext(ctx.context());
  return ctx.takeImage();
}

// ---- Conversions ----

AffineTransform View::toSuperviewTransform() const {
  const double w = bounds_.width(), h = bounds_.height();
  // A bounds point loses the bounds origin and half the size (so it is relative to the centre), is
  // transformed, then moved to center. For example, bounds (0,0,100,40) and center (60,30) send
  // (0,0) to (10,10), the frame's origin.
  const AffineTransform toCentre = AffineTransform::makeTranslation(-bounds_.x() - w * 0.5, -bounds_.y() - h * 0.5);
  return AffineTransform::concat(AffineTransform::concat(toCentre, transform_),
                                 AffineTransform::makeTranslation(center_.x, center_.y));
}

AffineTransform View::toRootTransform(const View** root) const {
  AffineTransform t;
  const View* v = this;
  // Transforms build up from this view upward. The root's own transform is left out, so results
  // are in the root's bounds coordinates.
  while (v->superview_) {
    t = AffineTransform::concat(t, v->toSuperviewTransform());
    v = v->superview_;
  }
  if (root) *root = v;
  return t;
}

Point View::convertPointToView(Point point, const View* view) const {
  const AffineTransform mine = toRootTransform(nullptr);
  // A null view means the root's coordinates; both points go through the root.
  const AffineTransform theirs = view ? view->toRootTransform(nullptr) : AffineTransform();
  return theirs.inverted().apply(mine.apply(point));
}

Point View::convertPointFromView(Point point, const View* view) const {
  const AffineTransform theirs = view ? view->toRootTransform(nullptr) : AffineTransform();
  const AffineTransform mine = toRootTransform(nullptr);
  return mine.inverted().apply(theirs.apply(point));
}

Rect View::convertRectToView(const Rect& rect, const View* view) const {
  const AffineTransform mine = toRootTransform(nullptr);
  const AffineTransform theirs = view ? view->toRootTransform(nullptr) : AffineTransform();
  return AffineTransform::concat(mine, theirs.inverted()).apply(rect);
}

Rect View::convertRectFromView(const Rect& rect, const View* view) const {
  const AffineTransform theirs = view ? view->toRootTransform(nullptr) : AffineTransform();
  const AffineTransform mine = toRootTransform(nullptr);
  return AffineTransform::concat(theirs, mine.inverted()).apply(rect);
}

// ---- Touches ----

bool View::isAnimationBlockingTouches() const {
  if (animations_.empty()) return false;
  const double now = RunLoop::main().now();
  for (const auto& a : animations_)
    if (!a.allowUserInteraction && now < a.start + a.duration) return true;
  return false;
}

View* View::hitTest(Point point, const TouchEvent* event) {
  // An alpha under 0.01 counts as invisible to touches.
  if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01 || isAnimationBlockingTouches()) return nullptr;
  // Checked before the subviews, so a subview lying outside this view's bounds cannot be hit.
  if (!pointInside(point, event)) return nullptr;
  // Front to back: the last subview added is tested first.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    View* sub = it->get();
    // The point goes into the subview's bounds coordinates through the inverse of its transform to
    // this view.
    const Point local = sub->toSuperviewTransform().inverted().apply(point);
    if (View* hit = sub->hitTest(local, event)) return hit;
  }
  return this;
}

bool View::pointInside(Point point, const TouchEvent*) const { return bounds_.contains(point); }

// ---- Gesture recognisers ----

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
  if (!recognizer) return;
  // A recogniser on another view is moved here; one already here is not added twice.
  if (View* old = recognizer->view(); old && old != this) old->removeGestureRecognizer(recognizer.get());
  if (std::find(recognizers_.begin(), recognizers_.end(), recognizer) != recognizers_.end()) return;
  recognizer->attach(this);
  recognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
  auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                         [recognizer](const auto& r) { return r.get() == recognizer; });
  if (it == recognizers_.end()) return;
  (*it)->attach(nullptr);
  recognizers_.erase(it);
}

bool View::gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }

// ---- Responder chain ----

Responder* View::nextResponder() const {
  // An owning responder, when set, comes before the superview in the chain.
  if (owningResponder_) return owningResponder_;
  return superview_;
}

bool View::becomeFirstResponder() {
  if (!canBecomeFirstResponder()) return false;
  Window* w = window();
  if (!w) return false;
  View* current = w->firstResponder();
  if (current == this) return true;
  if (current) {
    // This fails when the current first responder refuses to resign.
    if (!current->canResignFirstResponder() || !current->resignFirstResponder()) return false;
  }
  w->setFirstResponder(this);
  return true;
}

bool View::resignFirstResponder() {
  if (Window* w = window(); w && w->firstResponder() == this) w->setFirstResponder(nullptr);
  // This returns true even when this view was not the first responder.
  return true;
}

bool View::isFirstResponder() const {
  Window* w = window();
  return w && w->firstResponder() == this;
}

// ---- Animation ----

void View::animate(double duration, double delay, AnimationOptions options, const Animation::Changes& changes,
                   Animation::Completion completion) {
  Animation::animate(duration, delay, options, changes, std::move(completion));
}

void View::animate(double duration, const Animation::Changes& changes, Animation::Completion completion) {
  Animation::animate(duration, 0, AnimationOptions{}, changes, std::move(completion));
}

AnimatedValues View::modelValues() const { return {center_, bounds_, transform_, alpha_, backgroundColor_}; }

AnimatedValues View::presentation() const {
  AnimatedValues v = modelValues();
  if (animations_.empty()) return v;
  const double now = RunLoop::main().now();
  // Each animation applies over the result of the ones before it.
  for (const auto& a : animations_) v = Animation::valueAt(a, now, v);
  return v;
}

bool View::hasRunningAnimations() const {
  if (animations_.empty()) return false;
  const double now = RunLoop::main().now();
  return std::any_of(animations_.begin(), animations_.end(),
                     [now](const auto& a) { return now < a.start + a.duration; });
}

void View::removeAllAnimations() {
  // With the animations gone, the view shows its model values on the next render.
  animations_.clear();
  markChanged();
}

// ---- Dump ----

void View::dumpTree(std::ostream& os, int depth) const {
  // Two spaces of indent per level of depth.
  os << std::string(static_cast<std::size_t>(depth) * 2, ' ') << kindName() << ' ' << frame();
  if (tag_ != 0) os << " tag=" << tag_;
  if (!accessibilityLabel_.empty()) os << " label=\"" << accessibilityLabel_ << '"';
  if (hidden_) os << " hidden";
  if (alpha_ < 1) os << " alpha=" << alpha_;
  if (!userInteractionEnabled_) os << " no-touch";
  os << '\n';
  for (const auto& sub : subviews_) sub->dumpTree(os, depth + 1);
}

}  // namespace lv
