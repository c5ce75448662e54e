// The draggable marker on its own: what the finger does to its centre (offset,
// bounds, locks), the glide back to its origin, and what its delegate hears.

#include "tools/image/DraggableIV.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "support/PixelAssert.h"
#include "ui/UiFixture.h"

namespace lv::test {
namespace {

// Writes down every report with the marker's centre at that moment.
class RecordingDelegate : public DraggableDelegate {
 public:
  void draggableTouchBeganFromSender(const TouchSet&, DraggableIV& s) override { note("began", s); }
  void draggableTouchMovedFromSender(const TouchSet&, DraggableIV& s) override { note("moved", s); }
  void draggableTouchEndedFromSender(const TouchSet&, DraggableIV& s) override { note("ended", s); }
  void draggableDeleteAction(DraggableIV& s) override { note("delete", s); }
  std::vector<std::string> log;
  std::vector<Point> centres;

 private:
  void note(const char* what, DraggableIV& s) {
    log.push_back(what);
    centres.push_back(s.center());
  }
};

class DraggableIVTest : public UiTest {
 protected:
  std::shared_ptr<DraggableIV> add(Point centre, DraggableDelegate* del, bool doubleTap = false) {
    auto m = DraggableIV::create(solidImage(40, 40, Color(1, 0, 0, 1)), centre, del, doubleTap);
    window->addSubview(m);
    return m;
  }
  void drag(Point from, Point to) {
    window->touchDown(1, from);
    wait(0.02);
    window->touchMove(1, (from + to) * 0.5);
    wait(0.02);
    window->touchMove(1, to);
    wait(0.02);
    window->touchUp(1);
  }
};

TEST_F(DraggableIVTest, TheMarkerKeepsTheFingersOffsetAndStaysInItsBounds) {
  RecordingDelegate del;
  auto m = add({100, 100}, &del);
  EXPECT_EQ(m->frame(), Rect(80, 80, 40, 40));
  EXPECT_EQ(m->origCenter(), Point(100, 100));
  EXPECT_EQ(m->minX(), std::numeric_limits<int64_t>::min());

  // Taken 10 points right of its centre: it does not jump under the finger.
  drag({110, 100}, {160, 130});
  EXPECT_EQ(m->touchOffset(), Point(-10, 0));
  EXPECT_EQ(m->center(), Point(150, 130));
  EXPECT_EQ(del.log, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
  // The delegate hears a move after the marker followed it.
  EXPECT_EQ(del.centres[2], Point(150, 130));

  m->setMinX(120);
  m->setMaxX(200);
  m->setMinY(50);
  m->setMaxY(140);
  drag({150, 130}, {0, 0});
  EXPECT_EQ(m->center(), Point(120, 50));
  drag({120, 50}, {400, 400});
  EXPECT_EQ(m->center(), Point(200, 140));
}

TEST_F(DraggableIVTest, LockedMovementKeepsThatCoordinate) {
  auto m = add({100, 100}, nullptr);
  m->setLockXMovement(true);
  drag({100, 100}, {150, 170});
  EXPECT_EQ(m->center(), Point(100, 170));
  m->setLockXMovement(false);
  m->setLockYMovement(true);
  drag({100, 170}, {130, 20});
  EXPECT_EQ(m->center(), Point(130, 170));
}

TEST_F(DraggableIVTest, WithASnapTimeAReleasedMarkerGlidesBackToItsOrigin) {
  DraggableDelegate silent;  // implements nothing: every report is optional
  auto m = add({100, 100}, &silent);
  m->setSnapTime(0.5f);
  drag({100, 100}, {200, 100});
  // The model value is home at once; what is shown glides there evenly.
  EXPECT_EQ(m->center(), Point(100, 100));
  wait(0.25);
  EXPECT_NEAR(m->presentation().center.x, 150, 3);
  wait(0.3);
  EXPECT_EQ(m->presentation().center, Point(100, 100));
}

TEST_F(DraggableIVTest, ADoubleTapShrinksSwellsAndSettlesBeforeTheDelegateHearsIt) {
  RecordingDelegate del;
  auto m = add({100, 100}, &del, true);
  for (int tap = 0; tap < 2; ++tap) {
    window->touchDown(1, {100, 100});
    wait(0.05);
    window->touchUp(1);
    wait(0.1);
  }
  del.log.clear();
  // Mid-animation the marker takes no touches and the delegate has heard nothing.
  EXPECT_NE(window->hitTest({100, 100}, nullptr), m.get());
  EXPECT_LT(m->presentation().transform.a, 1);
  wait(0.4);
  EXPECT_TRUE(del.log.empty());
  wait(0.15);
  EXPECT_EQ(del.log, (std::vector<std::string>{"delete"}));
  EXPECT_TRUE(m->transform().isIdentity());
  EXPECT_EQ(m->superview(), window.get()) << "taking it away is the delegate's business";
}

TEST_F(DraggableIVTest, WithoutTheGestureADoubleTapDoesNothing) {
  RecordingDelegate del;
  auto m = add({100, 100}, &del, false);
  for (int tap = 0; tap < 2; ++tap) {
    window->touchDown(1, {100, 100});
    wait(0.05);
    window->touchUp(1);
    wait(0.1);
  }
  wait(1);
  EXPECT_EQ(std::count(del.log.begin(), del.log.end(), "delete"), 0);
  EXPECT_TRUE(m->gestureRecognizers().empty());
}

}  // namespace
}  // namespace lv::test
