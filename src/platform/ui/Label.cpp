/*
 * A view that draws one text in one font, colour and alignment: each setter stores the value and
 * asks for a redraw, and draw() lays the text out again into the bounds with the stored line
 * limit. sizeThatFits measures with the same font and limit, so sizeToFit gives a frame that
 * matches what is drawn.
 */
#include "platform/ui/Label.h"

#include <cmath>

#include "platform/ui/ControlStyle.h"

namespace lv {

Label::Label() : Label(Rect()) {}

Label::Label(const Rect& frame) : View(frame), font_(Font::systemFont(17)), textColor_(ControlStyle::primaryText()) {
  // Touches pass through a label to the views behind it.
  setUserInteractionEnabled(false);
  setContentMode(ContentMode::Redraw);
}

void Label::setText(const std::string& text) {
  // Setting the same text again asks for no redraw.
  if (text == text_) return;
  text_ = text;
  setNeedsDisplay();
}

void Label::setFont(const Font& font) {
  font_ = font;
  setNeedsDisplay();
}

void Label::setTextColor(const Color& color) {
  textColor_ = color;
  setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
  // A negative count is taken as 0, meaning as many lines as needed.
  numberOfLines_ = lines < 0 ? 0 : lines;
  setNeedsDisplay();
}

Size Label::sizeThatFits(double maxWidth) const {
  if (text_.empty()) return {};
  const Size s = measureText(text_, font_, maxWidth, numberOfLines_);
  // Rounded up to whole points so the text is not cut, e.g. 40.2 × 16.7 becomes 41 × 17.
  return {std::ceil(s.width), std::ceil(s.height)};
}

void Label::sizeToFit() {
  const Rect f = frame();
  // One line, or a frame with no width yet, is measured without a width limit; otherwise the text
  // wraps to the current width.
  const double maxWidth = numberOfLines_ == 1 || f.width() <= 0 ? std::numeric_limits<double>::infinity() : f.width();
  setFrame({f.origin, sizeThatFits(maxWidth)});
}

void Label::boundsSizeDidChange(Size) { setNeedsDisplay(); }

void Label::draw(GraphicsContext& gc, const Rect&) {
  if (text_.empty()) return;
  drawText(gc, text_, font_, textColor_, bounds(), alignment_, numberOfLines_);
}

}  // namespace lv
