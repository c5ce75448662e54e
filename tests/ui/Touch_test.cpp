/*
 * Tests of plain touch delivery with no recognisers: which view receives each phase of a touch,
 * how unhandled phases pass up to the superview, and how several fingers, tap counts, touch kind,
 * timestamps and the first responder behave. Each view records its callbacks in a shared log, and
 * the fixture's virtual clock makes the timing checks exact.
 */
#include "UiFixture.h"

namespace lv {
namespace {

using test::RecordingView;
using Log = std::vector<std::string>;

class TouchTest : public test::UiTest {
 protected:
  // Shared by every recording view in a test, so one ordered list shows which view got which
  // phase.
  Log log;
};

TEST_F(TouchTest, TheViewATouchBeganOnReceivesTheRestOfIt) {
  auto a = std::make_shared<RecordingView>(Rect(0, 0, 100, 100), "a", &log);
  auto b = std::make_shared<RecordingView>(Rect(100, 0, 100, 100), "b", &log);
  window->addSubview(a);
  window->addSubview(b);
  window->touchDown(1, {50, 50});
  EXPECT_EQ(a->lastLocation, Point(50, 50));
  // The touch stays with `a`, the view it began on, even over `b`. `a` sits at the window origin,
  // so its coordinates equal the window's.
  window->touchMove(1, {150, 60});  // over b now
  EXPECT_EQ(a->lastLocation, Point(150, 60));
  window->touchUp(1);
  EXPECT_EQ(log, (Log{"a began", "a moved", "a ended"}));
  // No touch is left open after the lift.
  EXPECT_EQ(window->activeTouchCount(), 0);
}

TEST_F(TouchTest, UnhandledTouchesGoUpTheResponderChain) {
  auto parent = std::make_shared<RecordingView>(Rect(50, 50, 200, 200), "parent", &log);
  // The child is at (60, 60) in the window and does not handle touches, so the default View
  // callback passes each phase on to the parent.
  auto child = std::make_shared<RecordingView>(Rect(10, 10, 50, 50), "child", &log, /*handles=*/false);
  parent->addSubview(child);
  window->addSubview(parent);
  window->touchDown(1, {70, 70});
  window->touchUp(1);
  EXPECT_EQ(log, (Log{"child began", "parent began", "child ended", "parent ended"}));
  // The parent reads the touch in its own coordinates.
  EXPECT_EQ(parent->lastLocation, Point(20, 20));
}

TEST_F(TouchTest, SimultaneousTouchesReachTheirOwnViews) {
  auto a = std::make_shared<RecordingView>(Rect(0, 0, 100, 100), "a", &log);
  auto b = std::make_shared<RecordingView>(Rect(100, 0, 100, 100), "b", &log);
  window->addSubview(a);
  window->addSubview(b);

  std::size_t touchesInEvent = 0;
  struct Spy : RecordingView {
    std::size_t* seen;
    Spy(const Rect& f, Log* l, std::size_t* s) : RecordingView(f, "spy", l), seen(s) {}
    // Counts every touch in the event, not only the ones sent to this view.
    void touchesBegan(const TouchSet& t, const TouchEvent& e) override {
      *seen = e.allTouches().count();
      RecordingView::touchesBegan(t, e);
    }
  };
  auto spy = std::make_shared<Spy>(Rect(200, 0, 100, 100), &log, &touchesInEvent);
  window->addSubview(spy);

  // One event starts two fingers, and each one reaches the view under it.
  window->sendTouches({{1, TouchPhase::Began, {50, 50}}, {2, TouchPhase::Began, {150, 50}}});
  window->touchDown(3, {250, 50});
  EXPECT_EQ(touchesInEvent, 3u) << "an event carries every touch on the screen";
  window->touchMove(2, {160, 50});
  window->touchUp(1);
  // Cancelling one finger reaches only that finger's view, as "cancelled".
  window->touchCancel(2);
  window->touchUp(3);
  EXPECT_EQ(log, (Log{"a began", "b began", "spy began", "b moved", "a ended", "b cancelled", "spy ended"}));
}

TEST_F(TouchTest, AViewWithoutMultipleTouchGetsOnlyTheFirstFinger) {
  auto v = std::make_shared<RecordingView>(Rect(0, 0, 200, 200), "v", &log);
  window->addSubview(v);
  window->touchDown(1, {10, 10});
  window->touchDown(2, {100, 100});
  // Finger 2 never reaches the view, not even its lift, so only finger 1 is logged.
  window->touchUp(2);
  window->touchUp(1);
  EXPECT_EQ(log, (Log{"v began", "v ended"}));

  log.clear();
  v->setMultipleTouchEnabled(true);
  window->touchDown(1, {10, 10});
  window->touchDown(2, {100, 100});
  // One "cancelled" call covers both open touches.
  window->cancelAllTouches();
  EXPECT_EQ(log, (Log{"v began", "v began", "v cancelled"}));
}

TEST_F(TouchTest, QuickTapsNearEachOtherCountUp) {
  struct TapCounter : View {
    std::vector<int> counts;
    using View::View;
    // Records the tap count of the touch at its start.
    void touchesBegan(const TouchSet& t, const TouchEvent&) override { counts.push_back(t.anyObject().tapCount()); }
  };
  auto v = std::make_shared<TapCounter>(Rect(0, 0, 375, 667));
  window->addSubview(v);
  auto tap = [&](Point p) {
    window->touchDown(1, p);
    window->touchUp(1);
  };
  tap({100, 100});
  wait(0.2);
  // 0.2 s and about 11 points from the last tap, so the count rises to 2.
  tap({110, 105});  // soon and near
  wait(0.2);
  // Soon but far away, so the count starts again at 1.
  tap({300, 500});  // soon but far
  wait(0.5);
  // Same place but 0.5 s later, so the count is 1 again.
  tap({300, 500});  // near but late
  EXPECT_EQ(v->counts, (std::vector<int>{1, 2, 1, 1}));
}

TEST_F(TouchTest, TouchesCarryKindAndTimestamps) {
  struct KindSpy : View {
    TouchKind kind = TouchKind::Finger;
    double began = -1, moved = -1;
    Point previous;
    using View::View;
    void touchesBegan(const TouchSet& t, const TouchEvent&) override {
      kind = t.anyObject().kind();
      began = t.anyObject().timestamp();
    }
    void touchesMoved(const TouchSet& t, const TouchEvent&) override {
      moved = t.anyObject().timestamp();
      previous = t.anyObject().previousLocationInView(this);
    }
  };
  auto v = std::make_shared<KindSpy>(Rect(10, 10, 100, 100));
  window->addSubview(v);
  // Timestamps come from the virtual clock, so the touch begins at exactly 1.0 and moves at 1.25.
  wait(1.0);
  window->touchDown(1, {20, 20}, TouchKind::Stylus);
  wait(0.25);
  window->touchMove(1, {30, 30});
  EXPECT_EQ(v->kind, TouchKind::Stylus);
  EXPECT_DOUBLE_EQ(v->began, 1.0);
  EXPECT_DOUBLE_EQ(v->moved, 1.25);
  // The earlier window point (20, 20) minus the view's origin (10, 10).
  EXPECT_EQ(v->previous, Point(10, 10));
}

TEST_F(TouchTest, TheFirstResponderIsKeptByTheWindow) {
  struct Field : View {
    bool canBecomeFirstResponder() const override { return true; }
  };
  auto a = std::make_shared<Field>();
  auto b = std::make_shared<Field>();
  auto plain = View::create();
  // It fails outside a window, so the window is what keeps the first responder.
  EXPECT_FALSE(a->becomeFirstResponder()) << "only views in a window";
  window->addSubview(a);
  window->addSubview(b);
  window->addSubview(plain);
  EXPECT_TRUE(a->becomeFirstResponder());
  EXPECT_TRUE(a->isFirstResponder());
  EXPECT_FALSE(plain->becomeFirstResponder());
  EXPECT_TRUE(b->becomeFirstResponder());
  // b taking over leaves a without the role.
  EXPECT_FALSE(a->isFirstResponder());
  b->removeFromSuperview();
  // Removing the first responder from the window clears the window's record of it.
  EXPECT_EQ(window->firstResponder(), nullptr);
}

}  // namespace
}  // namespace lv
