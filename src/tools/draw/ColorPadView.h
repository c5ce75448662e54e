#pragma once
// The "Color" tool: a panel that slides up from the bottom edge of the screen
// with two rows, six line widths (3 to 13 points) and a horizontally scrolling
// row of the 32 drawing colours. A tap on a width or a colour marks it and
// reports it to the delegate at once, leaving the panel open; a tap anywhere else
// (on the panel between the buttons, or outside it) slides the panel away.
//
// The view itself covers the screen and is transparent; the editor makes it once,
// on the first use of the tool, and shows and hides its panel from then on.

#include <memory>

#include "editor/EditorPadDelegates.h"
#include "editor/ToolPad.h"
#include "platform/ui/ScrollView.h"

namespace lv {

class Button;
class Control;

class ColorPadView : public View, public ToolPad {
 public:
  // The tags of the two rows; the width buttons carry tags 1 to 6.
  static constexpr int kWidthRowTag = 12121;
  static constexpr int kColorRowTag = 23232;
  static constexpr int kWidthCount = 6;
  static constexpr double kSlideDuration = 0.3;

  // initWithFrame:Color:Width:Delegate: builds the view, the panel in its hidden
  // place and both rows, and marks the given colour and width.
  static std::shared_ptr<ColorPadView> create(const Rect& frame, const Color& color, float width,
                                              std::weak_ptr<ColorPadDelegate> delegate);
  // The catalogue row's factory: the screen, the stored colour and width, the
  // editor as delegate.
  static std::shared_ptr<View> makePad(const PadRequest& request);
  explicit ColorPadView(const Rect& frame) : View(frame) {}
  std::string kindName() const override { return "ColorPadView"; }

  // The line width a width button stands for: 2 × tag + 1.
  static float widthForTag(int tag) { return static_cast<float>(2 * tag + 1); }

  // Slides the panel in (true) or out (false) over 0.3 seconds.
  void colorSelectionPadShow(bool show) override;
  // The action of the panel's single-tap recogniser.
  void hideScrollPad() { colorSelectionPadShow(false); }
  // True when the panel's latest slide ends in view: from the start of a
  // slide-in to the start of a slide-out.
  bool isColorPadVisible() const override;

  // The button actions.
  void selectDrawSize(Control& sender);
  void selectDrawColor(Control& sender);

  void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;

  const Color& selectedColor() const { return selectedColor_; }
  float selectedBorderWidth() const { return selectedBorderWidth_; }
  ScrollView* scrollPad() const { return scrollPad_.get(); }
  ScrollView* widthRow() const { return widthRow_.get(); }
  ScrollView* colorRow() const { return colorRow_.get(); }
  // Width button 1 to 6; colour button 0 to 31 in row order.
  Button* widthButton(int tag) const;
  Button* colorButton(int index) const;

 private:
  void initWithFrameColorWidthDelegate(const Color& color, float width, std::weak_ptr<ColorPadDelegate> delegate);
  void addWidthRow();
  void addColorRow();
  // The panel's frame in view and out of view (below the screen's bottom edge).
  Rect shownPanelFrame() const;
  Rect hiddenPanelFrame() const;
  void markWidthButton(Button& button, bool marked);

  Color selectedColor_;
  float selectedBorderWidth_ = 0;
  std::weak_ptr<ColorPadDelegate> delegate_;
  std::shared_ptr<ScrollView> scrollPad_;
  std::shared_ptr<ScrollView> widthRow_;
  std::shared_ptr<ScrollView> colorRow_;
};

}  // namespace lv
