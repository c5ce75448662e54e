/*
 * Checks how PointerInput turns mouse presses, pen presses, touchpad pinches and touch-screen
 * sequences, given in window pixels, into batches of touch changes in screen points, handed to the
 * callback it is built with. The fixture keeps every batch in order, so each test counts batches
 * and reads fingers by index. Zoom 2 halves every coordinate, and the 375 by 667 point screen sets
 * the centre that the mirrored finger reflects through.
 */
#include "host/desktop/PointerInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace lv {
namespace {

// Records every event the input sends, one event a vector of changes.
class PointerInputTest : public ::testing::Test {
 protected:
  // The callback only records: one call is one batch, whatever its number of fingers.
  PointerInputTest() : input_([this](const std::vector<Window::TouchChange>& c) { events_.push_back(c); }) {
    input_.setZoom(2);
    input_.setScreenSize({375, 667});
  }
  // Reads past the end when nothing was sent yet, so call it only after an action that emits.
  const std::vector<Window::TouchChange>& last() const { return events_.back(); }

  std::vector<std::vector<Window::TouchChange>> events_;
  PointerInput input_;
};

TEST_F(PointerInputTest, MouseDragIsOneFingerInScreenPoints) {
  input_.buttonPressed(100, 200, false);
  input_.pointerMoved(120, 260);
  input_.pointerMoved(120, 260);  // no movement, no event
  input_.buttonReleased(140, 300);
  // Four batches: the press, the first move, a Moved at the release point and the Ended; the
  // repeated move adds none.
  ASSERT_EQ(events_.size(), 4u);
  EXPECT_EQ(events_[0][0].phase, TouchPhase::Began);
  // Pixels (100, 200) over zoom 2 give points (50, 100).
  EXPECT_EQ(events_[0][0].point, (Point{50, 100}));
  EXPECT_EQ(events_[0][0].kind, TouchKind::Finger);
  EXPECT_EQ(events_[1][0].point, (Point{60, 130}));
  // The release away from the last motion moves the finger there first.
  EXPECT_EQ(events_[2][0].phase, TouchPhase::Moved);
  EXPECT_EQ(events_[2][0].point, (Point{70, 150}));
  EXPECT_EQ(events_[3][0].phase, TouchPhase::Ended);
  for (const auto& e : events_) {
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].id, PointerInput::kMouseId);
  }
  EXPECT_FALSE(input_.isPressed());
}

TEST_F(PointerInputTest, AltDragAddsAFingerMirroredThroughTheScreenCentre) {
  input_.buttonPressed(400, 600, true);  // (200, 300) in points
  input_.pointerMoved(460, 580);         // (230, 290)
  input_.buttonReleased(460, 580);
  ASSERT_EQ(events_.size(), 3u);
  for (const auto& e : events_) ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(events_[0][1].id, PointerInput::kMirrorId);
  EXPECT_EQ(events_[0][1].phase, TouchPhase::Began);
  // Reflecting (200, 300) through the centre (187.5, 333.5) gives (375 − 200, 667 − 300) = (175,
  // 367).
  EXPECT_EQ(events_[0][1].point, (Point{175, 367}));
  // The moved finger at (230, 290) reflects to (145, 377).
  EXPECT_EQ(events_[1][1].point, (Point{145, 377}));
  EXPECT_EQ(events_[2][0].phase, TouchPhase::Ended);
  EXPECT_EQ(events_[2][1].phase, TouchPhase::Ended);
  // The two fingers stay symmetric about the centre.
  const Point a = events_[1][0].point, b = events_[1][1].point;
  EXPECT_EQ((Point{(a.x + b.x) / 2, (a.y + b.y) / 2}), (Point{187.5, 333.5}));
}

TEST_F(PointerInputTest, PenPressIsAStylusTouch) {
  input_.buttonPressed(10, 10, false, TouchKind::Stylus);
  EXPECT_EQ(last()[0].kind, TouchKind::Stylus);
}

TEST_F(PointerInputTest, TouchpadPinchSpreadsTwoFingersAboutThePointer) {
  input_.pinchBegan(400, 600);
  input_.pinchChanged(1.5);
  input_.pinchChanged(0);  // a nonsense scale is dropped
  input_.pinchEnded(false);
  ASSERT_EQ(events_.size(), 3u);
  const double d0 = PointerInput::kPinchStartDistance;
  // A pinch at pixels (400, 600) centres on point (200, 300), with its two fingers split
  // horizontally by kPinchStartDistance.
  EXPECT_EQ(events_[0][0].point, (Point{200 - d0 / 2, 300}));
  EXPECT_EQ(events_[0][1].point, (Point{200 + d0 / 2, 300}));
  // The scale multiplies the starting distance, so 1.5 leaves the fingers 1.5 × d0 apart.
  EXPECT_DOUBLE_EQ(events_[1][1].point.x - events_[1][0].point.x, d0 * 1.5);
  EXPECT_EQ(events_[2][0].phase, TouchPhase::Ended);
  EXPECT_FALSE(input_.isPinching());
}

TEST_F(PointerInputTest, OneGestureAtATime) {
  input_.buttonPressed(10, 10, false);
  input_.pinchBegan(100, 100);         // ignored while the mouse is down
  input_.buttonPressed(50, 50, true);  // a second press is ignored too
  input_.buttonReleased(10, 10);
  input_.pinchBegan(100, 100);
  input_.buttonPressed(10, 10, false);  // ignored while pinching
  input_.pointerMoved(30, 30);          // nothing pressed
  // Only the first press, its release and the second pinch's start emit; the pinch start is one
  // batch of two fingers.
  ASSERT_EQ(events_.size(), 3u);
  EXPECT_EQ(events_[0][0].phase, TouchPhase::Began);
  EXPECT_EQ(events_[1][0].phase, TouchPhase::Ended);
  EXPECT_EQ(events_[2].size(), 2u);
}

TEST_F(PointerInputTest, TouchScreenTouchesPassThroughWithTheirOwnIds) {
  input_.touchBegan(0xA, 20, 40);
  input_.touchBegan(0xB, 60, 80);
  input_.touchBegan(0xA, 0, 0);  // a sequence already down is not new
  input_.touchMoved(0xB, 62, 84);
  input_.touchMoved(0xC, 1, 1);  // unknown sequence
  input_.touchEnded(0xA, false);
  input_.touchEnded(0xB, true);
  // Five batches: two begins, B's move, A's end and B's cancel; the repeated begin and the unknown
  // sequence emit nothing.
  ASSERT_EQ(events_.size(), 5u);
  const int a = events_[0][0].id, b = events_[1][0].id;
  EXPECT_NE(a, b);
  EXPECT_GE(a, PointerInput::kFirstTouchId);
  EXPECT_EQ(events_[0][0].point, (Point{10, 20}));
  EXPECT_EQ(events_[2][0].id, b);
  // Pixels (62, 84) become points (31, 42).
  EXPECT_EQ(events_[2][0].point, (Point{31, 42}));
  EXPECT_EQ(events_[3][0].phase, TouchPhase::Ended);
  EXPECT_EQ(events_[4][0].phase, TouchPhase::Cancelled);
}

TEST_F(PointerInputTest, CancelAllCancelsEveryFingerOnce) {
  input_.buttonPressed(10, 10, true);
  input_.touchBegan(0xA, 20, 40);
  input_.cancelAll();
  ASSERT_EQ(events_.size(), 3u);
  // One batch cancels the mouse finger, its mirror and the screen touch: three changes.
  EXPECT_EQ(last().size(), 3u);
  for (const auto& c : last()) EXPECT_EQ(c.phase, TouchPhase::Cancelled);
  input_.cancelAll();
  input_.buttonReleased(10, 10);
  // After the cancel, a second cancelAll and the release find no finger down and send nothing.
  EXPECT_EQ(events_.size(), 3u);
}

}  // namespace
}  // namespace lv
