/*
 * Builds a panel that slides up from below the screen, with a centred row of width buttons and a
 * horizontally scrolling row of colour discs. initWithFrameColorWidthDelegate builds the panel
 * hidden below the screen and marks the given colour and width. colorSelectionPadShow slides it in
 * or out. A tap reports the choice to a weakly held delegate and keeps it in selectedColor_ or
 * selectedBorderWidth_. Buttons are found again by their position among the rows' subviews, so
 * each row must hold only its buttons, in creation order.
 */
#include "tools/draw/ColorPadView.h"

#include <string>

#include "editor/SharedModel.h"
#include "platform/core/Translate.h"
#include "platform/graphics/Artwork.h"
#include "platform/runtime/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tools/draw/ColorList.h"

namespace lv {

namespace {

// The rows' numbers on the phone and on the iPad, in points.
struct PadLayout {
  // The width row is centred within the panel at this width.
  double widthRowWidth;
  double widthRowHeight;  // also the side of a width button
  double colorRowHeight;
  // The distance between the left edges of neighbouring discs: on the phone a 32-point disc in a
  // 45-point step leaves a 13-point gap.
  double colorSpacing;
  double colorDiameter;
};
constexpr PadLayout kPhoneLayout{220, 35, 42, 45, 32};
constexpr PadLayout kTabletLayout{264, 44, 44, 61, 38};

// The layout is picked on each call from the device, not once per pad.
const PadLayout& layout() { return Device::current().isPad() ? kTabletLayout : kPhoneLayout; }

// The colour buttons sit 2 points below the top of their row.
constexpr double kColorTop = 2;
// The mark a chosen colour shows over its disc.
constexpr const char* kColorMark = "size6_selected.png";
const Color kPanelColor(28 / 255.0, 28 / 255.0, 28 / 255.0, 1);

// For example, tag 3 marked gives "size3_selected.png", and unmarked gives "size3.png".
std::string widthImageName(int tag, bool marked) {
  return "size" + std::to_string(tag) + (marked ? "_selected" : "") + ".png";
}

}  // namespace

std::shared_ptr<ColorPadView> ColorPadView::create(const Rect& frame, const Color& color, float width,
                                                   std::weak_ptr<ColorPadDelegate> delegate) {
  auto pad = std::make_shared<ColorPadView>(frame);
  pad->initWithFrameColorWidthDelegate(color, width, std::move(delegate));
  return pad;
}

// This is the factory signature the tool catalogue expects; the requesting editor becomes the
// delegate.
std::shared_ptr<View> ColorPadView::makePad(const PadRequest& request) {
  return create(request.frame, request.color, request.width, request.editor);
}

void ColorPadView::initWithFrameColorWidthDelegate(const Color& color, float width,
                                                   std::weak_ptr<ColorPadDelegate> delegate) {
  selectedColor_ = color;
  selectedBorderWidth_ = width;
  delegate_ = std::move(delegate);
  setBackgroundColor(Color::clear());
  setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);

  // The panel starts in its hidden frame, just below the screen's bottom edge.
  scrollPad_ = ScrollView::create(hiddenPanelFrame());
  scrollPad_->setBackgroundColor(kPanelColor);
  scrollPad_->setClipsToBounds(true);
  scrollPad_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
  // A tap on the panel calls hideScrollPad.
  scrollPad_->addGestureRecognizer(
      std::make_shared<TapGestureRecognizer>([this](GestureRecognizer&) { hideScrollPad(); }));
  addSubview(scrollPad_);

  addWidthRow();
  addColorRow();

  // The width 2t + 1 marks button t (3 → 1, 13 → 6); a width outside 3 to 13
  // marks nothing.
  const int tag = static_cast<int>(selectedBorderWidth_ * 0.5f);
  if (Button* marked = widthButton(tag)) markWidthButton(*marked, true);
}

void ColorPadView::addWidthRow() {
  const PadLayout& l = layout();
  const double panelWidth = scrollPad_->bounds().width();
  // Centred horizontally: on a 375-point phone, x = (375 − 220) / 2 = 77.5.
  widthRow_ = ScrollView::create(Rect((panelWidth - l.widthRowWidth) / 2, 0, l.widthRowWidth, l.widthRowHeight));
  widthRow_->setTag(kWidthRowTag);
  widthRow_->setClipsToBounds(true);
  widthRow_->setAutoresizingMask(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin |
                                 Autoresizing::FlexibleBottomMargin);
  scrollPad_->addSubview(widthRow_);

  const double side = l.widthRowHeight;
  for (int tag = 1; tag <= kWidthCount; ++tag) {
    // Button t sits at side × (t − 1): on the phone, button 3 is at x = 70.
    auto button = Button::create(ButtonType::Custom, Rect(side * (tag - 1), 0, side, side));
    button->setTag(tag);
    button->setAccessibilityLabel(substitute(_("Width %s"), std::to_string(static_cast<int>(widthForTag(tag)))));
    markWidthButton(*button, false);
    button->addTarget(ControlEvent::TouchUpInside, [this](Control& sender) { selectDrawSize(sender); });
    widthRow_->addSubview(button);
  }
}

void ColorPadView::addColorRow() {
  const PadLayout& l = layout();
  const double width = scrollPad_->bounds().width();
  // The colour row begins at the width row's bottom edge, at y 35 on the phone.
  colorRow_ = ScrollView::create(Rect(0, widthRow_->frame().maxY(), width, l.colorRowHeight));
  colorRow_->setTag(kColorRowTag);
  colorRow_->setClipsToBounds(true);
  colorRow_->setShowsHorizontalScrollIndicator(false);
  colorRow_->setAutoresizingMask(Autoresizing::FlexibleWidth);
  scrollPad_->addSubview(colorRow_);

  const auto& colors = ColorList::colors();
  const double d = l.colorDiameter;
  for (int i = 0; i < ColorList::kCount; ++i) {
    auto button = Button::create(ButtonType::Custom, Rect(l.colorSpacing * i, kColorTop, d, d));
    button->setBackgroundColor(colors[static_cast<std::size_t>(i)]);
    button->setCornerRadius(d / 2);
    button->setClipsToBounds(true);
    button->setAccessibilityLabel(substitute(_("Color %s"), std::to_string(i + 1)));
    // Only a disc whose colour equals the selected colour gets the mark, so a colour outside the
    // list marks none.
    if (colors[static_cast<std::size_t>(i)] == selectedColor_) button->setImageNamed(kColorMark);
    button->addTarget(ControlEvent::TouchUpInside, [this](Control& sender) { selectDrawColor(sender); });
    colorRow_->addSubview(button);
  }
  // A content height of 0 leaves only horizontal scrolling: 32 × 45 = 1440 points on the phone.
  colorRow_->setContentSize(Size(ColorList::kCount * l.colorSpacing, 0));
}

Button* ColorPadView::widthButton(int tag) const {
  if (tag < 1 || tag > kWidthCount) return nullptr;
  // The index is tag − 1 because width buttons were added in tag order starting at 1.
  return dynamic_cast<Button*>(widthRow_->subviews()[static_cast<std::size_t>(tag - 1)].get());
}

Button* ColorPadView::colorButton(int index) const {
  if (index < 0 || index >= ColorList::kCount) return nullptr;
  return dynamic_cast<Button*>(colorRow_->subviews()[static_cast<std::size_t>(index)].get());
}

void ColorPadView::markWidthButton(Button& button, bool marked) {
  button.setImageNamed(widthImageName(button.tag(), marked));
}

// ---- Sliding ----

Rect ColorPadView::hiddenPanelFrame() const {
  const Rect screen = Device::current().screenBounds();
  const SharedModel& model = SharedModel::sharedInstance();
  // The panel's height is the editor's bottom view height plus the bottom inset, and y = screen
  // height puts it just off screen.
  return {0, screen.height(), screen.width(), model.bottomViewHeight() + model.edgeInset().bottom};
}

Rect ColorPadView::shownPanelFrame() const {
  const Rect hidden = hiddenPanelFrame();
  // The shown frame is the hidden frame moved up by its own height.
  return hidden.offset(0, -hidden.height());
}

bool ColorPadView::isColorPadVisible() const {
  // The model value: where the latest slide ends, whether or not it has.
  return scrollPad_->frame().y() != Device::current().screenBounds().height();
}

void ColorPadView::colorSelectionPadShow(bool show) {
  setHidden(false);
  const double height = scrollPad_->frame().height();
  Rect from = show ? hiddenPanelFrame() : shownPanelFrame();
  Rect to = show ? shownPanelFrame() : hiddenPanelFrame();
  // Both ends keep the panel's current height, so only its position animates.
  from.size.height = to.size.height = height;
  // The slide starts from its own start place, whatever was moving before.
  scrollPad_->removeAllAnimations();
  // The panel snaps to the start frame before the animation, so a reversed slide does not begin
  // mid-way.
  scrollPad_->setFrame(from);
  std::weak_ptr<View> weak = weak_from_this();
  View::animate(
      kSlideDuration, 0, AnimationOptions{AnimationCurve::EaseOut}, [this, to] { scrollPad_->setFrame(to); },
      [weak, show](bool) {
        auto self = std::static_pointer_cast<ColorPadView>(weak.lock());
        // A slide-in that started meanwhile keeps the pad on screen.
        if (self && !show && !self->isColorPadVisible()) self->setHidden(true);
      });
}

// ---- Choosing ----

void ColorPadView::selectDrawSize(Control& sender) {
  // Every width mark is cleared before the tapped button is marked, so only one stays marked.
  for (int tag = 1; tag <= kWidthCount; ++tag) markWidthButton(*widthButton(tag), false);
  auto* tapped = dynamic_cast<Button*>(&sender);
  if (!tapped) return;
  markWidthButton(*tapped, true);
  selectedBorderWidth_ = widthForTag(tapped->tag());
  // If the delegate is gone, the new width is only kept locally.
  if (auto delegate = delegate_.lock()) delegate->widthSelectedDelegateAction(selectedBorderWidth_);
}

void ColorPadView::selectDrawColor(Control& sender) {
  // The search stops at the first disc that matches the current selection and removes its mark.
  for (const auto& view : colorRow_->subviews()) {
    auto* button = dynamic_cast<Button*>(view.get());
    if (button && button->backgroundColor() == selectedColor_) {
      button->setImage(Image());
      break;
    }
  }
  auto* tapped = dynamic_cast<Button*>(&sender);
  if (!tapped) return;
  tapped->setImageNamed(kColorMark);
  // The new selection is read back from the tapped disc's background colour.
  selectedColor_ = tapped->backgroundColor();
  if (auto delegate = delegate_.lock()) delegate->colorSelectedDelegateAction(selectedColor_);
}

void ColorPadView::touchesEnded(const TouchSet& touches, const TouchEvent&) {
  // Only a touch on the transparent area around the panel, and only while the
  // panel is in view or on its way in.
  if (touches.anyObject().view() == this && isColorPadVisible()) colorSelectionPadShow(false);
}

}  // namespace lv
