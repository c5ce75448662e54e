#pragma once
// The colour palette: a sideways-scrolling row of discs in the 32 drawing colours
// over the text pad's bottom bar. The chosen colour's disc carries the selection
// mark, and every tap reports its colour to the delegate (the same one again
// included). The text pad takes the palette off the bar when its editing options
// change.

#include <memory>
#include <optional>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace lv {

class Button;

class TextColorPelleteDelegate {
 public:
  virtual ~TextColorPelleteDelegate() = default;
  virtual void colorSelectedDelegateAction(const Color& color) { (void)color; }
};

class TextColorPellete : public View {
 public:
  // The index of white in the colour list: the palette's default.
  static constexpr int kDefaultColorIndex = 1;
  // Disc side and step between discs: iPad, then other devices.
  static constexpr double kPadDisc = 38, kPadStep = 61;
  static constexpr double kPhoneDisc = 32, kPhoneStep = 45;
  // The selection mark's artwork.
  static constexpr const char* kMarkImage = "size6_selected.png";

  explicit TextColorPellete(const Rect& frame) : View(frame) {}
  // initWithFrame:color:delegate: — with no colour, white is chosen. The delegate
  // is not owned.
  static std::shared_ptr<TextColorPellete> create(const Rect& frame, const std::optional<Color>& color,
                                                  TextColorPelleteDelegate* delegate);
  std::string kindName() const override { return "TextColorPellete"; }

  // A disc was tapped: the mark moves to it, its colour is chosen and reported.
  void selectTextColor(Button& sender);

  Color selectedColor() const { return selectedColor_; }
  ScrollView* scrollPad() const { return scrollPad_.get(); }
  TextColorPelleteDelegate* delegate() const { return delegate_; }
  void setDelegate(TextColorPelleteDelegate* delegate) { delegate_ = delegate; }

  // The selection mark as a disc of `color` shows it: dark on light colours,
  // white on the others, so that it stays visible on the white disc too.
  static Image markFor(const Color& color);

 private:
  void build();

  Color selectedColor_;
  std::shared_ptr<ScrollView> scrollPad_;
  TextColorPelleteDelegate* delegate_ = nullptr;
};

}  // namespace lv
