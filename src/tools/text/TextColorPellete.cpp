/*
 * Builds the colour palette and handles taps on it. create stores the chosen colour, or the list's
 * default, and the delegate before build runs, because build marks the disc whose colour equals
 * selectedColor_. build installs the shared scrolling row and adds one round button per list
 * colour. Each button routes its tap to selectTextColor, which finds the old disc by its
 * background colour, moves the mark there and reports the colour.
 */
#include "tools/text/TextColorPellete.h"

#include "platform/core/Translate.h"
#include "platform/graphics/Artwork.h"
#include "platform/runtime/Device.h"
#include "platform/ui/Button.h"
#include "tools/draw/ColorList.h"
#include "tools/text/TextPaletteRow.h"

namespace lv {

namespace {
// Colours at least this light (perceived) carry a dark mark.
constexpr double kLightColor = 0.6;
}  // namespace

std::shared_ptr<TextColorPellete> TextColorPellete::create(const Rect& frame, const std::optional<Color>& color,
                                                           TextColorPelleteDelegate* delegate) {
  auto palette = std::make_shared<TextColorPellete>(frame);
  palette->selectedColor_ = color ? *color : ColorList::colors()[kDefaultColorIndex];
  palette->delegate_ = delegate;
  palette->build();
  return palette;
}

Image TextColorPellete::markFor(const Color& color) {
  // Weighted sum of the channels on a 0–1 scale. Yellow (1, 1, 0) gives 0.886, which is at least
  // 0.6, so its mark is dark; pure blue gives 0.114 and gets a white mark.
  const double light = 0.299 * color.red + 0.587 * color.green + 0.114 * color.blue;
  return Artwork::tinted(kMarkImage, light >= kLightColor ? Color::fromBytes(28, 28, 28) : Color::whiteColor());
}

void TextColorPellete::build() {
  scrollPad_ = TextPaletteRow::install(*this);
  const bool pad = Device::current().isPad();
  const double side = pad ? kPadDisc : kPhoneDisc;
  const double step = pad ? kPadStep : kPhoneStep;
  const double middle = scrollPad_->center().y;
  const auto& colors = ColorList::colors();
  for (int i = 0; i < ColorList::kCount; ++i) {
    const Color& color = colors[static_cast<std::size_t>(i)];
    // The y of 2 is replaced by the centring below. On a phone, disc 3 starts at x 3 × 45 = 135.
    auto button = Button::create(ButtonType::Custom, Rect(step * i, 2, side, side));
    button->addTarget(ControlEvent::TouchUpInside,
                      [this](Control& sender) { selectTextColor(static_cast<Button&>(sender)); });
    button->setCornerRadius(side / 2);
    button->setClipsToBounds(true);
    button->setCenter({button->center().x, middle});
    button->setBackgroundColor(color);
    // Named as the colour and width pad names its discs: "Color 1" … "Color 32".
    button->setAccessibilityLabel(substitute(_("Color %s"), std::to_string(i + 1)));
    if (color == selectedColor_) button->setImage(markFor(color));
    scrollPad_->addSubview(button);
  }
  scrollPad_->setContentSize(Size(ColorList::kCount * step, 0));
}

void TextColorPellete::selectTextColor(Button& sender) {
  for (const auto& view : scrollPad_->subviews()) {
    auto* button = dynamic_cast<Button*>(view.get());
    // Only the first disc with the old colour loses its mark; the loop stops there.
    if (!button || button->backgroundColor() != selectedColor_) continue;
    button->setImage(Image());
    break;
  }
  // Tapping the disc already chosen clears and re-sets the same mark, and still reports the
  // colour.
  sender.setImage(markFor(sender.backgroundColor()));
  selectedColor_ = sender.backgroundColor();
  if (delegate_) delegate_->colorSelectedDelegateAction(selectedColor_);
}

}  // namespace lv
