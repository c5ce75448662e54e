// The font and colour palettes: their rows, the mark on the current choice, and
// what a tap reports.

#include <gtest/gtest.h>

#include "editor/SharedModel.h"
#include "platform/runtime/Device.h"
#include "platform/ui/Button.h"
#include "support/FreshApp.h"
#include "tools/draw/ColorList.h"
#include "tools/text/TextColorPellete.h"
#include "tools/text/TextFontPallete.h"
#include "ui/UiFixture.h"

namespace lv::test {
namespace {

// Records every font and colour a palette reports, in call order and with repeats kept, so a test
// can compare the whole callback sequence; one instance acts as delegate for both palette kinds.
class Chooser : public TextFontPelleteDelegate, public TextColorPelleteDelegate {
 public:
  void textFontSelectedDelegateAction(const std::string& font) override { fonts.push_back(font); }
  void colorSelectedDelegateAction(const Color& color) override { colors.push_back(color); }
  std::vector<std::string> fonts;
  std::vector<Color> colors;
};

// Keeps only the Button subviews, in subview order, so an index into the result is the button's
// position among buttons, which the tests treat as the font or colour index.
std::vector<Button*> buttonsOf(const ScrollView& row) {
  std::vector<Button*> buttons;
  for (const auto& v : row.subviews())
    if (auto* b = dynamic_cast<Button*>(v.get())) buttons.push_back(b);
  return buttons;
}

// A colour counts as marked when its button currently shows an image, so an empty result means no
// colour is marked.
std::vector<int> markedColors(const TextColorPellete& palette) {
  std::vector<int> marked;
  const auto buttons = buttonsOf(*palette.scrollPad());
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]->currentImage()) marked.push_back(static_cast<int>(i));
  return marked;
}

class PaletteTest : public UiTest {
 protected:
  // freshApp runs after every test, which includes the device switch made in the colour test.
  void TearDown() override { test::freshApp(); }
  // Converts the view's centre to window coordinates (nullptr target), then presses finger 0 down
  // and lifts it 0.05 s later, so the press and release reach the button as a tap.
  void tap(const View& v) {
    const Point p = v.convertPointToView(v.bounds().center(), nullptr);
    window->touchDown(0, p);
    wait(0.05);
    window->touchUp(0);
  }
  Chooser chooser;
};

TEST_F(PaletteTest, TheFontRowStartsOnTheFirstFontAndMarksEachTappedFont) {
  auto palette = TextFontPallete::create(Rect(0, 0, 375, 72), std::nullopt, &chooser);
  window->addSubview(palette);
  // With no font given (nullopt), the row starts on the first font.
  EXPECT_EQ(palette->selectedFont(), "AmericanTypewriterStd-Med");
  // Seven buttons on a 50-point step give a content width of 7 × 50 = 350; the height stays 0.
  EXPECT_EQ(palette->scrollPad()->contentSize(), Size(350, 0));
  EXPECT_EQ(palette->scrollPad()->backgroundColor(),
            Color(static_cast<float>(28.0 / 255), 0.10980392247438431, 0.10980392247438431, 1));
  const auto buttons = buttonsOf(*palette->scrollPad());
  ASSERT_EQ(buttons.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    Button& b = *buttons[static_cast<std::size_t>(i)];
    EXPECT_EQ(b.tag(), i);
    // Each button steps 50 points right, and y 13.5 centres a 45-point button in the 72-point row:
    // (72 − 45) / 2 = 13.5. Button 3, for example, sits at x 150.
    EXPECT_EQ(b.frame(), Rect(50 * i, 13.5, 45, 45));
    EXPECT_EQ(b.accessibilityLabel(), TextFontPallete::kFonts[static_cast<std::size_t>(i)]);
    EXPECT_EQ(b.isSelected(), i == 0);
    EXPECT_TRUE(b.imageForState(ControlState::Normal));
    EXPECT_TRUE(b.imageForState(ControlState::Selected));
  }

  // Tapping button 3 twice reports Georgia twice, with no filtering of repeats; afterwards only
  // button 3 is selected.
  tap(*buttons[3]);
  tap(*buttons[3]);
  EXPECT_EQ(chooser.fonts, (std::vector<std::string>{"Georgia", "Georgia"})) << "the same font is reported again";
  EXPECT_EQ(palette->selectedFont(), "Georgia");
  for (int i = 0; i < 7; ++i) EXPECT_EQ(buttons[static_cast<std::size_t>(i)]->isSelected(), i == 3);

  // A font passed in preselects its button, even with no delegate.
  auto georgia = TextFontPallete::create(Rect(0, 0, 375, 72), std::string("Georgia"), nullptr);
  EXPECT_TRUE(buttonsOf(*georgia->scrollPad())[3]->isSelected());
}

TEST_F(PaletteTest, ColourDiscsAreSizedAndSpacedForTheDevice) {
  struct Case {
    const char* device;
    double side, step;
  };
  // Each case gives a disc side and a horizontal step: 32 and 45 for "phone", 38 and 61 for
  // "ipad".
  for (const Case& c : {Case{"phone", 32, 45}, Case{"ipad", 38, 61}}) {
    Device::setCurrent(*DeviceProfile::named(c.device));
    auto palette = TextColorPellete::create(Rect(0, 0, 300, 72), std::nullopt, nullptr);
    const auto buttons = buttonsOf(*palette->scrollPad());
    ASSERT_EQ(buttons.size(), 32u);
    for (int i : {0, 1, 31}) {
      Button& b = *buttons[static_cast<std::size_t>(i)];
      // y = 36 − side / 2 centres the disc in the 72-point row: 20 on the phone, 17 on the iPad.
      // Disc 31 on the phone starts at x 45 × 31 = 1395.
      EXPECT_EQ(b.frame(), Rect(c.step * i, 36 - c.side / 2, c.side, c.side)) << c.device << " " << i;
      EXPECT_EQ(b.cornerRadius(), c.side / 2);
      EXPECT_TRUE(b.clipsToBounds());
      EXPECT_EQ(b.backgroundColor(), ColorList::colors()[static_cast<std::size_t>(i)]);
      EXPECT_EQ(b.accessibilityLabel(), "Color " + std::to_string(i + 1));
    }
    // 32 discs give a width of 1440 on the phone and 1952 on the iPad, both wider than the
    // 300-point palette.
    EXPECT_EQ(palette->scrollPad()->contentSize(), Size(32 * c.step, 0)) << "wider than the palette: it scrolls";
  }
}

TEST_F(PaletteTest, TheMarkFollowsTheChosenColourAndEveryTapIsReported) {
  auto palette = TextColorPellete::create(Rect(0, 0, 375, 72), std::nullopt, &chooser);
  window->addSubview(palette);
  // The default colour is white, and the mark sits on disc 1, the white entry in ColorList.
  EXPECT_EQ(palette->selectedColor(), Color::fromBytes(255, 255, 255));
  EXPECT_EQ(markedColors(*palette), std::vector<int>{1}) << "white by default";

  const auto buttons = buttonsOf(*palette->scrollPad());
  // Two taps on disc 3 move the mark there once but report the colour twice.
  tap(*buttons[3]);
  tap(*buttons[3]);
  EXPECT_EQ(markedColors(*palette), std::vector<int>{3});
  EXPECT_EQ(chooser.colors, (std::vector<Color>{ColorList::colors()[3], ColorList::colors()[3]}));

  // A colour outside the list marks nothing, and the first tap unmarks nothing.
  auto other = TextColorPellete::create(Rect(0, 0, 375, 72), Color(0.5, 0.5, 0.5, 1), &chooser);
  window->addSubview(other);
  EXPECT_TRUE(markedColors(*other).empty());
  tap(*buttonsOf(*other->scrollPad())[2]);
  EXPECT_EQ(markedColors(*other), std::vector<int>{2});
}

}  // namespace
}  // namespace lv::test
