#pragma once
// A one-line editable text. A tap (or becomeFirstResponder) starts editing: the
// field becomes the window's first responder and the on-screen keyboard comes up
// (see Keyboard). The host's keyboard types through insertText, deleteBackward and
// returnKey, always at the end of the text. Ending editing (resignFirstResponder)
// puts the keyboard away unless another field takes over at once.
//
// Text ranges are byte offsets into the UTF-8 text, always on character
// boundaries.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Control.h"
#include "platform/ui/KeyInput.h"

namespace lv {

class TextField;

struct TextRange {
  std::size_t location = 0;
  std::size_t length = 0;
  bool operator==(const TextRange&) const = default;
};

// How our delegates say "called only if the delegate implements it" (this holds
// for every delegate interface of the UI layer: text fields, scroll views,
// popovers, gesture recognisers):
//  - Every operation has a default, so an implementer overrides only what it
//    needs.
//  - An operation that answers returns std::optional; the default returns
//    std::nullopt, which means "not implemented", and the sender then does what
//    the platform does without a delegate. An answer that is a view returns
//    nullptr for "not implemented".
//  - An operation that only reports something returns void and does nothing by
//    default; calling the empty default is the same as not calling.
// Delegates are not owned: the owner of the sender sets itself and outlives it, or
// clears the delegate first.
class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual std::optional<bool> textFieldShouldBeginEditing(TextField& textField) {
    (void)textField;
    return std::nullopt;
  }
  virtual void textFieldDidBeginEditing(TextField& textField) { (void)textField; }
  virtual std::optional<bool> textFieldShouldEndEditing(TextField& textField) {
    (void)textField;
    return std::nullopt;
  }
  virtual void textFieldDidEndEditing(TextField& textField) { (void)textField; }
  // Asked before every typed change: `range` of the current text is to be
  // replaced by `string` (empty for a deletion). False keeps the text.
  virtual std::optional<bool> textFieldShouldChangeCharactersInRangeReplacementString(TextField& textField,
                                                                                      TextRange range,
                                                                                      const std::string& string) {
    (void)textField;
    (void)range;
    (void)string;
    return std::nullopt;
  }
  virtual std::optional<bool> textFieldShouldClear(TextField& textField) {
    (void)textField;
    return std::nullopt;
  }
  virtual std::optional<bool> textFieldShouldReturn(TextField& textField) {
    (void)textField;
    return std::nullopt;
  }
};

enum class TextBorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };

// When the clear button, the left view or the right view shows.
enum class TextFieldViewMode { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };

enum class TextAutocorrectionType { Default = 0, No = 1, Yes = 2 };

class TextField : public Control, public KeyInput {
 public:
  TextField();
  explicit TextField(const Rect& frame);
  ~TextField() override;

  static std::shared_ptr<TextField> create(const Rect& frame = {}) { return std::make_shared<TextField>(frame); }
  std::string kindName() const override { return "TextField"; }

  TextFieldDelegate* delegate() const { return delegate_; }
  void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }

  const std::string& text() const { return text_; }
  // Sets the text without asking the delegate or sending events.
  void setText(const std::string& text);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(const std::string& placeholder);
  Color placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(const Color& color);
  // The system font at 17 points, white, left-aligned by default.
  const Font& font() const { return font_; }
  void setFont(const Font& font);
  Color textColor() const { return textColor_; }
  void setTextColor(const Color& color);
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment);
  TextBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(TextBorderStyle style);
  // Kept for the screens that set it; the host's keyboard does not correct.
  TextAutocorrectionType autocorrectionType() const { return autocorrection_; }
  void setAutocorrectionType(TextAutocorrectionType type) { autocorrection_ = type; }

  TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
  void setClearButtonMode(TextFieldViewMode mode);
  // Views at the ends of the field, shown as their modes say (a view its mode
  // does not show now is out of the field); each keeps its size and is centred
  // vertically at its end.
  View* leftView() const { return leftView_.get(); }
  void setLeftView(std::shared_ptr<View> view);
  TextFieldViewMode leftViewMode() const { return leftViewMode_; }
  void setLeftViewMode(TextFieldViewMode mode);
  View* rightView() const { return rightView_.get(); }
  void setRightView(std::shared_ptr<View> view);
  TextFieldViewMode rightViewMode() const { return rightViewMode_; }
  void setRightViewMode(TextFieldViewMode mode);

  // Rides on top of the keyboard while this field edits (see Keyboard).
  View* inputAccessoryView() const { return inputAccessory_.get(); }
  const std::shared_ptr<View>& inputAccessoryViewShared() const { return inputAccessory_; }
  void setInputAccessoryView(std::shared_ptr<View> view) { inputAccessory_ = std::move(view); }

  bool isEditing() const { return editing_; }
  // Whether the clear button shows now, and where (bounds coordinates).
  bool isClearButtonShown() const;
  Rect clearButtonRect() const;
  // Where the text is drawn, between the end views and inside the border.
  Rect textRect() const;

  // ---- Typing, from the host's keyboard (only while editing) ----
  void insertText(const std::string& string) override;
  void deleteBackward() override;
  void returnKey() override;
  // Gives up the keyboard.
  void escapeKey() override { resignFirstResponder(); }
  // The clear button's action.
  void clearText();

  // ---- First responder ----
  bool canBecomeFirstResponder() const override { return isEnabled(); }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;

  void setEnabled(bool enabled) override;
  void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;

 protected:
  void draw(GraphicsContext& gc, const Rect& dirty) override;
  void layoutSubviews() override;
  void touchUpInside() override;

 private:
  bool shows(TextFieldViewMode mode) const;
  // Puts the end views in or out of the field as their modes say now.
  void updateEndViews();
  // Asks the delegate, then replaces `range` by `string` and reports the change.
  void replace(TextRange range, const std::string& string);
  void endEditingState();

  TextFieldDelegate* delegate_ = nullptr;
  std::string text_;
  std::string placeholder_;
  Color placeholderColor_;
  Font font_;
  Color textColor_;
  TextAlignment alignment_ = TextAlignment::Left;
  TextBorderStyle borderStyle_ = TextBorderStyle::None;
  TextAutocorrectionType autocorrection_ = TextAutocorrectionType::Default;
  TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
  std::shared_ptr<View> leftView_;
  TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
  std::shared_ptr<View> rightView_;
  TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
  std::shared_ptr<View> inputAccessory_;
  bool editing_ = false;
  // Where the last touch lifted, to tell a tap on the clear button.
  Point lastTouchUp_;
};

}  // namespace lv
