/*
 * Checks Button's touch handling, highlighting, pass-through when disabled, per-state fallback of
 * titles and colours, sizing to its image, template tinting and dimming. ButtonTest sets an empty
 * root view on the key window and puts a 60×40 custom button titled Apply at (100,100). The
 * button's TouchUpInside and TouchDown targets increment upInside and down. Tests drive the button
 * through window() with finger 0, or with the fixture's tap.
 */
#include "platform/ui/Button.h"

#include "platform/graphics/ImageContext.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "support/PixelAssert.h"
#include "ui/controls/ControlsFixture.h"

namespace lv::test {
namespace {

class ButtonTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    root = View::create(window().bounds());
    window().setRootView(root);
    // The button covers x 100..160 and y 100..140, which is what the touch paths below are
    // measured against.
    button = Button::create(ButtonType::Custom, {100, 100, 60, 40});
    button->setTitle("Apply");
    button->addTarget(ControlEvent::TouchUpInside, [this] { ++upInside; });
    button->addTarget(ControlEvent::TouchDown, [this] { ++down; });
    root->addSubview(button);
  }

  std::shared_ptr<View> root;
  std::shared_ptr<Button> button;
  int upInside = 0;
  int down = 0;
};

TEST_F(ButtonTest, ActsOnlyWhenReleasedInside) {
  struct Case {
    const char* name;
    std::vector<Point> path;  // down, moves…, the last is where it lifts
    int expected;
  };
  // "just past the right edge" lifts at x 160, the button's maxX. It counts as outside, so the
  // right edge itself does not belong to the button.
  const std::vector<Case> cases = {
      {"tap", {{130, 120}}, 1},
      {"small slide inside", {{105, 105}, {150, 135}}, 1},
      {"lifted outside", {{130, 120}, {130, 200}}, 0},
      {"out and back in", {{130, 120}, {300, 120}, {130, 120}}, 1},
      {"just past the right edge", {{130, 120}, {160, 120}}, 0},
  };
  for (const Case& c : cases) {
    // The fixture is set up once for the whole loop, so the counters are reset for each case.
    upInside = down = 0;
    window().touchDown(0, c.path.front());
    for (std::size_t i = 1; i < c.path.size(); ++i) window().touchMove(0, c.path[i]);
    window().touchUp(0);
    EXPECT_EQ(upInside, c.expected) << c.name;
    // Every path starts inside the button, so TouchDown fires once per case whatever happens
    // later.
    EXPECT_EQ(down, 1) << c.name;
    EXPECT_FALSE(button->isHighlighted()) << c.name;
  }
}

TEST_F(ButtonTest, HighlightsWhileTheFingerIsInside) {
  window().touchDown(0, {130, 120});
  EXPECT_TRUE(button->isHighlighted());
  EXPECT_EQ(button->state(), ControlState::Highlighted);
  window().touchMove(0, {130, 300});
  EXPECT_FALSE(button->isHighlighted());
  window().touchMove(0, {110, 110});
  EXPECT_TRUE(button->isHighlighted());
  // A cancelled touch clears the highlight and must not count as a release inside.
  window().touchCancel(0);
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_EQ(upInside, 0);
}

TEST_F(ButtonTest, DisabledButtonLetsTouchesThroughAndTakesNoAction) {
  int behind = 0;
  // The tap recognizer on root counts taps that reach root rather than the button.
  root->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++behind; }));
  button->setEnabled(false);
  EXPECT_TRUE(hasFlag(button->state(), ControlState::Disabled));
  tap({130, 120});
  EXPECT_EQ(upInside, 0);
  EXPECT_EQ(behind, 1);
  button->setEnabled(true);
  tap({130, 120});
  EXPECT_EQ(upInside, 1);
  EXPECT_EQ(behind, 1) << "a tap on an enabled button is the button's, not its superview's";
}

TEST_F(ButtonTest, StatesWithoutTheirOwnValueShowTheNormalOne) {
  button->setTitle("On", ControlState::Selected);
  button->setTitleColor(Color(1, 0, 0), ControlState::Highlighted);
  EXPECT_EQ(button->currentTitle(), "Apply");
  button->setSelected(true);
  EXPECT_EQ(button->currentTitle(), "On");
  button->setHighlighted(true);
  // Selected plus highlighted has no title of its own, and the Highlighted title colour does not
  // affect the title. Disabled has no colour of its own, so it shows Normal's, which is white
  // here.
  EXPECT_EQ(button->currentTitle(), "On") << "selected and highlighted falls back to selected";
  EXPECT_EQ(button->titleColorForState(ControlState::Highlighted), Color(1, 0, 0));
  EXPECT_EQ(button->titleColorForState(ControlState::Disabled), Color::whiteColor());
  EXPECT_EQ(button->accessibilityLabel(), "Apply") << "titled buttons are found by their title";
}

TEST_F(ButtonTest, SizeToFitTakesTheImageSize) {
  const Image icon = solidImage(62, 100, Color(0, 0, 1), 2.0);  // 31 × 50 points
  auto iconButton = Button::create();
  iconButton->setImage(icon);
  // At scale 2, 62×100 pixels give a 31×50-point frame.
  iconButton->sizeToFit();
  EXPECT_EQ(iconButton->frame().size, Size(31, 50));
}

TEST_F(ButtonTest, TemplateImageIsDrawnInTheTintColour) {
  // A square half opaque red, half clear: as a template only its coverage counts.
  ImageContext ctx({20, 20}, 1);
  ctx.context().setFillColor(Color(1, 0, 0));
  ctx.context().fillRect({0, 0, 10, 20});
  // The left half, x 0..10, is opaque red and the right half is clear.
  const Image icon = ctx.takeImage();

  auto b = Button::create(ButtonType::Custom, {0, 0, 20, 20});
  b->setImage(icon, ControlState::Normal, ImageRenderingMode::AlwaysTemplate);
  b->setTintColor(Color(0, 1, 0));
  const Image shot = b->snapshotImage(1);
  // As a template only coverage counts: the red half becomes the green tint, and the clear half
  // stays clear.
  EXPECT_TRUE(pixelNear(pixelAt(shot, 5, 10), {0, 255, 0, 255}, 2));
  EXPECT_TRUE(pixelNear(pixelAt(shot, 15, 10), {0, 0, 0, 0}, 2));

  // Setting the image without a rendering mode reverts to drawing the red as it is.
  b->setImage(icon);  // automatic: a custom button draws the picture as it is
  const Image plain = b->snapshotImage(1);
  EXPECT_TRUE(pixelNear(pixelAt(plain, 5, 10), {255, 0, 0, 255}, 2));

  b->setImage(icon, ControlState::Normal, ImageRenderingMode::AlwaysTemplate);
  b->setTintColor(Color(0, 0, 1));  // a new tint repaints
  EXPECT_TRUE(pixelNear(pixelAt(b->snapshotImage(1), 5, 10), {0, 0, 255, 255}, 2));
}

TEST_F(ButtonTest, PressedAndDisabledImagesAreDimmed) {
  auto b = Button::create(ButtonType::Custom, {0, 0, 20, 20});
  b->setImage(solidImage(20, 20, Color(1, 1, 1)));
  const Rgba normal = pixelAt(b->snapshotImage(1), 10, 10);
  b->setHighlighted(true);
  const Rgba pressed = pixelAt(b->snapshotImage(1), 10, 10);
  b->setHighlighted(false);
  b->setEnabled(false);
  const Rgba disabled = pixelAt(b->snapshotImage(1), 10, 10);
  EXPECT_EQ(normal, (Rgba{255, 255, 255, 255}));
  // A pressed image is darkened but stays opaque, while a disabled image is made more than half
  // transparent.
  EXPECT_LT(pressed.r, 200);
  EXPECT_EQ(pressed.a, 255);
  EXPECT_LT(disabled.a, 128);
}

}  // namespace
}  // namespace lv::test
