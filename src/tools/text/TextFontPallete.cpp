/*
 * Builds the font palette and handles taps on it. create stores the chosen font (the first of
 * kFonts when none is given) and the delegate before build, which uses selectedFont_ to decide
 * which button starts selected. Each button carries its font's index as its tag and a cached
 * sample image for each state, so the button's own selected state shows the choice. selectTextFont
 * clears that state on every button in the row, sets it on the sender and maps the tag back to a
 * font before reporting.
 */
#include "tools/text/TextFontPallete.h"

#include "platform/ui/Button.h"
#include "tools/text/TextFontImage.h"
#include "tools/text/TextPaletteRow.h"

namespace lv {

std::shared_ptr<TextFontPallete> TextFontPallete::create(const Rect& frame, const std::optional<std::string>& font,
                                                         TextFontPelleteDelegate* delegate) {
  auto palette = std::make_shared<TextFontPallete>(frame);
  palette->selectedFont_ = font ? *font : kFonts[0];
  palette->delegate_ = delegate;
  palette->build();
  return palette;
}

void TextFontPallete::build() {
  scrollPad_ = TextPaletteRow::install(*this);
  const double middle = scrollPad_->center().y;
  for (std::size_t i = 0; i < kFonts.size(); ++i) {
    const std::string font = kFonts[i];
    auto button = Button::create(ButtonType::Custom, Rect(kStep * static_cast<double>(i), 2, kButtonSide, kButtonSide));
    // The tag is how selectTextFont finds the font again; tag 2 is the third entry of kFonts.
    button->setTag(static_cast<int>(i));
    button->setBackgroundColor(Color::clear());
    button->addTarget(ControlEvent::TouchUpInside,
                      [this](Control& sender) { selectTextFont(static_cast<Button&>(sender)); });
    button->setImage(TextFontImage::imageForFont(font, false), ControlState::Normal);
    button->setImage(TextFontImage::imageForFont(font, true), ControlState::Selected);
    button->setAccessibilityLabel(font);
    // A font not in kFonts leaves every button unselected, though it stays selectedFont_.
    button->setSelected(font == selectedFont_);
    button->setCenter({button->center().x, middle});
    scrollPad_->addSubview(button);
  }
  scrollPad_->setContentSize(Size(kStep * static_cast<double>(kFonts.size()), 0));
}

void TextFontPallete::selectTextFont(Button& sender) {
  for (const auto& view : scrollPad_->subviews())
    if (auto* button = dynamic_cast<Button*>(view.get())) button->setSelected(false);
  sender.setSelected(true);
  const int tag = sender.tag();
  // An out-of-range tag keeps the previous font, and that font is still reported.
  if (tag >= 0 && tag < static_cast<int>(kFonts.size())) selectedFont_ = kFonts[static_cast<std::size_t>(tag)];
  if (delegate_) delegate_->textFontSelectedDelegateAction(selectedFont_);
}

}  // namespace lv
