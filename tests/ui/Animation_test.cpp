/*
 * These tests cover View animation. Inside an animate block the model value changes at once, while
 * presentation() moves toward it as the test clock advances through wait(), and rendering follows
 * the presentation. Completion blocks run later from the run loop, never inside the caller, so
 * nested completions can chain steps. The tests also cover the easing curves, start delays,
 * retargeting from the value currently shown, rotations that turn rather than shrink, subviews
 * carried along by a frame animation, hit testing while views animate, and animations of zero
 * duration.
 */
#include <cmath>
#include <numbers>

#include "UiFixture.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

using test::UiTest;

// A linear curve makes a shown value a plain fraction of the way, e.g. a quarter of the distance
// after a quarter of the duration.
constexpr AnimationOptions kLinear{AnimationCurve::Linear};

TEST_F(UiTest, TheModelValueChangesAtOnceAndWhatIsShownFollowsTheClock) {
  auto v = View::create(Rect(0, 0, 10, 10));
  window->addSubview(v);
  std::vector<bool> done;
  View::animate(
      1.0, 0, kLinear,
      [&] {
        v->setCenter({105, 5});
      },
      [&](bool finished) { done.push_back(finished); });
  EXPECT_EQ(v->center(), Point(105, 5)) << "code reads the end value during the animation";
  EXPECT_EQ(v->presentation().center, Point(5, 5));
  EXPECT_TRUE(Animation::hasRunningAnimations());

  wait(0.25);
  // 0.25 s into a 1 s linear move from x 5 to 105 gives 5 + 0.25 × 100 = 30.
  EXPECT_DOUBLE_EQ(v->presentation().center.x, 30);
  // What is rendered is what is shown.
  v->setBackgroundColor(Color(1, 0, 0));
  // A snapshot at scale 1 draws the red view at its shown x of 30, so the pixel at its model
  // position, x 105, stays transparent.
  Image img = window->snapshot(1);
  EXPECT_TRUE(test::pixelNear(test::pixelAt(img, 30, 5), {255, 0, 0, 255}, 2));
  EXPECT_TRUE(test::pixelNear(test::pixelAt(img, 105, 5), {0, 0, 0, 0}, 2));
  EXPECT_TRUE(done.empty());

  // At 1.0 s in total the move ends, and the completion runs exactly once, with finished true.
  wait(0.75);
  EXPECT_EQ(done, std::vector<bool>{true});
  EXPECT_EQ(v->presentation().center, Point(105, 5));
  EXPECT_FALSE(Animation::hasRunningAnimations());
}

TEST_F(UiTest, TheCurvesEaseAsNamed) {
  // EaseInOut is symmetric, so halfway gives 0.5; below halfway it lags behind linear.
  EXPECT_NEAR(Animation::curveValue(AnimationCurve::EaseInOut, 0.5), 0.5, 1e-9);
  EXPECT_LT(Animation::curveValue(AnimationCurve::EaseInOut, 0.2), 0.2);
  EXPECT_LT(Animation::curveValue(AnimationCurve::EaseIn, 0.5), 0.5);
  EXPECT_GT(Animation::curveValue(AnimationCurve::EaseOut, 0.5), 0.5);
  EXPECT_EQ(Animation::curveValue(AnimationCurve::Linear, 0.3), 0.3);
  for (auto c : {AnimationCurve::EaseIn, AnimationCurve::EaseOut, AnimationCurve::EaseInOut}) {
    EXPECT_NEAR(Animation::curveValue(c, 0), 0, 1e-9);
    EXPECT_NEAR(Animation::curveValue(c, 1), 1, 1e-9);
  }
}

TEST_F(UiTest, AnimationsChainThroughTheirCompletions) {
  // The marker's delete animation: three steps of 0.2 s, each started when the
  // previous one finished, then the caller is told.
  auto marker = View::create(Rect(0, 0, 35, 35));
  window->addSubview(marker);
  bool deleted = false;
  const AnimationOptions easeIn{AnimationCurve::EaseIn};
  View::animate(
      0.2, 0, easeIn, [&] { marker->setTransform(AffineTransform::makeScale(0.11, 0.11)); },
      [&](bool) {
        View::animate(
            0.2, 0, easeIn, [&] { marker->setTransform(AffineTransform::makeScale(1.8, 1.8)); },
            [&](bool) {
              View::animate(
                  0.2, 0, easeIn, [&] { marker->setTransform(AffineTransform()); }, [&](bool) { deleted = true; });
            });
      });
  // At 0.3 s the first 0.2 s step is done and the second is 0.1 s in, so the shown scale lies
  // between 0.11 and 1.8 while the model already holds 1.8.
  wait(0.3);
  const double shownScale = marker->presentation().transform.a;
  EXPECT_GT(shownScale, 0.11);
  EXPECT_LT(shownScale, 1.8);
  EXPECT_EQ(marker->transform(), AffineTransform::makeScale(1.8, 1.8));
  // At 0.5 s the third step is only 0.1 s in; it ends at 0.6 s, so by 0.65 s the completion has
  // set deleted.
  wait(0.2);
  EXPECT_FALSE(deleted);
  wait(0.15);
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(marker->presentation().transform.isIdentity());
}

TEST_F(UiTest, ADelayShowsTheOldValueUntilTheAnimationStarts) {
  auto v = View::create(Rect(0, 0, 10, 10));
  bool done = false;
  // The 0.5 s delay keeps alpha shown at 1 until 0.5 s. At 0.75 s the fade is 0.25 of 0.5 s in,
  // giving alpha 0.5, and it finishes at 1.0 s.
  View::animate(
      0.5, 0.5, kLinear, [&] { v->setAlpha(0); }, [&](bool) { done = true; });
  EXPECT_EQ(v->alpha(), 0);
  wait(0.4);
  EXPECT_EQ(v->presentation().alpha, 1);
  wait(0.35);
  EXPECT_NEAR(v->presentation().alpha, 0.5, 1e-9);
  EXPECT_FALSE(done);
  wait(0.25);
  EXPECT_TRUE(done);
}

TEST_F(UiTest, ANewValueTakesOverFromWhatIsShown) {
  auto v = View::create(Rect(0, 0, 10, 10));
  View::animate(1.0, 0, kLinear, [&] { v->setCenter({105, 5}); });
  wait(0.5);
  // A second animation starts from the middle, not from either end.
  View::animate(1.0, 0, kLinear, [&] { v->setCenter({55, 105}); });
  // Halfway through the first move, x shows 55. The new move starts from (55, 5), and after
  // another 0.5 s of 1 s y reaches 5 + 0.5 × 100 = 55.
  EXPECT_EQ(v->presentation().center, Point(55, 5));
  wait(0.5);
  EXPECT_EQ(v->presentation().center, Point(55, 55));
  // Set outside a block, a value shows at once.
  v->setCenter({0, 0});
  EXPECT_EQ(v->presentation().center, Point(0, 0));
  EXPECT_FALSE(v->hasRunningAnimations());
  // Inside performWithoutAnimation too.
  View::animate(1.0, [&] { View::performWithoutAnimation([&] { v->setAlpha(0.5); }); });
  EXPECT_EQ(v->presentation().alpha, 0.5);
}

TEST_F(UiTest, ATurnAnimatesAsATurn) {
  auto v = View::create(Rect(0, 0, 10, 10));
  View::animate(1.0, 0, kLinear, [&] { v->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2)); });
  wait(0.5);
  const AffineTransform t = v->presentation().transform;
  // The rotation is interpolated by angle, so halfway shows π/4 with unit scale. Blending the
  // matrix entries would give a = b = 0.5 and a length near 0.707.
  EXPECT_NEAR(std::atan2(t.b, t.a), std::numbers::pi / 4, 1e-9);
  EXPECT_NEAR(std::hypot(t.a, t.b), 1.0, 1e-9) << "no shrinking through the middle";
}

TEST_F(UiTest, AFrameAnimationCarriesTheAutoresizedSubviews) {
  auto panel = View::create(Rect(0, 0, 100, 100));
  auto strip = View::create(Rect(0, 80, 100, 20));
  strip->setAutoresizingMask(Autoresizing::FlexibleTopMargin | Autoresizing::FlexibleWidth);
  panel->addSubview(strip);
  View::animate(1.0, 0, kLinear, [&] { panel->setFrame(Rect(0, 0, 200, 300)); });
  // The strip's model frame changes at once: a flexible top margin keeps it on the bottom edge
  // (300 − 20 = 280), and a flexible width stretches it to 200.
  EXPECT_EQ(strip->frame(), Rect(0, 280, 200, 20));
  wait(0.5);
  // Halfway, the panel shows 150 × 200, and the strip, 20 points tall on its bottom edge, is
  // centred at (75, 190).
  EXPECT_EQ(panel->presentation().bounds.size, Size(150, 200));
  EXPECT_EQ(strip->presentation().center, Point(75, 190));
}

TEST_F(UiTest, AnimatingViewsTakeNoTouchesUnlessAllowed) {
  auto v = View::create(Rect(0, 0, 100, 100));
  window->addSubview(v);
  View::animate(0.6, [&] { v->setTransform(AffineTransform::makeScale(1.8, 1.8)); });
  // While the scale animates, the hit test skips v and returns the window; once the animation
  // finishes at 0.6 s, v takes the hit.
  EXPECT_EQ(window->hitTest({50, 50}, nullptr), window.get());
  wait(0.6);
  EXPECT_EQ(window->hitTest({50, 50}, nullptr), v.get());

  AnimationOptions allow;
  allow.allowUserInteraction = true;
  // allowUserInteraction lets v take touches while its alpha animates.
  View::animate(0.6, 0, allow, [&] { v->setAlpha(0.5); });
  EXPECT_EQ(window->hitTest({50, 50}, nullptr), v.get());
}

TEST_F(UiTest, AnAnimationOfNoTimeStillCompletesThroughTheLoop) {
  bool done = false;
  auto v = View::create();
  View::animate(
      0, [&] { v->setAlpha(0.2); }, [&](bool) { done = true; });
  EXPECT_FALSE(done) << "never inside the caller";
  EXPECT_EQ(v->presentation().alpha, 0.2);
  RunLoop::main().runDue();
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace lv
