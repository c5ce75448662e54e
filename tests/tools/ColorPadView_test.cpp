// The colour and width pad: its panel and rows on each device, the marks, what a
// tap on a width or a colour reports, the slides, and how it is dismissed.

#include "tools/draw/ColorPadView.h"

#include <gtest/gtest.h>

#include "base/InitialSetupHelper.h"
#include "editor/EditorFixture.h"
#include "platform/graphics/Artwork.h"
#include "platform/ui/Button.h"
#include "tools/DrawFixture.h"
#include "tools/draw/ColorList.h"

namespace lv::test {
namespace {

// The third palette colour, the one pad() opens with by default.
const Color kColor3 = ColorList::colors()[2];

// Builds pads in the test window with the fixture's delegate, whose widths and colors lists record
// what the pad reports.
class ColorPadViewTest : public WindowTest {
 protected:
  // Each call creates and adds a new pad, and pad_ holds only the latest, so tests that build pads
  // in a loop remove each one from its superview before the next.
  ColorPadView& pad(const Color& color = kColor3, float width = 3) {
    pad_ = ColorPadView::create(window->bounds(), color, width, delegate);
    window->addSubview(pad_);
    return *pad_;
  }
  // Shows the panel and waits for it to arrive.
  ColorPadView& shownPad() {
    ColorPadView& p = pad();
    p.colorSelectionPadShow(true);
    // 0.4 s covers the three-tenths-of-a-second slide checked below.
    wait(0.4);
    return p;
  }
  // The pause between down and up, and runDue afterwards, let the tap's handlers and any queued
  // work run before the test checks.
  void tap(Point p) {
    window->touchDown(1, p);
    wait(0.05);
    window->touchUp(1);
    RunLoop::main().runDue();
  }
  void tapView(View& v) { tap(v.convertPointToView(v.bounds().center(), nullptr)); }
  static bool marked(Button& b, const char* image) { return b.currentImage().isSame(Artwork::named(image)); }

  std::shared_ptr<ColorPadView> pad_;
};

TEST_F(ColorPadViewTest, PanelAndRowsAreLaidOutForEachDevice) {
  struct Case {
    const char* device;
    Rect hiddenPanel, widthRow, colorRow;
    double side, spacing, diameter;
  };
  // hiddenPanel is the panel's frame before it shows, with its top at the window's bottom (667,
  // 812, 1024). Showing moves it up by its own height.
  const Case cases[] = {
      {"phone", {0, 667, 375, 72}, {77.5, 0, 220, 35}, {0, 35, 375, 42}, 35, 45, 32},
      {"phone-notched", {0, 812, 375, 106}, {77.5, 0, 220, 35}, {0, 35, 375, 42}, 35, 45, 32},
      {"ipad", {0, 1024, 768, 88}, {252, 0, 264, 44}, {0, 44, 768, 44}, 44, 61, 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    useDevice(c.device);
    ColorPadView& p = pad();
    EXPECT_EQ(p.frame(), window->bounds());
    EXPECT_EQ(p.scrollPad()->frame(), c.hiddenPanel);
    EXPECT_EQ(p.widthRow()->frame(), c.widthRow);
    EXPECT_EQ(p.widthRow()->tag(), ColorPadView::kWidthRowTag);
    EXPECT_EQ(p.colorRow()->frame(), c.colorRow);
    EXPECT_EQ(p.colorRow()->tag(), ColorPadView::kColorRowTag);
    // The colour row scrolls: 32 buttons one spacing apart, e.g. 32 × 45 = 1440 points on the
    // phone, against a 375-point row.
    EXPECT_EQ(p.colorRow()->contentSize(), Size(32 * c.spacing, 0));
    for (int tag = 1; tag <= 6; ++tag) {
      Button* b = p.widthButton(tag);
      EXPECT_EQ(b->tag(), tag);
      EXPECT_EQ(b->frame(), Rect(c.side * (tag - 1), 0, c.side, c.side));
      // Width buttons tagged 1 to 6 stand for widths 3, 5, …, 13 (2 × tag + 1).
      EXPECT_EQ(b->accessibilityLabel(), "Width " + std::to_string(2 * tag + 1));
    }
    for (int i = 0; i < 32; ++i) {
      Button* b = p.colorButton(i);
      EXPECT_EQ(b->frame(), Rect(c.spacing * i, 2, c.diameter, c.diameter));
      EXPECT_EQ(b->cornerRadius(), c.diameter / 2);
      EXPECT_EQ(b->backgroundColor(), ColorList::colors()[static_cast<std::size_t>(i)]);
      EXPECT_EQ(b->accessibilityLabel(), "Color " + std::to_string(i + 1));
    }
    p.colorSelectionPadShow(true);
    EXPECT_EQ(p.scrollPad()->frame(), c.hiddenPanel.offset(0, -c.hiddenPanel.height()));
    p.removeFromSuperview();
  }
}

TEST_F(ColorPadViewTest, TheGivenWidthAndColorAreMarked) {
  struct Case {
    float width;
    int markedTag;  // 0: none
  };
  // Width 4 marks the width-5 button and width 2 the width-3 one, while 1 and 15 mark none.
  const Case cases[] = {{3, 1}, {13, 6}, {9, 4}, {4, 2}, {2, 1}, {1, 0}, {15, 0}};
  for (const Case& c : cases) {
    ColorPadView& p = pad(ColorList::colors()[30], c.width);
    for (int tag = 1; tag <= 6; ++tag) {
      const std::string base = "size" + std::to_string(tag);
      EXPECT_TRUE(marked(*p.widthButton(tag), (base + (tag == c.markedTag ? "_selected.png" : ".png")).c_str()))
          << "width " << c.width << ", button " << tag;
    }
    for (int i = 0; i < 32; ++i)
      EXPECT_EQ(static_cast<bool>(p.colorButton(i)->currentImage()), i == 30) << "colour " << i + 1;
    EXPECT_TRUE(marked(*p.colorButton(30), "size6_selected.png"));
    p.removeFromSuperview();
  }
}

TEST_F(ColorPadViewTest, TappingAWidthMarksItAloneAndReportsItsWidth) {
  ColorPadView& p = shownPad();
  tapView(*p.widthButton(4));
  EXPECT_EQ(delegate->widths, std::vector<float>{9});
  EXPECT_EQ(p.selectedBorderWidth(), 9);
  for (int tag = 1; tag <= 6; ++tag)
    EXPECT_EQ(marked(*p.widthButton(tag), ("size" + std::to_string(tag) + "_selected.png").c_str()), tag == 4);
  EXPECT_TRUE(p.isColorPadVisible()) << "the panel stays open";
  wait(0.4);
  EXPECT_FALSE(p.isHidden());
}

TEST_F(ColorPadViewTest, TappingAColorMovesTheMarkAndReportsTheColor) {
  ColorPadView& p = shownPad();
  tapView(*p.colorButton(2));
  EXPECT_EQ(delegate->colors, std::vector<Color>{kColor3}) << "the marked colour is reported again";
  EXPECT_TRUE(marked(*p.colorButton(2), "size6_selected.png"));
  tapView(*p.colorButton(0));
  EXPECT_EQ(delegate->colors.back(), ColorList::colors()[0]);
  EXPECT_EQ(p.selectedColor(), ColorList::colors()[0]);
  EXPECT_TRUE(marked(*p.colorButton(0), "size6_selected.png"));
  EXPECT_FALSE(p.colorButton(2)->currentImage());
  EXPECT_TRUE(p.isColorPadVisible());
}

TEST_F(ColorPadViewTest, SlidesEaseOutOverThreeTenthsAndCountAsShownFromTheirStart) {
  ColorPadView& p = pad();
  // On the phone the panel is 72 points high, with its top at 667 when hidden and at 595 (667 −
  // 72) when shown. Half the height, 36, gives its centre.
  const double hiddenY = 667 + 36, shownY = 595 + 36;  // the panel's centre
  p.colorSelectionPadShow(true);
  EXPECT_TRUE(p.isColorPadVisible()) << "from the start of the slide-in";
  EXPECT_FALSE(p.isHidden());
  wait(0.15);
  // Half the time, more than half the way: the slide eases out.
  const double halfway = p.scrollPad()->presentation().center.y;
  // Half of the 0.3 s has passed, and an ease-out slide is already beyond the midpoint of 703 and
  // 631, which is 667.
  EXPECT_LT(halfway, (hiddenY + shownY) / 2);
  EXPECT_GT(halfway, shownY);
  wait(0.2);
  EXPECT_EQ(p.scrollPad()->presentation().center.y, shownY);

  p.colorSelectionPadShow(false);
  EXPECT_FALSE(p.isColorPadVisible()) << "from the start of the slide-out";
  wait(0.2);
  // isColorPadVisible turns false at once, but the view hides only after the slide ends.
  EXPECT_FALSE(p.isHidden()) << "the pad stays on screen until the panel is gone";
  wait(0.15);
  EXPECT_TRUE(p.isHidden());
  EXPECT_EQ(p.scrollPad()->presentation().center.y, hiddenY);
}

TEST_F(ColorPadViewTest, ATapBesideTheButtonsOrOutsideThePanelSlidesItAway) {
  struct Case {
    const char* where;
    Point point;
    bool hides;
  };
  const Case cases[] = {
      {"on the panel beside the width row", {30, 610}, true},
      {"above the panel", {200, 300}, true},
      {"on a width button", {77.5 + 35 * 1.5, 595 + 17.5}, false},
  };
  for (const Case& c : cases) {
    ColorPadView& p = shownPad();
    tap(c.point);
    EXPECT_EQ(p.isColorPadVisible(), !c.hides) << c.where;
    wait(0.4);
    EXPECT_EQ(p.isHidden(), c.hides) << c.where;
    p.removeFromSuperview();
  }
}

// ---- Through the editor ----

class ColorToolTest : public EditorTest {};

TEST_F(ColorToolTest, TheRowScrollsToTheLastColorsAndAPickIsStored) {
  launch();
  open(gradientImage(60, 40));
  tool("Color");
  host_.wait(0.5);
  auto* p = dynamic_cast<ColorPadView*>(editor()->padForTool("Color"));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->isColorPadVisible());
  // About eight colours show on the phone; drag the row to reach the last one.
  Button* last = p->colorButton(31);
  Point at = last->convertPointToView(last->bounds().center(), nullptr);
  EXPECT_GT(at.x, 375);
  const double rowY = p->colorRow()->convertPointToView(p->colorRow()->bounds().center(), nullptr).y;
  // Three 350-point drags left move the 1440-point row until the 32nd colour is on screen, as the
  // check below requires.
  host_.drag({350, rowY}, {0, rowY});
  host_.drag({350, rowY}, {0, rowY});
  host_.drag({350, rowY}, {0, rowY});
  host_.wait(0.5);
  at = last->convertPointToView(last->bounds().center(), nullptr);
  ASSERT_LT(at.x, 375);
  press("Color 32");
  EXPECT_EQ(InitialSetupHelper::getColorPadDrawingColor(), ColorList::colors()[31]);
  EXPECT_TRUE(p->isColorPadVisible());
  // "Apply" closes every pad; the next pad marks the stored colour.
  press("Apply");
  EXPECT_EQ(editor()->padForTool("Color"), nullptr);
  tool("Color");
  p = dynamic_cast<ColorPadView*>(editor()->padForTool("Color"));
  ASSERT_NE(p, nullptr);
  // The new pad marks the stored 32nd colour instead of the default third.
  EXPECT_TRUE(p->colorButton(31)->currentImage());
  EXPECT_FALSE(p->colorButton(2)->currentImage());
}

}  // namespace
}  // namespace lv::test
