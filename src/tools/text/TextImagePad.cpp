/*
 * Runs the text tool over an image. The user adds text stickers on the picture, types into them
 * from a bar above the keyboard, picks their font and colour from palettes, and moves and resizes
 * them by touch; getResultImage flattens them onto the image. initWithFrameImage builds the
 * bottom-bar buttons, observes the keyboard and creates a hidden text field whose accessory
 * toolbar holds the visible input field, then schedules a first empty text. Each edit in a field
 * goes to refitCurrentSticker, which resizes the selected sticker around its label; when the input
 * field's editing ends, the picture's size is restored and an empty sticker is dropped. Touch,
 * tap, keyboard and animation paths share isKeyboardUp_, currentSelectedSticker_ and
 * optionsGeneration_.
 */
#include "tools/text/TextImagePad.h"

#include <algorithm>

#include "editor/CommonMethodsHelper.h"
#include "editor/SharedModel.h"
#include "imaging/ImageEffects.h"
#include "platform/core/Translate.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLine.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlStyle.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Toolbar.h"

namespace lv {

namespace {

// The button holder in the bottom bar, and the step between its buttons.
constexpr float kHolderWidth = 216;
constexpr float kHolderHeight = 50;
// Buttons are viewHeight_ + kButtonExtraWidth = 64 wide at x 0, 76 and 152, so the third ends at
// 216, the holder's width.
constexpr double kButtonStep = 76;
constexpr double kButtonExtraWidth = 14;

}  // namespace

TextImagePad::TextImagePad(const Rect& frame) : ImagePadView(frame) {}

TextImagePad::~TextImagePad() {
  stopObservingKeyboard();
  // Cancelling here keeps a pending first text from firing after the pad is gone.
  if (firstText_) RunLoop::main().cancel(firstText_);
  // What may outlive the pad (the input bar stays with the keyboard while it
  // leaves, a touch keeps its sticker) must not call back into it.
  if (textField_) textField_->setDelegate(nullptr);
  if (inputField_) inputField_->setDelegate(nullptr);
  if (doneItem_) doneItem_->setAction(nullptr);
  for (const auto& sticker : stickers_) sticker->setStickerViewDelegate(nullptr);
  if (viewFontPallete_) viewFontPallete_->setDelegate(nullptr);
  if (viewColorPallete_) viewColorPallete_->setDelegate(nullptr);
}

std::shared_ptr<View> TextImagePad::makePad(const PadRequest& request) {
  auto pad = create<TextImagePad>(request.frame, request.image);
  pad->setDelegate(request.editor);
  return pad;
}

// The weak copy lets didMoveToWindow take the delegate back after leaveScreen dropped the strong
// one.
void TextImagePad::setDelegate(std::shared_ptr<TextImagePadDelegate> delegate) {
  delegateWhileAway_ = delegate;
  delegate_ = std::move(delegate);
}

// Wraps an animation completion so that step runs only while the pad still exists. The finished
// flag is ignored, so step runs whether or not the animation completed.
std::function<void(bool)> TextImagePad::whilePadLives(std::function<void(TextImagePad&)> step) {
  std::weak_ptr<View> weak = weak_from_this();
  return [weak, step = std::move(step)](bool) {
    if (auto self = weak.lock()) step(static_cast<TextImagePad&>(*self));
  };
}

// ---- Set-up ----

void TextImagePad::initWithFrameImage(const Rect& frame, const Image& image) {
  ImagePadView::initWithFrameImage(frame, image);
  stickers_.clear();
  viewWidth_ = kHolderWidth;
  viewHeight_ = kHolderHeight;
  imgView_->setUserInteractionEnabled(true);
  // imageFrame_ is the picture's frame before any keyboard fit; updateImageFrameWithAnimation
  // measures against it.
  imageFrame_ = imgView_->frame();
  // Matches the font palette's default, so a first text and the palette agree.
  selectedFont_ = TextFontPallete::kFonts[0];

  auto tap = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& r) { tapHandler(r); });
  tap->setNumberOfTapsRequired(1);
  tap->setNumberOfTouchesRequired(1);
  addGestureRecognizer(tap);

  // Buttons must exist before any text is added, because onEditingOptions moves btnAddText_ and
  // shows btnFont_ and btnColor_. The text fields must exist before onClickAddText focuses
  // textField_.
  buildButtons();
  observeKeyboard();
  addToolbarWithTextField();

  // Opening the tool adds a first, empty text at once.
  std::weak_ptr<TextImagePad> weak = std::static_pointer_cast<TextImagePad>(shared_from_this());
  // Held weakly, so the call is skipped if the pad is gone. firstText_ is cleared first so that
  // leaveScreen and the destructor do not cancel a timer that has already fired.
  firstText_ = RunLoop::main().after(kFirstTextDelay, weak, [](TextImagePad& pad) {
    pad.firstText_ = 0;
    pad.onClickAddText();
  });
}

void TextImagePad::buildButtons() {
  buttonHolder_ = View::create(Rect(0, 0, viewWidth_, viewHeight_));
  buttonHolder_->setBackgroundColor(Color::clear());
  const Rect bar = viewBottomBack_->bounds();
  buttonHolder_->setCenter(bar.center());
  // Flexible side and top margins keep the holder centred across the bar and at its bottom as the
  // bar resizes.
  buttonHolder_->setAutoresizingMask(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin |
                                     Autoresizing::FlexibleTopMargin);
  viewBottomBack_->addSubview(buttonHolder_);

  // Each row names the member to fill, so the loop both builds a button and stores it.
  struct ButtonRow {
    std::shared_ptr<Button>* button;
    const char* image;
    const char* label;
    void (TextImagePad::*action)();
  };
  const ButtonRow rows[] = {
      {&btnFont_, "text_font", _("Font"), &TextImagePad::onClickFontOptions},
      {&btnColor_, "text_color", _("Text Color"), &TextImagePad::onClickColorOptions},
      {&btnAddText_, "text_add", _("Add Text"), &TextImagePad::onClickAddText},
  };
  for (std::size_t k = 0; k < std::size(rows); ++k) {
    auto button = Button::create(ButtonType::Custom, Rect(kButtonStep * static_cast<double>(k), 0,
                                                          viewHeight_ + kButtonExtraWidth, viewHeight_));
    button->setCenter({button->center().x, buttonHolder_->frame().height() / 2});
    button->setBackgroundColor(Color::clear());
    button->setImageNamed(rows[k].image);
    button->setAccessibilityLabel(rows[k].label);
    button->addTarget(ControlEvent::TouchUpInside, [this, action = rows[k].action] { (this->*action)(); });
    buttonHolder_->addSubview(button);
    *rows[k].button = button;
  }
  // Both frames are saved after layout. onEditingOptions returns Add Text to its own slot, and
  // offEditingOptions slides it into the colour button's slot while font and colour hide.
  btnColorFrame_ = btnColor_->frame();
  btnAddTextFrame_ = btnAddText_->frame();
}

void TextImagePad::hideNavigationBar(bool hide) {
  if (delegate_) delegate_->hideNavigationBar(hide);
}

void TextImagePad::setAllStickersKeyboardUp() {
  for (const auto& sticker : stickers_) sticker->updateIfKeyboardUp(true);
}

// ---- Texts ----

void TextImagePad::onClickAddText() {
  // A text still being typed is finished first (the button lies under the
  // keyboard, but a script or a click through it can reach it): the new text
  // then starts typing from a keyboard that comes up afresh.
  if (isKeyboardUp_) endTyping();
  // The empty string gives the label the font's line height plus kLabelExtraHeight; typing widens
  // it later.
  const Size size = labelSizeFor("", selectedFont_, kFontSize);
  auto label = CustomLabel::create(Rect(0, 0, size.width, size.height));
  label->setText("");
  label->setFont(selectedFont_);
  label->setFontSize(kFontSize);
  label->setFillColor(Color::whiteColor());

  // The sticker is the label plus kMargin on each side; its starting origin is replaced by the
  // centring below.
  const double margins = 2 * QXStickerView::kMargin;
  auto sticker = QXStickerView::create(Rect(150, 150, size.width + margins, size.height + margins));
  sticker->setTag(0);
  sticker->setStickerViewDelegate(this);
  sticker->setContentView(label);
  sticker->setAccessibilityLabel(stickerLabelFor(""));
  sticker->updateContentViewFrame();
  sticker->showEditingHandles();
  sticker->updateIfKeyboardUp(true);

  const Rect shown = imgView_->bounds();
  sticker->setCenter({shown.width() / 2, shown.height() / 2});
  imgView_->addSubview(sticker);
  // The bottom bar stays in front of the picture view that the sticker was just added to.
  bringSubviewToFront(viewBottomBack_.get());

  stickers_.push_back(sticker);
  currentSelectedSticker_ = sticker;
  // The hidden textField_ takes focus; keyboardWillShow then hands the focus to the input field on
  // the accessory bar.
  textField_->becomeFirstResponder();
  onEditingOptions();
  hideNavigationBar(true);
}

void TextImagePad::tapHandler(GestureRecognizer& recognizer) {
  if (recognizer.state() != GestureRecognizer::State::Ended) return;
  const Point p = recognizer.locationInView(imgView_.get());
  // isEditingOn_ records whether the tap hit a sticker. Taps on the bottom bar, on a sticker or
  // during typing keep the options; other taps hide them.
  isEditingOn_ = false;
  for (const auto& sticker : stickers_) {
    if (!sticker->frame().contains(p)) continue;
    stickerViewDidTap(*sticker);
    isEditingOn_ = true;
    break;
  }
  if (viewBottomBack_->frame().contains(recognizer.locationInView(this)) || isEditingOn_ || isKeyboardUp_) return;
  // A hidden colour button means the options are already off.
  if (!btnColor_->isHidden()) offEditingOptions();
}

void TextImagePad::touchesBegan(const TouchSet& touches, const TouchEvent&) {
  // While a text is typed the stickers stay as they are, whichever view the
  // touch reaches.
  if (isKeyboardUp_ || touches.empty()) return;
  const Touch& touch = touches.anyObject();
  // In picture-view coordinates, and touchesMoved drags from this point.
  touchStart_ = touch.locationInView(imgView_.get());
  // Handles act only where the user saw them when the touch began, as on the
  // picture itself, where a hidden handle takes no touch: a touch that selects a
  // sticker does not also delete it.
  const QXStickerView* handlesShown = currentSelectedSticker_ && !currentSelectedSticker_->deleteControl()->isHidden()
                                          ? currentSelectedSticker_.get()
                                          : nullptr;
  // Every sticker is first set to the keyboard-up state; only the sticker the touch hits is set
  // back with false.
  setAllStickersKeyboardUp();
  for (const auto& sticker : stickers_) {
    if (!sticker->frame().contains(touchStart_)) continue;
    currentSelectedSticker_ = sticker;
    sticker->updateIfKeyboardUp(false);
    onEditingOptions();
    break;
  }
  const std::shared_ptr<QXStickerView> current = currentSelectedSticker_;
  // Handles act only on the sticker whose handles were showing. A touch that makes sticker B
  // current compares B with the earlier A and stops.
  if (!current || current.get() != handlesShown) return;
  const Point e = touch.locationInView(current.get());
  if (current->resizingControl()->frame().contains(e)) {
    // Resizing works in pad coordinates, so the finger's offset does not depend on the sticker's
    // own transform.
    touchStartForScale_ = touch.locationInView(this);
    resizing_ = true;
    current->resizeTranslateBegin(touchStartForScale_);
  } else if (current->deleteControl()->frame().contains(e)) {
    stickerViewDidClose(*current);
  }
}

void TextImagePad::touchesMoved(const TouchSet& touches, const TouchEvent&) {
  QXStickerView* current = currentSelectedSticker_.get();
  if (isKeyboardUp_ || !current || touches.empty()) return;
  const Touch& touch = touches.anyObject();
  if (resizing_) {
    const Point p = touch.locationInView(this);
    // The offset is from where the resize began, not from the last move.
    current->resizeTranslateMove({p.x - touchStartForScale_.x, p.y - touchStartForScale_.y});
    return;
  }
  const Point a = touch.locationInView(imgView_.get());
  // Dragging happens only while the finger is over the sticker; a finger that outruns it drags
  // nothing until it is back inside.
  if (!current->frame().contains(a)) return;
  const Point c = current->center();
  // A sticker centred at (100, 100) with touchStart_ at (90, 95) and the finger at (96, 97) moves
  // to (106, 102). touchStart_ then follows the finger, so each move adds only its own offset.
  current->setCenter({c.x + a.x - touchStart_.x, c.y + a.y - touchStart_.y});
  touchStart_ = a;
}

void TextImagePad::touchesEnded(const TouchSet& touches, const TouchEvent&) {
  QXStickerView* current = currentSelectedSticker_.get();
  if (current && resizing_ && !touches.empty()) current->resizeTranslateEnd(touches.anyObject().locationInView(this));
  touchStartForScale_ = Point();
  resizing_ = false;
}

void TextImagePad::touchesCancelled(const TouchSet&, const TouchEvent&) {
  // A cancelled touch ends resizing without calling resizeTranslateEnd.
  touchStartForScale_ = Point();
  resizing_ = false;
}

// Returns whether typing is in progress; the sticker becomes current and the options show only
// when it is not.
std::optional<bool> TextImagePad::stickerViewDidBeginEditing(QXStickerView& sticker) {
  if (!isKeyboardUp_) {
    setAllStickersKeyboardUp();
    currentSelectedSticker_ = std::static_pointer_cast<QXStickerView>(sticker.shared_from_this());
    onEditingOptions();
  }
  return isKeyboardUp_;
}

void TextImagePad::stickerViewDidTap(QXStickerView& sticker) {
  if (isKeyboardUp_) return;
  // Only a sticker held in stickers_ becomes current and loads its text into the input field. An
  // unknown one still brings up the keyboard for whichever sticker is current.
  if (std::shared_ptr<QXStickerView> known = stickerFor(sticker)) {
    currentSelectedSticker_ = known;
    const CustomLabel* label = known->contentView();
    inputField_->setText(label && label->text() ? *label->text() : "");
  }
  setAllStickersKeyboardUp();
  textField_->becomeFirstResponder();
  onEditingOptions();
  hideNavigationBar(true);
}

bool TextImagePad::stickerViewDidClose(QXStickerView& sticker) {
  removeSticker(&sticker);
  offEditingOptions();
  return true;
}

std::shared_ptr<QXStickerView> TextImagePad::stickerFor(const QXStickerView& sticker) const {
  auto found = std::find_if(stickers_.begin(), stickers_.end(), [&](const auto& s) { return s.get() == &sticker; });
  return found == stickers_.end() ? nullptr : *found;
}

void TextImagePad::removeSticker(QXStickerView* sticker) {
  if (!sticker) return;
  // keep holds the sticker alive through removeFromSuperview and the erase, since the pointer is
  // still compared after both.
  std::shared_ptr<View> keep = sticker->shared_from_this();
  sticker->removeFromSuperview();
  std::erase_if(stickers_, [sticker](const auto& s) { return s.get() == sticker; });
  if (currentSelectedSticker_.get() == sticker) currentSelectedSticker_.reset();
}

// ---- Editing options and palettes ----

void TextImagePad::onEditingOptions() {
  // Only the latest switch finishes: a quick "on" then "off" (a tap on a delete
  // handle) must not show the buttons again after they were hidden.
  const unsigned generation = ++optionsGeneration_;
  View::animate(
      kOptionsDuration, [this] { btnAddText_->setFrame(btnAddTextFrame_); },
      whilePadLives([generation](TextImagePad& pad) {
        // A later on or off call has advanced the counter, so this completion is stale and does
        // nothing.
        if (generation != pad.optionsGeneration_) return;
        pad.btnFont_->setHidden(false);
        pad.btnColor_->setHidden(false);
        pad.closePalettes();
      }));
}

void TextImagePad::offEditingOptions() {
  const unsigned generation = ++optionsGeneration_;
  View::animate(
      kOptionsDuration,
      [this] {
        btnFont_->setHidden(true);
        btnColor_->setHidden(true);
        btnAddText_->setFrame(btnColorFrame_);
      },
      whilePadLives([generation](TextImagePad& pad) {
        if (generation != pad.optionsGeneration_) return;
        pad.setAllStickersKeyboardUp();
        // The selection is dropped only after the hide finishes and no newer switch followed.
        pad.currentSelectedSticker_.reset();
        pad.closePalettes();
      }));
}

void TextImagePad::closePalettes() {
  if (viewFontPallete_) viewFontPallete_->removeFromSuperview();
  viewFontPallete_.reset();
  if (viewColorPallete_) viewColorPallete_->removeFromSuperview();
  viewColorPallete_.reset();
}

void TextImagePad::onClickFontOptions() {
  // A second tap while the palette is open does nothing. The font and colour palettes can both be
  // open, and the later one is in front.
  if (viewFontPallete_) return;
  const Rect bar = viewBottomBack_->frame();
  viewFontPallete_ = TextFontPallete::create(Rect(0, 0, bar.width(), bar.height()), selectedFont_, this);
  viewBottomBack_->addSubview(viewFontPallete_);
  viewBottomBack_->bringSubviewToFront(viewFontPallete_.get());
}

void TextImagePad::onClickColorOptions() {
  if (viewColorPallete_) return;
  const Rect bar = viewBottomBack_->frame();
  viewColorPallete_ = TextColorPellete::create(Rect(0, 0, bar.width(), bar.height()), selectedColor_, this);
  viewBottomBack_->addSubview(viewColorPallete_);
  viewBottomBack_->bringSubviewToFront(viewColorPallete_.get());
}

// Kept for the next new text even when no sticker is selected.
void TextImagePad::textFontSelectedDelegateAction(const std::string& font) {
  selectedFont_ = font;
  QXStickerView* current = currentSelectedSticker_.get();
  if (!current || !current->contentView()) return;
  current->contentView()->setFont(font);
  // Refitting without typing changes only the size; the label keeps its text.
  refitCurrentSticker(current->contentView()->text().value_or(""), false);
}

void TextImagePad::colorSelectedDelegateAction(const Color& color) {
  selectedColor_ = color;
  QXStickerView* current = currentSelectedSticker_.get();
  if (!current || !current->contentView()) return;
  current->contentView()->setFillColor(color);
  current->updateContentViewFrame();
}

// ---- Result and screen changes ----

Image TextImagePad::getResultImage() {
  // Ending typing first lets textFieldDidEndEditing restore the picture's size and drop an empty
  // sticker before the capture.
  endTyping();
  for (const auto& sticker : stickers_) {
    sticker->updateIfKeyboardUp(true);
    // Clear borders keep the sticker outlines out of the screenshot.
    sticker->borderView()->setBorderColor(Color::clear());
    sticker->borderView()->setNeedsDisplay();
  }
  const Image base = ImagePadView::getResultImage();
  // The rendering shows where things end, not where a move after the typing is.
  imgView_->removeAllAnimations();
  const Image shown = CommonMethodsHelper::getScreenshotOfView(*imgView_);
  // With no screenshot, the base image is returned without the texts.
  return shown ? addImage(base, shown) : base;
}

void TextImagePad::updateScreenOnCnageOrientation() {
  // While the keyboard is up, the picture keeps its keyboard fit and the base layout is skipped.
  if (isKeyboardUp_) return;
  ImagePadView::updateScreenOnCnageOrientation();
}

void TextImagePad::removeFromSuperview() {
  leaveScreen();
  ImagePadView::removeFromSuperview();
}

void TextImagePad::didMoveToWindow() {
  // Off a window, the pad acts as if removed. Back on one, it regains the delegate from the weak
  // copy if the delegate is still alive, and observes the keyboard again.
  if (!window()) {
    leaveScreen();
    return;
  }
  if (!delegate_) delegate_ = delegateWhileAway_.lock();
  observeKeyboard();
}

void TextImagePad::leaveScreen() {
  if (firstText_) RunLoop::main().cancel(firstText_);
  firstText_ = 0;
  endTyping();
  stopObservingKeyboard();
  // The editor owns this pad: holding it any longer would keep both alive.
  delegate_.reset();
}

Size TextImagePad::labelSizeFor(const std::string& text, const std::string& font, double fontSize) {
  const TextLine line(text, Font::named(font, fontSize), Color::whiteColor());
  // The width is the line's advance; the height is ascent + descent + kLabelExtraHeight.
  return {line.width(), line.ascent() + line.descent() + kLabelExtraHeight};
}

std::string TextImagePad::stickerLabelFor(const std::string& text) { return text.empty() ? _("New Text") : text; }

// ---- Typing ----

void TextImagePad::observeKeyboard() {
  // The flag keeps observation single, because both initWithFrameImage and didMoveToWindow call
  // this.
  if (observingKeyboard_) return;
  observingKeyboard_ = true;
  NotificationCenter::defaultCenter().addObserver(this, Notification::keyboardWillShow,
                                                  [this](const Notification& n) { keyboardWillShow(n); });
}

void TextImagePad::stopObservingKeyboard() {
  if (!observingKeyboard_) return;
  observingKeyboard_ = false;
  NotificationCenter::defaultCenter().removeObserver(this, Notification::keyboardWillShow);
}

void TextImagePad::addToolbarWithTextField() {
  const Rect screen = Device::current().screenBounds();
  textField_ = TextField::create(Rect());
  textField_->setDelegate(this);
  textField_->setTag(kTextFieldTag);
  addSubview(textField_);

  // The input field is 100 points narrower than the screen, which leaves bar room for the flexible
  // space and Done, and it widens with the bar.
  inputField_ = TextField::create(Rect(0, 0, screen.width() - 100, 30));
  inputField_->setAutoresizingMask(Autoresizing::FlexibleWidth);
  inputField_->setDelegate(this);
  inputField_->setTag(kInputFieldTag);
  inputField_->setAccessibilityLabel(_("Typed Text"));
  if (!Device::current().isPad()) {
    textField_->setAutocorrectionType(TextAutocorrectionType::No);
    inputField_->setAutocorrectionType(TextAutocorrectionType::No);
  }
  inputField_->setBackgroundColor(Color::clear());
  inputField_->setTextColor(Color::whiteColor());
  inputField_->setBorderColor(ControlStyle::systemGrey());
  inputField_->setBorderWidth(1);
  inputField_->setCornerRadius(2);
  // The typing starts 5 points in from the border.
  auto inset = View::create(Rect(0, 0, 5, 30));
  inset->setUserInteractionEnabled(false);
  inputField_->setLeftView(inset);
  inputField_->setLeftViewMode(TextFieldViewMode::Always);
  inputField_->setFont(Font::systemFont(13));
  inputField_->setPlaceholder(_(kPlaceholder));
  inputField_->setPlaceholderColor(ControlStyle::systemGrey());

  toolBar_ = Toolbar::create(Rect(0, 400, screen.width(), ControlStyle::kToolbarHeight));
  toolBar_->setAutoresizingMask(Autoresizing::FlexibleWidth);
  toolBar_->setBarStyle(BarStyle::BlackTranslucent);
  doneItem_ = BarButtonItem::withTitle(_("Done"), BarButtonItemStyle::Done, [this](BarButtonItem&) { onClickDone(); });
  toolBar_->setItems({BarButtonItem::withCustomView(inputField_), BarButtonItem::flexibleSpace(), doneItem_});
  // As the hidden field's keyboard accessory, the toolbar and its input field appear above the
  // keyboard.
  textField_->setInputAccessoryView(toolBar_);
}

void TextImagePad::keyboardWillShow(const Notification& notification) {
  // Only the keyboard this pad brought up concerns it.
  const TextField* typing = Keyboard::shared().textField();
  // Keyboards brought up by other fields are ignored.
  if (!typing || (typing != textField_.get() && typing != inputField_.get())) return;
  toolBar_->setHidden(false);
  inputField_->becomeFirstResponder();
  const std::optional<Rect> begin = notification.rect(Notification::keyboardFrameBegin);
  // A begin frame at the screen's bottom edge means the keyboard is rising from off screen, so
  // typing starts. Any other change to a keyboard that is already up refits the picture only while
  // typing.
  if (begin && begin->y() == Device::current().screenBounds().height()) {
    isKeyboardUp_ = true;
    updateImageFrameWithAnimation(notification);
  } else if (isKeyboardUp_) {
    updateImageFrameWithAnimation(notification);
  }
  setAllStickersKeyboardUp();
}

void TextImagePad::updateImageFrameWithAnimation(const Notification& notification) {
  const Rect keyboard = notification.rect(Notification::keyboardFrameEnd).value_or(Rect());
  const Rect screen = Device::current().screenBounds();
  // With a 667-point screen and a 216-point keyboard, room is 431. A 500-point image frame gives
  // 492 > 431, so the original is rescaled to fit 375 × 431 on a 375-wide screen.
  const float room = static_cast<float>(screen.height() - (keyboard.height() + 20));
  Size size = imageFrame_.size;
  if (imageFrame_.height() - 8 > room) {
    size = CommonMethodsHelper::modifiedSizeScaledToSize(imgOrignal_.size(), Size(screen.width(), room));
    imgView_->setImage(scaledToSize(imgOrignal_, size));
  }
  const Point origin = imgView_->frame().origin;
  // In that example, the centre lands at 431 × 0.5 − 44 = 171.5.
  const float centerY = room * 0.5f - 44.0f;
  View::animate(kFitDuration, [&] {
    // The height is trimmed by 8 whether or not the picture was rescaled.
    imgView_->setFrame(Rect(origin.x, origin.y, size.width, size.height - 8));
    imgView_->setCenter({screen.midX(), centerY});
  });
}

std::optional<bool> TextImagePad::textFieldShouldChangeCharactersInRangeReplacementString(TextField& field,
                                                                                          TextRange range,
                                                                                          const std::string& string) {
  // The proposed text is rebuilt from the current text with the range clamped to it, so a range
  // past the end appends. For "Helo", location 3, length 0 and "l", it becomes "Hello".
  std::string text = field.text();
  const std::size_t at = std::min(range.location, text.size());
  text.replace(at, std::min(range.length, text.size() - at), string);
  refitCurrentSticker(text, true);
  return true;
}

void TextImagePad::refitCurrentSticker(const std::string& text, bool typing) {
  QXStickerView* sticker = currentSelectedSticker_.get();
  CustomLabel* label = sticker ? sticker->contentView() : nullptr;
  if (!label) return;
  // Measured in the label's own font, which is what it draws in.
  const Size size = labelSizeFor(text, label->font(), label->fontSize());
  // The identity transform comes first so that frames are set in untransformed space; the rotation
  // from _arg() is put back at the end.
  sticker->setTransform(AffineTransform::identity());
  const double scale = sticker->_scale();
  // The scale transform stays: the label's own bounds become `size`.
  label->setFrame(Rect(0, 0, size.width * scale, size.height * scale));
  if (typing) label->setText(text);
  const Point center = sticker->center();
  const Rect shown = label->frame();
  const double margins = 2 * QXStickerView::kMargin;
  sticker->setFrame(Rect(0, 0, shown.width() + margins, shown.height() + margins));
  // Restoring the old centre makes the sticker grow around where it was.
  sticker->setCenter(center);
  sticker->setTransform(AffineTransform::makeRotation(sticker->_arg()));
  label->setNeedsDisplay();
  sticker->setAccessibilityLabel(stickerLabelFor(label->text().value_or("")));
}

void TextImagePad::endTyping() {
  if (inputField_) inputField_->resignFirstResponder();
  if (textField_) textField_->resignFirstResponder();
}

void TextImagePad::onClickDone() { endTyping(); }

std::optional<bool> TextImagePad::textFieldShouldReturn(TextField&) {
  endTyping();
  return true;
}

void TextImagePad::textFieldDidEndEditing(TextField& field) {
  // The hidden field hands the typing to the input field; only the end of the
  // input field's editing ends the typing.
  if (&field != inputField_.get()) return;
  toolBar_->setHidden(true);
  isKeyboardUp_ = false;

  const Rect b = bounds();
  // Fits the original image to the pad's size less resizeFactor_ in height.
  const Size size =
      CommonMethodsHelper::modifiedSizeScaledToSize(imgOrignal_.size(), Size(b.width(), b.height() - resizeFactor_));
  imgView_->setImage(scaledToSize(imgOrignal_, size));
  std::weak_ptr<View> weak = weak_from_this();
  // The navigation bar returns on a later main-loop turn, and only if the pad still exists.
  RunLoop::main().async([weak] {
    if (auto self = weak.lock()) static_cast<TextImagePad&>(*self).hideNavigationBar(false);
  });
  const double centerX = center().x;
  // Centred in the height above the shared bottom view.
  const double centerY = (b.height() - SharedModel::sharedInstance().bottomViewHeight()) * 0.5;
  View::animate(kFitDuration, [&] {
    imgView_->setFrame(Rect(0, 0, size.width, size.height));
    imgView_->setCenter({centerX, centerY});
  });

  setAllStickersKeyboardUp();
  QXStickerView* current = currentSelectedSticker_.get();
  if (current) current->updateIfKeyboardUp(false);
  const CustomLabel* label = current ? current->contentView() : nullptr;
  // A sticker left empty is removed and the options switched off. With no current sticker,
  // removeSticker does nothing and the options still go off.
  if (!current || !label || label->text().value_or("").empty()) {
    removeSticker(current);
    offEditingOptions();
  }
  // Cleared so that the next typing starts empty unless stickerViewDidTap loads a sticker's text.
  inputField_->setText("");
}

}  // namespace lv
