#pragma once
// The font palette: a sideways-scrolling row of the seven fonts of the text tool
// over the text pad's bottom bar. Each button shows a sample in its font and is
// named by the font; the chosen one is marked, and every tap reports its font to
// the delegate (the same one again included). The text pad takes the palette off
// the bar when its editing options change.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace lv {

class Button;

class TextFontPelleteDelegate {
 public:
  virtual ~TextFontPelleteDelegate() = default;
  virtual void textFontSelectedDelegateAction(const std::string& font) { (void)font; }
};

class TextFontPallete : public View {
 public:
  // The fonts by PostScript name; a button's tag is its font's index. The first
  // is the default of the palette and of the text pad.
  static constexpr std::array<const char*, 7> kFonts = {
      "AmericanTypewriterStd-Med", "Semplicita-Light",         "Futura-Medium", "Georgia", "GillSansStd-LightItalic",
      "HelveticaNeue-Medium",      "HelveticaNeueLTStd-UltLt",
  };
  // A button's place in the row and its side.
  static constexpr double kStep = 50;
  static constexpr double kButtonSide = 45;

  explicit TextFontPallete(const Rect& frame) : View(frame) {}
  // initWithFrame:font:delegate: — with no font, the first of the list is chosen.
  // The delegate is not owned.
  static std::shared_ptr<TextFontPallete> create(const Rect& frame, const std::optional<std::string>& font,
                                                 TextFontPelleteDelegate* delegate);
  std::string kindName() const override { return "TextFontPallete"; }

  // A font button was tapped: it alone is marked, its font is chosen and reported.
  void selectTextFont(Button& sender);

  const std::string& selectedFont() const { return selectedFont_; }
  ScrollView* scrollPad() const { return scrollPad_.get(); }
  TextFontPelleteDelegate* delegate() const { return delegate_; }
  void setDelegate(TextFontPelleteDelegate* delegate) { delegate_ = delegate; }

 private:
  void build();

  std::string selectedFont_;
  std::shared_ptr<ScrollView> scrollPad_;
  TextFontPelleteDelegate* delegate_ = nullptr;
};

}  // namespace lv
