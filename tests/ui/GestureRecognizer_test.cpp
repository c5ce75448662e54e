/*
 * Tests that feed finger strokes into a window and check, through one shared log, the order in
 * which the view's own touch callbacks and the gesture recognisers' reports arrive. The view
 * writes "<name> <phase>" and each recogniser writes "<tag> <state>", so one sequence shows both
 * who kept the touches and when each gesture acted. The fixture's wait moves the virtual main loop
 * forward, which makes the double-tap interval, a single tap waiting for a double tap to fail, and
 * pan velocity deterministic. The cases cover taps, double taps, failure requirements, pans,
 * pinches, delegates that allow simultaneous recognition, a view refusing a recogniser, and an
 * action that removes its own view.
 */
#include <numbers>

#include "UiFixture.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace lv {
namespace {

using test::RecordingView;
using Log = std::vector<std::string>;
using State = GestureRecognizer::State;

// Turns a state into the word written to the log; "?" is returned only for a value outside the six
// listed cases.
const char* name(State s) {
  switch (s) {
    case State::Possible:
      return "possible";
    case State::Began:
      return "began";
    case State::Changed:
      return "changed";
    case State::Ended:
      return "ended";
    case State::Cancelled:
      return "cancelled";
    case State::Failed:
      return "failed";
  }
  return "?";
}

// A 200 × 200 recording view at (50, 50) and helpers for finger strokes.
class GestureTest : public test::UiTest {
 protected:
  // The view's origin is (50, 50), so window point (100, 100) is (50, 50) in the view, which the
  // location checks below rely on.
  void SetUp() override {
    UiTest::SetUp();
    view = std::make_shared<RecordingView>(Rect(50, 50, 200, 200), "view", &log);
    window->addSubview(view);
  }
  // Adds a recogniser whose reports are written to the log as "<tag> <state>".
  template <class R>
  std::shared_ptr<R> attach(View& v, const std::string& tag) {
    // The lambda reads the state when the report happens, so each log entry shows the state at
    // that moment. The tag is captured by value, so the caller's string may go away.
    auto r = std::make_shared<R>([this, tag](GestureRecognizer& g) { log.push_back(tag + " " + name(g.state())); });
    v.addGestureRecognizer(r);
    return r;
  }
  // Down and up at the same point with no move, which is the cleanest possible tap.
  void tap(Point p, int id = 1) {
    window->touchDown(id, p);
    window->touchUp(id);
  }

  // Shared by the recording views, through a pointer, and by the recognisers' actions, so both
  // kinds of entry land in one ordered list.
  Log log;
  std::shared_ptr<RecordingView> view;
};

// A recogniser that takes the touches over cancels them in the view before it
// reports, so the view has stopped its own handling when the gesture acts.
TEST_F(GestureTest, ATapIsRecognisedWhenTheFingerLiftsAndTakesTheTouchFromTheView) {
  auto r = attach<TapGestureRecognizer>(*view, "tap");
  window->touchDown(1, {100, 100});
  EXPECT_EQ(r->state(), State::Possible);
  window->touchUp(1);
  // The view is told "cancelled" before "tap ended", because cancelling touches in the view is the
  // default.
  EXPECT_EQ(log, (Log{"view began", "view cancelled", "tap ended"}));
  // (100, 100) in the window minus the view's origin (50, 50) gives (50, 50).
  EXPECT_EQ(r->locationInView(view.get()), Point(50, 50));
  EXPECT_EQ(r->state(), State::Possible) << "ready for the next tap";

  log.clear();
  // With cancelling off the view keeps the touch, so the tap's report comes before the view's own
  // "ended".
  r->setCancelsTouchesInView(false);
  tap({100, 100});
  EXPECT_EQ(log, (Log{"view began", "tap ended", "view ended"}));
}

TEST_F(GestureTest, ATapFailsWhenTheFingerMovesOrTooManyFingersComeDown) {
  attach<TapGestureRecognizer>(*view, "tap");
  window->touchDown(1, {100, 100});
  // An 11-point move is enough to fail the tap; the view sees every phase and the tap reports
  // nothing.
  window->touchMove(1, {111, 100});
  window->touchUp(1);
  EXPECT_EQ(log, (Log{"view began", "view moved", "view ended"}));

  log.clear();
  // Multiple touch must be on, or the second finger would never reach the view and the tap would
  // see only one finger.
  view->setMultipleTouchEnabled(true);
  window->touchDown(1, {100, 100});
  window->touchDown(2, {120, 100});
  window->touchUp(1);
  window->touchUp(2);
  EXPECT_EQ(log, (Log{"view began", "view began", "view ended", "view ended"}));

  log.clear();
  tap({100, 100});  // a clean tap works again afterwards
  EXPECT_EQ(log, (Log{"view began", "view cancelled", "tap ended"}));
}

TEST_F(GestureTest, ADoubleTapIsRecognisedOnTheSecondLiftWithinTheInterval) {
  auto r = attach<TapGestureRecognizer>(*view, "double");
  r->setNumberOfTapsRequired(2);
  tap({100, 100});
  wait(0.3);
  tap({105, 102});
  // The first tap's touches are not cancelled because the gesture is still undecided then; only
  // the second tap's touch is taken from the view.
  EXPECT_EQ(log, (Log{"view began", "view ended", "view began", "view cancelled", "double ended"}));

  log.clear();
  tap({100, 100});
  // A gap of 0.3 s counted as a double tap above while 0.4 s does not, so the interval lies
  // between the two.
  wait(0.4);  // too late: the first tap's wait has run out
  tap({100, 100});
  wait(0.4);
  EXPECT_EQ(log, (Log{"view began", "view ended", "view began", "view ended"}));
  EXPECT_EQ(r->state(), State::Possible);

  log.clear();
  tap({100, 100});
  wait(0.1);
  // 90 points from the first tap.
  tap({190, 100});  // too far from the first
  wait(0.1);
  tap({190, 100});
  EXPECT_EQ(log, (Log{"view began", "view ended", "view began", "view ended", "view began", "view ended"}))
      << "the failed sequence ends when its fingers lift; the next tap starts a new one";
}

TEST_F(GestureTest, AnEarlierTapThatWaitsForADoubleTapToFail) {
  auto single = attach<TapGestureRecognizer>(*view, "single");
  auto twice = attach<TapGestureRecognizer>(*view, "double");
  twice->setNumberOfTapsRequired(2);
  // The single tap holds back its report until the double tap has failed.
  single->requireGestureRecognizerToFail(twice);

  tap({100, 100});
  // Right after the lift the double tap may still come, so the single tap has not reported yet.
  EXPECT_EQ(log, (Log{"view began", "view ended"}));
  wait(0.4);
  // After 0.4 s the double tap's interval has run out and it has failed, so the single tap
  // reports. By then the finger is up, so the view already had "ended" and nothing is cancelled.
  EXPECT_EQ(log, (Log{"view began", "view ended", "single ended"}));

  log.clear();
  tap({100, 100});
  wait(0.1);
  tap({100, 100});
  wait(0.5);
  // When the double tap succeeds the single tap never reports.
  EXPECT_EQ(log, (Log{"view began", "view ended", "view began", "view cancelled", "double ended"}));
}

TEST_F(GestureTest, APanBeginsAfterTenPointsAndReportsTheTotalMovement) {
  auto pan = attach<PanGestureRecognizer>(*view, "pan");
  window->touchDown(1, {100, 100});
  // The distance is √(36 + 36) ≈ 8.49, which is under the 10-point start distance, so the view
  // gets this move as "view moved".
  window->touchMove(1, {106, 106});  // 8.5 points: not yet
  EXPECT_EQ(pan->state(), State::Possible);
  wait(0.1);
  // The distance is exactly 10, so the pan begins, the view's touch is cancelled, and the
  // translation is (10, 0).
  window->touchMove(1, {110, 100});
  EXPECT_EQ(pan->state(), State::Began);
  EXPECT_EQ(pan->translationInView(view.get()), Point(10, 0));
  wait(0.1);
  window->touchMove(1, {130, 120});
  // (130, 120) − (100, 100). Passing nullptr gives window coordinates, which match the view's here
  // because the view is only offset, not transformed.
  EXPECT_EQ(pan->translationInView(nullptr), Point(30, 20));
  // (130 − 50, 120 − 50).
  EXPECT_EQ(pan->locationInView(view.get()), Point(80, 70));
  // 20 points in x over the 0.1 s since the last move gives 200 points per second.
  EXPECT_NEAR(pan->velocityInView(nullptr).x, 200, 1e-6);
  // Resets the baseline, so the next 5-point move reads as (5, 0).
  pan->setTranslation({0, 0}, view.get());
  window->touchMove(1, {135, 120});
  EXPECT_EQ(pan->translationInView(view.get()), Point(5, 0));
  window->touchUp(1);
  EXPECT_EQ(
      log, (Log{"view began", "view moved", "view cancelled", "pan began", "pan changed", "pan changed", "pan ended"}));
  EXPECT_EQ(pan->locationInView(nullptr), Point(135, 120)) << "the last place stays readable";
}

TEST_F(GestureTest, APanReportsItsTranslationInTheCoordinatesOfATurnedView) {
  auto turned = View::create(Rect(100, 100, 100, 100));
  turned->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
  view->addSubview(turned);
  auto pan = attach<PanGestureRecognizer>(*view, "pan");
  window->touchDown(1, {150, 150});
  window->touchMove(1, {150, 170});  // 20 points down the screen
  // Only the rotation applies to a translation, not the view's position, so 20 points down the
  // screen becomes +20 along the turned view's x axis.
  const Point t = pan->translationInView(turned.get());
  EXPECT_NEAR(t.x, 20, 1e-9);  // the turned view's x axis points down the screen
  EXPECT_NEAR(t.y, 0, 1e-9);
  window->touchUp(1);
}

TEST_F(GestureTest, APinchScalesByTheFingersDistance) {
  view->setMultipleTouchEnabled(true);
  auto pinch = attach<PinchGestureRecognizer>(*view, "pinch");
  // Both fingers begin in one event, so the view logs a single "began" for the pair. They start
  // 100 points apart.
  window->sendTouches({{1, TouchPhase::Began, {100, 150}}, {2, TouchPhase::Began, {200, 150}}});
  // 150 points apart now, so the scale is 150 / 100 = 1.5.
  window->sendTouches({{1, TouchPhase::Moved, {75, 150}}, {2, TouchPhase::Moved, {225, 150}}});
  EXPECT_EQ(pinch->state(), State::Began);
  EXPECT_DOUBLE_EQ(pinch->scale(), 1.5);
  // The fingers are at 75 and 275, 200 points apart, so the scale is 2.0 and the midpoint is (175,
  // 150).
  window->touchMove(2, {275, 150});
  EXPECT_DOUBLE_EQ(pinch->scale(), 2.0);
  EXPECT_EQ(pinch->locationInView(nullptr), Point(175, 150));
  window->touchUp(1);
  // The pinch ends when either finger lifts, but it returns to Possible only after every finger is
  // up.
  EXPECT_EQ(pinch->state(), State::Ended) << "until the last finger lifts";
  window->touchUp(2);
  EXPECT_EQ(pinch->state(), State::Possible);
  EXPECT_EQ(log, (Log{"view began", "view cancelled", "pinch began", "pinch changed", "pinch ended"}));

  // One finger alone never pinches.
  log.clear();
  window->touchDown(1, {100, 100});
  window->touchMove(1, {200, 200});
  window->touchUp(1);
  EXPECT_EQ(log, (Log{"view began", "view moved", "view ended"}));
}

TEST_F(GestureTest, TheDeeperViewsRecogniserWinsUnlessBothMayRunTogether) {
  // The child sits at (60, 60)–(110, 110) in the window, so (70, 70) falls inside it.
  auto child = std::make_shared<RecordingView>(Rect(10, 10, 50, 50), "child", &log);
  view->addSubview(child);
  attach<TapGestureRecognizer>(*view, "outer");
  auto inner = attach<TapGestureRecognizer>(*child, "inner");
  tap({70, 70});
  // The recogniser on the deeper view wins, and the outer one never reports.
  EXPECT_EQ(log, (Log{"child began", "child cancelled", "inner ended"}));

  struct Together : GestureRecognizerDelegate {
    std::optional<bool> gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        GestureRecognizer&, GestureRecognizer&) override {
      return true;
    }
  } together;
  // Setting the delegate on only one of the two is enough to let both recognise.
  inner->setDelegate(&together);
  log.clear();
  tap({70, 70});
  EXPECT_EQ(log, (Log{"child began", "child cancelled", "inner ended", "outer ended"}));
  // Cleared because `together` is local to this test and must not outlive the setting.
  inner->setDelegate(nullptr);

  // Outside the child only the outer one sees the touch.
  log.clear();
  // (200, 200) is inside the view but outside the child.
  tap({200, 200});
  EXPECT_EQ(log, (Log{"view began", "view cancelled", "outer ended"}));
}

// The text sticker's arrangement: a tap on the whole sticker, a drag handle in its
// corner that passes its touches on to the sticker, and the sticker handling
// touches itself to move.
TEST_F(GestureTest, AHandleDragInsideATappableViewGoesToTheHandlesPan) {
  auto sticker = std::make_shared<RecordingView>(Rect(0, 300, 150, 100), "sticker", &log);
  // The handle's frame in the sticker maps to (118, 368)–(150, 400) in the window. It does not
  // handle touches, so each phase also reaches the sticker.
  auto handle = std::make_shared<RecordingView>(Rect(118, 68, 32, 32), "handle", &log, /*handles=*/false);
  sticker->addSubview(handle);
  window->addSubview(sticker);
  attach<TapGestureRecognizer>(*sticker, "tap");
  auto pan = attach<PanGestureRecognizer>(*handle, "pan");

  // (134, 384) lies inside the handle.
  window->touchDown(1, {134, 384});
  // This move is about 22.6 points, past the pan's start distance, so the pan begins and both
  // views are cancelled.
  window->touchMove(1, {150, 400});
  window->touchMove(1, {160, 410});
  window->touchUp(1);
  EXPECT_EQ(log, (Log{"handle began", "sticker began", "handle cancelled", "sticker cancelled", "pan began",
                      "pan changed", "pan ended"}));
  // (160 − 134, 410 − 384).
  EXPECT_EQ(pan->translationInView(sticker.get()), Point(26, 26));

  log.clear();
  tap({50, 350});
  EXPECT_EQ(log, (Log{"sticker began", "sticker cancelled", "tap ended"}));

  log.clear();  // a drag on the body moves the sticker: the tap fails, the touches stay
  window->touchDown(1, {50, 350});
  // A 30-point move fails the sticker's tap, and with no pan on the sticker the view keeps its
  // touches.
  window->touchMove(1, {80, 350});
  window->touchUp(1);
  EXPECT_EQ(log, (Log{"sticker began", "sticker moved", "sticker ended"}));
}

TEST_F(GestureTest, ARecogniserThatMayNotBeginFailsAndLeavesTheTouchesToTheView) {
  struct Refusing : RecordingView {
    using RecordingView::RecordingView;
    // Refusing makes the pan fail instead of beginning, so every move stays with the view.
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return false; }
  };
  auto refusing = std::make_shared<Refusing>(Rect(0, 300, 100, 100), "refusing", &log);
  window->addSubview(refusing);
  auto pan = attach<PanGestureRecognizer>(*refusing, "pan");
  window->touchDown(1, {50, 350});
  window->touchMove(1, {80, 350});
  window->touchMove(1, {90, 350});
  window->touchUp(1);
  EXPECT_EQ(log, (Log{"refusing began", "refusing moved", "refusing moved", "refusing ended"}));
  // Once the finger lifts the failed pan is ready again.
  EXPECT_EQ(pan->state(), State::Possible);
}

TEST_F(GestureTest, AnActionMayRemoveTheViewItsRecogniserIsOn) {
  auto victim = std::make_shared<RecordingView>(Rect(0, 300, 100, 100), "victim", &log);
  window->addSubview(victim);
  std::weak_ptr<View> weak = victim;
  // The action holds only a weak reference, so it does not keep the view alive.
  auto r = std::make_shared<TapGestureRecognizer>([&weak](GestureRecognizer&) {
    if (auto v = weak.lock()) v->removeFromSuperview();
  });
  victim->addGestureRecognizer(r);
  // From here on only the window's subview list owns the view, so the action's removeFromSuperview
  // drops its last strong reference during delivery.
  victim.reset();
  tap({50, 350});
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace lv
