#include "platform/ui/Animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "platform/runtime/RunLoop.h"
#include "platform/ui/View.h"

namespace lv {

namespace {

struct BlockContext {
  double start = 0;
  double duration = 0;
  AnimationOptions options;
  uint64_t group = 0;
  bool disabled = false;
};

// Animation blocks open now (innermost last), and the views with animations.
// Both live until the process ends and are never destroyed: views may still be
// released while static objects are torn down at exit (a block left on the run
// loop can hold the last reference), and they unregister themselves here.
std::vector<BlockContext>& blocks() {
  static auto* stack = new std::vector<BlockContext>();
  return *stack;
}
std::set<View*>& animatingViews() {
  static auto* views = new std::set<View*>();
  return *views;
}
uint64_t gNextGroup = 1;

// Pops the block even when the changes throw.
struct BlockGuard {
  BlockGuard(const BlockContext& c) { blocks().push_back(c); }
  ~BlockGuard() { blocks().pop_back(); }
};

// A cubic Bézier timing curve through (0, 0) and (1, 1) with control points
// (x1, y1) and (x2, y2): solve x(s) = t for s, return y(s).
double bezierTiming(double x1, double y1, double x2, double y2, double t) {
  auto coord = [](double p1, double p2, double s) {
    const double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
  };
  double lo = 0, hi = 1, s = t;
  for (int i = 0; i < 60; ++i) {
    s = (lo + hi) * 0.5;
    if (coord(x1, x2, s) < t)
      lo = s;
    else
      hi = s;
  }
  return coord(y1, y2, s);
}

double lerp(double a, double b, double k) { return a + (b - a) * k; }

// A transform as translation, rotation, scale and shear, so that a turning view
// turns instead of shrinking through its middle.
struct Decomposed {
  double tx, ty, angle, sx, sy, shear;
};

Decomposed decompose(const AffineTransform& t) {
  Decomposed d{};
  d.tx = t.tx;
  d.ty = t.ty;
  d.sx = std::hypot(t.a, t.b);
  d.angle = d.sx == 0 ? 0 : std::atan2(t.b, t.a);
  const double cs = std::cos(d.angle), sn = std::sin(d.angle);
  d.shear = t.c * cs + t.d * sn;
  d.sy = -t.c * sn + t.d * cs;
  return d;
}

AffineTransform compose(const Decomposed& d) {
  const double cs = std::cos(d.angle), sn = std::sin(d.angle);
  return {d.sx * cs, d.sx * sn, d.shear * cs - d.sy * sn, d.shear * sn + d.sy * cs, d.tx, d.ty};
}

AffineTransform interpolate(const AffineTransform& a, const AffineTransform& b, double k) {
  if (a == b) return a;
  const Decomposed da = decompose(a), db = decompose(b);
  double turn = db.angle - da.angle;
  while (turn > std::numbers::pi) turn -= 2 * std::numbers::pi;
  while (turn < -std::numbers::pi) turn += 2 * std::numbers::pi;
  return compose({lerp(da.tx, db.tx, k), lerp(da.ty, db.ty, k), da.angle + turn * k, lerp(da.sx, db.sx, k),
                  lerp(da.sy, db.sy, k), lerp(da.shear, db.shear, k)});
}

bool sameValue(AnimatedProperty p, const AnimatedValues& a, const AnimatedValues& b) {
  switch (p) {
    case AnimatedProperty::Center:
      return a.center == b.center;
    case AnimatedProperty::Bounds:
      return a.bounds == b.bounds;
    case AnimatedProperty::Transform:
      return a.transform == b.transform;
    case AnimatedProperty::Alpha:
      return a.alpha == b.alpha;
    case AnimatedProperty::BackgroundColor:
      return a.backgroundColor == b.backgroundColor;
  }
  return true;
}

// Drops the animations that have reached their end.
void pruneFinished(View& view, double now, std::vector<PropertyAnimation>& list) {
  std::erase_if(list, [now](const PropertyAnimation& a) { return now >= a.start + a.duration; });
  if (list.empty()) animatingViews().erase(&view);
}

}  // namespace

double Animation::curveValue(AnimationCurve curve, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (curve) {
    case AnimationCurve::Linear:
      return t;
    case AnimationCurve::EaseIn:
      return bezierTiming(0.42, 0, 1, 1, t);
    case AnimationCurve::EaseOut:
      return bezierTiming(0, 0, 0.58, 1, t);
    case AnimationCurve::EaseInOut:
      return bezierTiming(0.42, 0, 0.58, 1, t);
  }
  return t;
}

AnimatedValues Animation::valueAt(const PropertyAnimation& a, double time, const AnimatedValues& model) {
  AnimatedValues v = model;
  const double linear = a.duration > 0 ? (time - a.start) / a.duration : 1.0;
  if (linear >= 1.0) return v;                   // finished: the model value shows
  const double k = curveValue(a.curve, linear);  // before the start (a delay) the from value shows
  switch (a.property) {
    case AnimatedProperty::Center:
      v.center = {lerp(a.from.center.x, a.to.center.x, k), lerp(a.from.center.y, a.to.center.y, k)};
      break;
    case AnimatedProperty::Bounds:
      v.bounds = Rect(lerp(a.from.bounds.x(), a.to.bounds.x(), k), lerp(a.from.bounds.y(), a.to.bounds.y(), k),
                      lerp(a.from.bounds.width(), a.to.bounds.width(), k),
                      lerp(a.from.bounds.height(), a.to.bounds.height(), k));
      break;
    case AnimatedProperty::Transform:
      v.transform = interpolate(a.from.transform, a.to.transform, k);
      break;
    case AnimatedProperty::Alpha:
      v.alpha = lerp(a.from.alpha, a.to.alpha, k);
      break;
    case AnimatedProperty::BackgroundColor: {
      const Color& f = a.from.backgroundColor;
      const Color& t = a.to.backgroundColor;
      v.backgroundColor = {lerp(f.red, t.red, k), lerp(f.green, t.green, k), lerp(f.blue, t.blue, k),
                           lerp(f.alpha, t.alpha, k)};
      break;
    }
  }
  return v;
}

void Animation::animate(double duration, double delay, AnimationOptions options, const Changes& changes,
                        Completion completion) {
  duration = std::max(0.0, duration);
  delay = std::max(0.0, delay);
  RunLoop& loop = RunLoop::main();
  BlockContext ctx;
  ctx.start = loop.now() + delay;
  ctx.duration = duration;
  ctx.options = options;
  ctx.group = gNextGroup++;
  {
    BlockGuard guard(ctx);
    if (changes) changes();
  }
  View::markChanged();
  // The completion runs through the loop, also for an animation of no time, so it
  // never runs inside the caller's block.
  loop.after(delay + duration, [completion = std::move(completion)] {
    View::markChanged();
    if (completion) completion(true);
  });
}

void Animation::performWithoutAnimation(const Changes& changes) {
  BlockContext ctx;
  ctx.disabled = true;
  BlockGuard guard(ctx);
  if (changes) changes();
}

bool Animation::hasRunningAnimations() {
  const double now = RunLoop::main().now();
  const std::vector<View*> views(animatingViews().begin(), animatingViews().end());
  for (View* v : views) pruneFinished(*v, now, v->animations_);
  return !animatingViews().empty();
}

void Animation::stopAll() {
  const std::vector<View*> views(animatingViews().begin(), animatingViews().end());
  for (View* v : views) v->animations_.clear();
  animatingViews().clear();
  if (!views.empty()) View::markChanged();
}

void Animation::propertyWillChange(View& view, AnimatedProperty property, const AnimatedValues& shown,
                                   const AnimatedValues& to) {
  auto& list = view.animations_;
  // A new value replaces whatever animation the property had: set outside a
  // block it shows at once; inside one it moves on from what is shown now.
  std::erase_if(list, [property](const PropertyAnimation& a) { return a.property == property; });
  if (!blocks().empty()) {
    const BlockContext& ctx = blocks().back();
    if (!ctx.disabled && ctx.duration > 0 && !sameValue(property, shown, to)) {
      list.push_back({property, shown, to, ctx.start, ctx.duration, ctx.options.curve, ctx.options.allowUserInteraction,
                      ctx.group});
    }
  }
  if (list.empty())
    animatingViews().erase(&view);
  else
    animatingViews().insert(&view);
}

void Animation::forgetView(View& view) { animatingViews().erase(&view); }

}  // namespace lv
