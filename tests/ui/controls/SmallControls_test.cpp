/*
 * Checks three small controls in the shared controls fixture: a Switch's fixed size, tap toggling
 * and ValueChanged reporting; an ActivityIndicator's spoke rotation, repaint flag and hiding when
 * stopped; and a Label's sizeToFit for one line and for wrapped text.
 */
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "ui/controls/ControlsFixture.h"

namespace lv::test {
namespace {

TEST_F(ControlsTest, SwitchTogglesOnTapAndReportsOnlyTaps) {
  auto root = View::create(window().bounds());
  window().setRootView(root);
  auto toggle = Switch::create({20, 20, 100, 100});
  // The requested 100 x 100 is replaced by the switch's fixed size.
  EXPECT_EQ(toggle->frame().size, Switch::kSize);
  std::vector<bool> reported;
  toggle->addTarget(ControlEvent::ValueChanged,
                    [&](Control& c) { reported.push_back(static_cast<Switch&>(c).isOn()); });
  root->addSubview(toggle);

  tap(centerInWindow(*toggle));
  EXPECT_TRUE(toggle->isOn());
  tap(centerInWindow(*toggle));
  EXPECT_FALSE(toggle->isOn());
  // Setting the value in code changes it without a ValueChanged event, so reported keeps only the
  // two taps.
  toggle->setOn(true, true);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(reported, (std::vector<bool>{true, false}));

  // A finger that slides off does not flip it.
  window().touchDown(0, centerInWindow(*toggle));
  // Moving far off the switch before lifting leaves its value unchanged.
  window().touchMove(0, {300, 500});
  window().touchUp(0);
  EXPECT_TRUE(toggle->isOn());
}

TEST_F(ControlsTest, ActivityIndicatorTurnsWhileAnimatingAndHidesWhenStopped) {
  auto spinner = ActivityIndicator::create();
  EXPECT_TRUE(spinner->isHidden());
  spinner->startAnimating();
  EXPECT_TRUE(spinner->isAnimating());
  EXPECT_FALSE(spinner->isHidden());
  const int first = spinner->leadingSpoke();
  // Drawing a snapshot clears needsDisplay, so the later check shows that the turn itself asked
  // for a repaint.
  spinner->snapshotImage();
  EXPECT_FALSE(spinner->needsDisplay());
  wait(0.25 / ActivityIndicator::kTurnsPerSecond);
  // A quarter turn moves the leading spoke on by a quarter of the spokes, wrapping round modulo
  // kSpokes.
  EXPECT_EQ(spinner->leadingSpoke(), (first + ActivityIndicator::kSpokes / 4) % ActivityIndicator::kSpokes);
  EXPECT_TRUE(spinner->needsDisplay()) << "it repaints as it turns";
  spinner->stopAnimating();
  EXPECT_FALSE(spinner->isAnimating());
  EXPECT_TRUE(spinner->isHidden());
  // Turning off hidesWhenStopped shows the stopped spinner at once.
  spinner->setHidesWhenStopped(false);
  EXPECT_FALSE(spinner->isHidden());
}

TEST_F(ControlsTest, LabelSizesToItsText) {
  auto label = Label::create({10, 10, 0, 0});
  label->setText("Tool Order");
  label->sizeToFit();
  const Size one = label->frame().size;
  EXPECT_GT(one.width, 40);
  EXPECT_GT(one.height, 10);
  // Zero lines means no line limit. At 60 percent of the one-line width the text wraps and the
  // height grows.
  label->setNumberOfLines(0);
  label->setFrame({10, 10, one.width * 0.6, 0});
  label->sizeToFit();
  EXPECT_LE(label->frame().width(), one.width * 0.6);
  EXPECT_GT(label->frame().height(), one.height * 1.5) << "wrapped to the width, on two lines";
}

}  // namespace
}  // namespace lv::test
