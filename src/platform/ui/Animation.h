#pragma once
// The animation engine behind View::animate. Inside a changes block, setting a
// view's frame, bounds, centre, transform, alpha or background colour changes the
// model value at once (code that reads it sees the end value) and records an
// animation of what is shown, from the value shown at that moment to the new one.
// Rendering asks for the presentation values, which follow the curve on the main
// run loop's clock; the completion runs through the run loop when the time is up.

#include <cstdint>
#include <functional>

#include "platform/core/Color.h"
#include "platform/geometry/AffineTransform.h"

namespace lv {

class View;

enum class AnimationCurve { EaseInOut = 0, EaseIn = 1, EaseOut = 2, Linear = 3 };

struct AnimationOptions {
  AnimationCurve curve = AnimationCurve::EaseInOut;
  // Animating views normally take no touches until their animation ends.
  bool allowUserInteraction = false;
};

// The animatable values of a view.
enum class AnimatedProperty { Center, Bounds, Transform, Alpha, BackgroundColor };

struct AnimatedValues {
  Point center;
  Rect bounds;
  AffineTransform transform;
  double alpha = 1.0;
  Color backgroundColor;
};

// One running animation of one property of one view.
struct PropertyAnimation {
  AnimatedProperty property;
  AnimatedValues from;
  AnimatedValues to;
  double start = 0;  // run loop time when the values begin to move
  double duration = 0;
  AnimationCurve curve = AnimationCurve::EaseInOut;
  bool allowUserInteraction = false;
  uint64_t group = 0;
};

class Animation {
 public:
  using Changes = std::function<void()>;
  using Completion = std::function<void(bool finished)>;

  // See View::animate.
  static void animate(double duration, double delay, AnimationOptions options, const Changes& changes,
                      Completion completion = {});
  // Runs `changes` with no animation, even inside an animation block.
  static void performWithoutAnimation(const Changes& changes);

  // True while any animation has not yet reached its end (hosts keep redrawing).
  static bool hasRunningAnimations();
  // Every view shows its end values at once (hosts, before taking the app
  // down). The completions wait on the main loop, to be run or dropped there.
  static void stopAll();
  // Eased progress 0…1 for linear progress t in 0…1.
  static double curveValue(AnimationCurve curve, double t);
  // The value `p` of `a` at `time` (the end value once the time is past).
  static AnimatedValues valueAt(const PropertyAnimation& a, double time, const AnimatedValues& model);

  // Called by View's setters: when an animation block is open, records the move of
  // `property` from `shown` (what is on screen now) to the model value `to`.
  static void propertyWillChange(View& view, AnimatedProperty property, const AnimatedValues& shown,
                                 const AnimatedValues& to);
  // Called by ~View.
  static void forgetView(View& view);
};

}  // namespace lv
