/*
 * Builds a box that takes no touches: a rounded background around a centred label. Its size is
 * fixed once, in the constructor, from the text's fitted size plus padding. placement works out
 * where a box of a given size goes near the pointer, and placeAtPointer applies that to the box's
 * current size.
 */
#include "platform/ui/Tooltip.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Label.h"

namespace lv {

Tooltip::Tooltip(const std::string& text) {
  setUserInteractionEnabled(false);
  setBackgroundColor(boxColor());
  setCornerRadius(kCornerRadius);
  label_ = Label::create();
  label_->setFont(Font::systemFont(kTextSize));
  label_->setTextColor(textColor());
  label_->setTextAlignment(TextAlignment::Center);
  label_->setText(text);
  const Size textSize = label_->sizeThatFits();
  // Rounded up so a fractional text width is not clipped; for example, text of 47.3 by 15.5 makes
  // a 68 by 28 box.
  const Size box(std::ceil(textSize.width) + 2 * kPaddingX, std::ceil(textSize.height) + 2 * kPaddingY);
  setFrame(Rect(0, 0, box.width, box.height));
  label_->setFrame(Rect(kPaddingX, kPaddingY, box.width - 2 * kPaddingX, box.height - 2 * kPaddingY));
  addSubview(label_);
}

const std::string& Tooltip::text() const { return label_->text(); }

Rect Tooltip::placement(Size size, Point pointer, const Rect& screen) {
  double y = pointer.y + kBelowPointer;
  // The box flips above the pointer when its bottom would pass the screen's bottom margin. For
  // example, with the pointer at y 590 and maxY 600, a 28-high box goes to y 556.
  if (y + size.height > screen.maxY() - kScreenMargin) y = pointer.y - kAbovePointer - size.height;
  double x = pointer.x - size.width / 2;
  // A box wider than the screen starts at its left margin.
  x = std::max(screen.minX() + kScreenMargin, std::min(x, screen.maxX() - kScreenMargin - size.width));
  // Only the top edge is clamped vertically.
  y = std::max(screen.minY() + kScreenMargin, y);
  return {x, y, size.width, size.height};
}

void Tooltip::placeAtPointer(Point pointer, const Rect& screen) { setFrame(placement(bounds().size, pointer, screen)); }

}  // namespace lv
