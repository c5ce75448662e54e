#pragma once
// The text tool's pad: the picture with a row of three buttons in the bottom bar
// (font, colour, add text). Every text is a sticker holding a label, laid over
// the shown picture. A new text starts empty and white in the middle of the
// picture with the keyboard up; the user types it in the input bar riding on the
// keyboard, drags, scales and turns it, changes its font and colour from two
// palettes over the bottom bar, re-types it with a tap and deletes it with its
// corner handle. "Apply" takes getResultImage: the shown picture with its
// stickers rendered at the screen's scale and drawn over the full-size picture.
//
// While a text is typed the pad asks the editor to clear its navigation bar
// (TextImagePadDelegate::hideNavigationBar) and shrinks the shown picture into
// the room above the keyboard.
//
// Ownership: the pad holds the editor strongly while it is on the screen, so a
// report it deferred still finds it; it lets go when it leaves the screen (the
// editor closing it, or the app going away), which breaks the cycle with the
// editor that owns it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/EditorPadDelegates.h"
#include "editor/ImagePadView.h"
#include "platform/core/Translate.h"
#include "platform/runtime/RunLoop.h"
#include "platform/ui/TextField.h"
#include "tools/text/QXStickerView.h"
#include "tools/text/TextColorPellete.h"
#include "tools/text/TextFontPallete.h"

namespace lv {

class BarButtonItem;
class Button;
class GestureRecognizer;
class Toolbar;
struct Notification;

class TextImagePad : public ImagePadView,
                     public QXStickerViewDelegate,
                     public TextFontPelleteDelegate,
                     public TextColorPelleteDelegate,
                     public TextFieldDelegate {
 public:
  // The hidden field that brings up the keyboard and the input bar's field.
  static constexpr int kTextFieldTag = 101;
  static constexpr int kInputFieldTag = 102;
  // The first text comes this long after the pad opens (single precision).
  static constexpr double kFirstTextDelay = static_cast<double>(0.3f);
  // The editing options switch over this long; the picture moves over kFitDuration.
  static constexpr double kOptionsDuration = static_cast<double>(0.1f);
  static constexpr double kFitDuration = static_cast<double>(0.3f);
  // A new text's size, and what its label's height adds to the measured line.
  static constexpr double kFontSize = 48;
  static constexpr double kLabelExtraHeight = 14;
  static constexpr const char* kPlaceholder = N_("Begin Typing...");

  explicit TextImagePad(const Rect& frame);
  ~TextImagePad() override;

  // The catalogue row's factory: the pad on the request's frame and picture, with
  // the editor as its delegate.
  static std::shared_ptr<View> makePad(const PadRequest& request);
  void initWithFrameImage(const Rect& frame, const Image& image) override;
  std::string kindName() const override { return "TextImagePad"; }

  std::shared_ptr<TextImagePadDelegate> delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<TextImagePadDelegate> delegate);

  // ---- Texts ----
  // Adds an empty white text in the middle of the picture and starts typing it.
  void onClickAddText();
  // A tap on the pad: a sticker under it is re-typed; a tap on the picture
  // outside every sticker and the bottom bar switches the editing options off
  // while the keyboard is down.
  void tapHandler(GestureRecognizer& recognizer);
  // Touches that reach the pad itself: they select, drag, scale, turn and delete
  // the stickers whose parts lie outside the picture (and so outside its touch
  // area). Ignored while a text is typed.
  void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
  void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
  void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
  void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

  std::optional<bool> stickerViewDidBeginEditing(QXStickerView& sticker) override;
  void stickerViewDidTap(QXStickerView& sticker) override;
  bool stickerViewDidClose(QXStickerView& sticker) override;

  // ---- Editing options and palettes ----
  // On: the font and colour buttons show beside the add-text button. Off: only
  // the add-text button, in the middle; no sticker is current.
  void onEditingOptions();
  void offEditingOptions();
  void onClickFontOptions();
  void onClickColorOptions();
  void textFontSelectedDelegateAction(const std::string& font) override;
  void colorSelectedDelegateAction(const Color& color) override;

  // ---- Result and screen changes ----
  Image getResultImage() override;
  void updateScreenOnCnageOrientation() override;
  void removeFromSuperview() override;

  // ---- Typing ----
  // Builds the hidden field, the input field and the input bar.
  void addToolbarWithTextField();
  void keyboardWillShow(const Notification& notification);
  // Fits the picture into the room above the keyboard.
  void updateImageFrameWithAnimation(const Notification& notification);
  std::optional<bool> textFieldShouldChangeCharactersInRangeReplacementString(TextField& field, TextRange range,
                                                                              const std::string& string) override;
  // "Done" and the return key end typing.
  void onClickDone();
  std::optional<bool> textFieldShouldReturn(TextField& field) override;
  void textFieldDidEndEditing(TextField& field) override;

  // ---- Properties ----
  float viewWidth() const { return viewWidth_; }
  float viewHeight() const { return viewHeight_; }
  bool isEditingOn() const { return isEditingOn_; }
  bool isKeyboardUp() const { return isKeyboardUp_; }
  Rect imageFrame() const { return imageFrame_; }
  Rect btnColorFrame() const { return btnColorFrame_; }
  Rect btnAddTextFrame() const { return btnAddTextFrame_; }
  Point touchStart() const { return touchStart_; }
  Point touchStartForScale() const { return touchStartForScale_; }
  const std::optional<Color>& selectedColor() const { return selectedColor_; }
  const std::string& selectedFont() const { return selectedFont_; }
  Button* btnFont() const { return btnFont_.get(); }
  Button* btnColor() const { return btnColor_.get(); }
  Button* btnAddText() const { return btnAddText_.get(); }
  TextColorPellete* viewColorPallete() const { return viewColorPallete_.get(); }
  TextFontPallete* viewFontPallete() const { return viewFontPallete_.get(); }
  TextField* textField() const { return textField_.get(); }
  TextField* inputField() const { return inputField_.get(); }
  Toolbar* toolBar() const { return toolBar_.get(); }
  QXStickerView* currentSelectedSticker() const { return currentSelectedSticker_.get(); }
  const std::vector<std::shared_ptr<QXStickerView>>& stickers() const { return stickers_; }

 protected:
  void didMoveToWindow() override;

 private:
  void buildButtons();
  void observeKeyboard();
  void stopObservingKeyboard();
  // Off the screen: typing ends, no more keyboard reports or deferred text, and
  // the editor is let go.
  void leaveScreen();
  // Takes first responder from both fields.
  void endTyping();
  void hideNavigationBar(bool hide);
  void setAllStickersKeyboardUp();
  void closePalettes();
  void removeSticker(QXStickerView* sticker);
  // Sizes the current label to `text` and the sticker around it, keeping the
  // sticker's centre, scale and angle; `typing` also makes it the label's text.
  void refitCurrentSticker(const std::string& text, bool typing);
  std::shared_ptr<QXStickerView> stickerFor(const QXStickerView& sticker) const;
  // A label's own size for a text: the measured line, kLabelExtraHeight higher.
  static Size labelSizeFor(const std::string& text, const std::string& font, double fontSize);
  // What a sticker is called for assistive tools and scripts: its text.
  static std::string stickerLabelFor(const std::string& text);
  // Runs `step` later only if the pad still exists then.
  std::function<void(bool)> whilePadLives(std::function<void(TextImagePad&)> step);

  // The editor: held while the pad is on the screen, and known without being held
  // while it is away (taken back should the pad come on the screen again).
  std::shared_ptr<TextImagePadDelegate> delegate_;
  std::weak_ptr<TextImagePadDelegate> delegateWhileAway_;

  float viewWidth_ = 0;
  float viewHeight_ = 0;
  bool isEditingOn_ = false;
  bool isKeyboardUp_ = false;
  Rect imageFrame_;
  Rect btnColorFrame_;
  Rect btnAddTextFrame_;
  Point touchStart_;
  Point touchStartForScale_;
  // A scale-handle drag the pad drives began with the current touch.
  bool resizing_ = false;
  std::optional<Color> selectedColor_;
  std::string selectedFont_;

  std::shared_ptr<View> buttonHolder_;
  std::shared_ptr<Button> btnFont_;
  std::shared_ptr<Button> btnColor_;
  std::shared_ptr<Button> btnAddText_;
  std::shared_ptr<TextColorPellete> viewColorPallete_;
  std::shared_ptr<TextFontPallete> viewFontPallete_;
  std::shared_ptr<TextField> textField_;
  std::shared_ptr<TextField> inputField_;
  std::shared_ptr<Toolbar> toolBar_;
  std::shared_ptr<BarButtonItem> doneItem_;
  std::shared_ptr<QXStickerView> currentSelectedSticker_;
  std::vector<std::shared_ptr<QXStickerView>> stickers_;

  bool observingKeyboard_ = false;
  RunLoop::TimerId firstText_ = 0;
  // Tells an editing options switch that a later one has taken over.
  unsigned optionsGeneration_ = 0;
};

}  // namespace lv
