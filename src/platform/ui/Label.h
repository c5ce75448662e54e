#pragma once
// A view that shows a text: one font, one colour, aligned left, centred or right,
// wrapped at word boundaries to its width and cut short with an ellipsis after a
// number of lines (1 by default, 0 for as many as it needs). The block of lines is
// centred vertically. Takes no touches by default.

#include <string>

#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/View.h"

namespace lv {

class Label : public View {
 public:
  Label();
  explicit Label(const Rect& frame);

  static std::shared_ptr<Label> create(const Rect& frame = {}) { return std::make_shared<Label>(frame); }
  std::string kindName() const override { return "Label"; }

  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  // The system font at 17 points by default.
  const Font& font() const { return font_; }
  void setFont(const Font& font);
  // White by default (the interface is dark).
  Color textColor() const { return textColor_; }
  void setTextColor(const Color& color);
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment);
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int lines);

  // The size the text needs, wrapped to `maxWidth`.
  Size sizeThatFits(double maxWidth = std::numeric_limits<double>::infinity()) const;
  // Keeps the origin and takes the size the text needs on one line (or wrapped to
  // the current width when more lines are allowed).
  void sizeToFit();

 protected:
  void draw(GraphicsContext& gc, const Rect& dirty) override;
  void boundsSizeDidChange(Size oldSize) override;

 private:
  std::string text_;
  Font font_;
  Color textColor_;
  TextAlignment alignment_ = TextAlignment::Left;
  int numberOfLines_ = 1;
};

}  // namespace lv
