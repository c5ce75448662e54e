/*
 * A one-line editable text control that keeps its text as a UTF-8 string, draws its own border,
 * text, caret and clear button, and places optional views at its ends. Setters store a value and
 * ask for redisplay or relayout; textRect and clearButtonRect derive the drawing areas from the
 * bounds, the border padding and whichever end views their modes show. Editing starts in
 * becomeFirstResponder and ends in resignFirstResponder, and each asks the delegate before
 * reporting to it, to control-event targets and to the shared Keyboard. Every typed change goes
 * through replace, which asks the delegate first.
 */
#include "platform/ui/TextField.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/TextLine.h"
#include "platform/ui/ControlStyle.h"
#include "platform/ui/Keyboard.h"

namespace lv {

namespace {
constexpr double kClearButtonSide = 19;
constexpr double kClearButtonArea = 27;  // the side the clear button takes, margin included
constexpr double kCaretWidth = 2;

// Inset of the text from each side for a border style; the clear button uses half of it.
double paddingFor(TextBorderStyle style) {
  switch (style) {
    case TextBorderStyle::None:
      return 0;
    case TextBorderStyle::Line:
    case TextBorderStyle::Bezel:
      return 4;
    case TextBorderStyle::RoundedRect:
      return 7;
  }
  // Reached only by a value outside the named styles.
  return 0;
}
}  // namespace

TextField::TextField() : TextField(Rect()) {}

TextField::TextField(const Rect& frame)
    : Control(frame),
      placeholderColor_(ControlStyle::placeholderText()),
      font_(Font::systemFont(17)),
      textColor_(ControlStyle::primaryText()) {}

TextField::~TextField() = default;

// ---- Properties ----

void TextField::setText(const std::string& text) {
  // An equal text causes no redraw.
  if (text == text_) return;
  text_ = text;
  setNeedsDisplay();
}

void TextField::setPlaceholder(const std::string& placeholder) {
  placeholder_ = placeholder;
  setNeedsDisplay();
}

void TextField::setPlaceholderColor(const Color& color) {
  placeholderColor_ = color;
  setNeedsDisplay();
}

void TextField::setFont(const Font& font) {
  font_ = font;
  setNeedsDisplay();
}

void TextField::setTextColor(const Color& color) {
  textColor_ = color;
  setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style) {
  borderStyle_ = style;
  // Padding feeds textRect and clearButtonRect, so layout is renewed as well as drawing.
  setNeedsLayout();
  setNeedsDisplay();
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
  clearButtonMode_ = mode;
  setNeedsLayout();
  setNeedsDisplay();
}

void TextField::setLeftView(std::shared_ptr<View> view) {
  // The old view leaves the field only if it is still this field's subview; updateEndViews then
  // decides whether the new one goes in.
  if (leftView_ && leftView_->superview() == this) leftView_->removeFromSuperview();
  leftView_ = std::move(view);
  updateEndViews();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
  leftViewMode_ = mode;
  updateEndViews();
}

void TextField::setRightView(std::shared_ptr<View> view) {
  if (rightView_ && rightView_->superview() == this) rightView_->removeFromSuperview();
  rightView_ = std::move(view);
  updateEndViews();
}

void TextField::setRightViewMode(TextFieldViewMode mode) {
  rightViewMode_ = mode;
  updateEndViews();
}

void TextField::updateEndViews() {
  // As on the platform, an end view that its mode does not show now is taken
  // out of the field; its own hidden flag stays the app's to set.
  for (auto [view, mode] : {std::pair{leftView_.get(), leftViewMode_}, std::pair{rightView_.get(), rightViewMode_}}) {
    if (!view) continue;
    const bool show = shows(mode);
    // The raw pointer serves only for comparison; the member's shared_ptr is what gets added.
    if (show && view->superview() != this)
      addSubview(view == leftView_.get() ? leftView_ : rightView_);
    else if (!show && view->superview() == this)
      view->removeFromSuperview();
  }
  // Shown end views change textRect, so layout and drawing are both renewed.
  setNeedsLayout();
  setNeedsDisplay();
}

// ---- Geometry ----

bool TextField::shows(TextFieldViewMode mode) const {
  switch (mode) {
    case TextFieldViewMode::Never:
      return false;
    case TextFieldViewMode::WhileEditing:
      // The editing modes follow editing_, so updateEndViews is re-run whenever that flag flips.
      return editing_;
    case TextFieldViewMode::UnlessEditing:
      return !editing_;
    case TextFieldViewMode::Always:
      return true;
  }
  return false;
}

bool TextField::isClearButtonShown() const { return shows(clearButtonMode_) && !text_.empty(); }

Rect TextField::clearButtonRect() const {
  const Rect b = bounds();
  // The clear button's area sits inside the right view, half the border padding from the edge.
  // Example: a 200-wide bounds at x 0 with RoundedRect (padding 7) and no right view gives right =
  // 196.5 and a 27-wide area from x 169.5.
  double right = b.maxX() - paddingFor(borderStyle_) * 0.5;
  if (rightView_ && shows(rightViewMode_)) right -= rightView_->frame().width();
  return {right - kClearButtonArea, b.y(), kClearButtonArea, b.height()};
}

Rect TextField::textRect() const {
  const Rect b = bounds();
  const double pad = paddingFor(borderStyle_);
  double left = b.x() + pad, right = b.maxX() - pad;
  // An end view replaces the padding on its side instead of adding to it: the larger of the two
  // wins.
  if (leftView_ && shows(leftViewMode_)) left = std::max(left, b.x() + leftView_->frame().width());
  if (rightView_ && shows(rightViewMode_)) right = std::min(right, b.maxX() - rightView_->frame().width());
  if (isClearButtonShown()) right = std::min(right, clearButtonRect().x());
  // Continuing the example, the text runs from 7 to 169.5, 162.5 wide; a negative width is clamped
  // to 0.
  return {left, b.y(), std::max(0.0, right - left), b.height()};
}

void TextField::layoutSubviews() {
  const Rect b = bounds();
  // End views keep their sizes and are centred vertically; a view out of the field still gets its
  // frame set, ready for when it comes back.
  if (leftView_) {
    const Size s = leftView_->frame().size;
    leftView_->setFrame({b.x(), b.midY() - s.height * 0.5, s.width, s.height});
  }
  if (rightView_) {
    const Size s = rightView_->frame().size;
    rightView_->setFrame({b.maxX() - s.width, b.midY() - s.height * 0.5, s.width, s.height});
  }
}

// ---- Editing ----

bool TextField::becomeFirstResponder() {
  // A field that is already first responder succeeds without asking the delegate again.
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder() || !window()) return false;
  if (delegate_) {
    // A nullopt answer is no objection; only an explicit false refuses.
    if (auto begin = delegate_->textFieldShouldBeginEditing(*this); begin && !*begin) return false;
  }
  // Holds the field alive while delegates and action targets run, since they may drop its last
  // other owner.
  auto keep = weak_from_this().lock();
  Keyboard& keyboard = Keyboard::shared();
  // The field that edits now resigns on the way; the keyboard stays for this one.
  keyboard.beginHandOver();
  const bool became = View::becomeFirstResponder();
  // editing_ is set only after View accepted, so a refused request leaves the field as it was.
  if (became) {
    editing_ = true;
    updateEndViews();
    if (delegate_) delegate_->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidBegin);
    // Last: observers of the keyboard may hand the typing to another field.
    if (isFirstResponder()) keyboard.textFieldDidBeginEditing(*this);
  }
  // Closes the hand-over on every path, also when the field did not become first responder.
  keyboard.endHandOver();
  return became;
}

bool TextField::resignFirstResponder() {
  if (!isFirstResponder()) {
    // A field that still edits without being first responder only has its editing state closed,
    // with no question to the delegate.
    if (editing_) endEditingState();
    return true;
  }
  if (delegate_) {
    if (auto end = delegate_->textFieldShouldEndEditing(*this); end && !*end) return false;
  }
  auto keep = weak_from_this().lock();
  // View's answer is not checked; once the delegate agrees, editing always ends here.
  View::resignFirstResponder();
  endEditingState();
  return true;
}

void TextField::endEditingState() {
  // The flag goes first so updateEndViews and the reports see the field as no longer editing.
  editing_ = false;
  updateEndViews();
  if (delegate_) delegate_->textFieldDidEndEditing(*this);
  sendActionsForControlEvents(ControlEvent::EditingDidEnd);
  Keyboard::shared().textFieldDidEndEditing(*this);
}

void TextField::setEnabled(bool enabled) {
  Control::setEnabled(enabled);
  // Disabling asks to resign; the delegate may still refuse and leave the field editing.
  if (!enabled && isFirstResponder()) resignFirstResponder();
}

void TextField::replace(TextRange range, const std::string& string) {
  // Typing outside editing is dropped without asking the delegate.
  if (!editing_) return;
  auto keep = weak_from_this().lock();
  if (delegate_) {
    auto change = delegate_->textFieldShouldChangeCharactersInRangeReplacementString(*this, range, string);
    if (change && !*change) return;
  }
  // The delegate may have changed the text meanwhile: stay inside it.
  const std::size_t at = std::min(range.location, text_.size());
  // Example: text "abc" and range {2,1}, but the delegate shortened the text to "ab": at = 2,
  // length = min(1, 0) = 0, so the string is inserted at the end instead of replacing.
  const std::size_t length = std::min(range.length, text_.size() - at);
  text_.replace(at, length, string);
  setNeedsDisplay();
  sendActionsForControlEvents(ControlEvent::EditingChanged);
}

void TextField::insertText(const std::string& string) {
  if (string.empty()) return;
  // Typing always appends: the range is empty and starts at the end of the text.
  replace({text_.size(), 0}, string);
}

void TextField::deleteBackward() {
  if (text_.empty()) return;
  // Back over the continuation bytes to the start of the last character.
  std::size_t start = text_.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(text_[start]) & 0xC0) == 0x80) --start;
  // Example: "aé" is the bytes 61 C3 A9; start moves from 2 past the continuation byte A9 to 1, so
  // both bytes of é go.
  replace({start, text_.size() - start}, "");
}

void TextField::returnKey() {
  if (!editing_) return;
  auto keep = weak_from_this().lock();
  if (delegate_) {
    if (auto ret = delegate_->textFieldShouldReturn(*this); ret && !*ret) return;
  }
  // The event goes out only once the delegate allows it; the field does not resign itself here.
  sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
}

void TextField::clearText() {
  // Clearing an empty text asks nothing and sends no event; a non-empty text is cleared whether or
  // not the field edits.
  if (text_.empty()) return;
  auto keep = weak_from_this().lock();
  if (delegate_) {
    if (auto clear = delegate_->textFieldShouldClear(*this); clear && !*clear) return;
  }
  text_.clear();
  setNeedsDisplay();
  // Emptying the text hides the clear button, which widens textRect.
  setNeedsLayout();
  sendActionsForControlEvents(ControlEvent::EditingChanged);
}

void TextField::touchesEnded(const TouchSet& touches, const TouchEvent& event) {
  // Recorded before Control's handling runs, so the point is in place for touchUpInside.
  if (!touches.empty()) lastTouchUp_ = touches.anyObject().locationInView(this);
  Control::touchesEnded(touches, event);
}

void TextField::touchUpInside() {
  if (!editing_) {
    // The first tap only starts editing; the clear button is not checked on it.
    becomeFirstResponder();
    return;
  }
  // lastTouchUp_ is in bounds coordinates, the same as clearButtonRect.
  if (isClearButtonShown() && clearButtonRect().contains(lastTouchUp_)) clearText();
}

// ---- Drawing ----

void TextField::draw(GraphicsContext& gc, const Rect&) {
  const Rect b = bounds();
  GraphicsStateGuard guard(gc);
  switch (borderStyle_) {
    case TextBorderStyle::None:
      break;
    case TextBorderStyle::Line:
      gc.setStrokeColor(ControlStyle::systemGrey());
      gc.setLineWidth(1);
      // Inset by half the line width so the stroke stays inside the bounds; Bezel insets 1 for its
      // 2-point line.
      gc.strokeRect(b.inset(0.5, 0.5));
      break;
    case TextBorderStyle::Bezel:
      gc.setStrokeColor(ControlStyle::systemGrey());
      gc.setLineWidth(2);
      gc.strokeRect(b.inset(1, 1));
      break;
    case TextBorderStyle::RoundedRect: {
      const Path shape = Path::roundedRect(b.inset(0.5, 0.5), 5);
      gc.setFillColor(Color::fromBytes(28, 28, 30));
      gc.fillPath(shape);
      gc.setStrokeColor(Color::white(1.0, 0.18));
      gc.setLineWidth(1);
      gc.strokePath(shape);
      break;
    }
  }

  const Rect area = textRect();
  const bool showPlaceholder = text_.empty() && !placeholder_.empty();
  const TextLine line(showPlaceholder ? placeholder_ : text_, font_, showPlaceholder ? placeholderColor_ : textColor_);
  // An empty text without a placeholder measures 0 wide, so the caret sits at the aligned start.
  const double width = text_.empty() && !showPlaceholder ? 0 : line.width();
  // x starts at the text area's left and moves for alignment and, while typing, so the end of a
  // long text stays in view: an area from 7 to 107 and a 150-wide text give x = 107 - 2 - 150 =
  // -45, putting the caret at 105.
  double x = area.x();
  if (alignment_ == TextAlignment::Center) x = area.midX() - width * 0.5;
  if (alignment_ == TextAlignment::Right) x = area.maxX() - width;
  // While typing, the end of a long text stays in view.
  if (editing_ && !showPlaceholder && width + kCaretWidth > area.width()) x = area.maxX() - kCaretWidth - width;
  // Centres the line's ascent-and-descent box on the area's middle.
  const double baseline = area.midY() + (line.ascent() - line.descent()) * 0.5;
  {
    GraphicsStateGuard clip(gc);
    // Clipping to textRect keeps a scrolled or long text off the end views and the clear button.
    gc.clipToRect(area);
    if (!line.text().empty()) line.draw(gc, {x, baseline});
    if (editing_) {
      // With no text the caret sits at x, the start of the drawn line.
      const double caretX = text_.empty() ? x : x + width;
      gc.setFillColor(tintColor());
      // Floored so the 2-point caret starts on a whole coordinate.
      gc.fillRect({std::floor(caretX), baseline - line.ascent(), kCaretWidth, line.ascent() + line.descent()});
    }
  }

  if (isClearButtonShown()) {
    const Rect area2 = clearButtonRect();
    const Rect circle(area2.midX() - kClearButtonSide * 0.5, area2.midY() - kClearButtonSide * 0.5, kClearButtonSide,
                      kClearButtonSide);
    gc.setFillColor(Color::white(0.6, 0.8));
    gc.fillPath(Path::oval(circle));
    // The 19-point circle is centred in the 27-wide area; the cross arms reach 19 × 0.22 = 4.18
    // points from its centre.
    const double k = kClearButtonSide * 0.22;
    Path cross;
    cross.moveTo({circle.midX() - k, circle.midY() - k});
    cross.lineTo({circle.midX() + k, circle.midY() + k});
    cross.moveTo({circle.midX() + k, circle.midY() - k});
    cross.lineTo({circle.midX() - k, circle.midY() + k});
    gc.setStrokeColor(Color::fromBytes(28, 28, 30));
    gc.setLineWidth(1.6);
    gc.setLineCap(LineCap::Round);
    gc.strokePath(cross);
  }
}

}  // namespace lv
