#pragma once
// One line of attributed text: a string drawn in one font and one colour, laid out
// once and then measured and drawn as often as needed. Measures do not depend on
// the scale it is drawn at: what is measured at scale 1 lines up at scale 2 or 3.
//
// Newlines do not break the line; they lay out as spaces. A line is used on one
// thread at a time.
//
//   TextLine line("Hello", Font::named("Georgia", 48), Color::whiteColor());
//   line.draw(gc, {x, y});  // baseline starts at (x, y) in a y-down context

#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"

namespace lv {

class TextLine {
 public:
  TextLine(std::string text, Font font, Color color);

  const std::string& text() const { return text_; }
  const Font& font() const { return font_; }
  Color color() const { return color_; }

  // Typographic measures in points: the advance width of the whole line (trailing
  // spaces included), the height above the baseline and below it, and the font's
  // line gap.
  double width() const { return width_; }
  double ascent() const { return ascent_; }
  double descent() const { return descent_; }
  double leading() const { return leading_; }

  // The box the glyphs' ink covers, relative to the baseline start, y down.
  Rect inkBounds() const;

  // Draws the line with its baseline starting at `baselineStart` in the context's
  // user space (y down): glyphs rise towards smaller y.
  void draw(GraphicsContext& gc, Point baselineStart) const;

  // Draws the line the way a text position in a flipped context works: the
  // caller's user space has y going up (it scaled y by -1), `textPosition` is the
  // baseline start in that space, and glyphs rise towards larger y, so they still
  // come out upright on the screen.
  void drawAtTextPosition(GraphicsContext& gc, Point textPosition) const;

 private:
  struct Layout;
  std::string text_;
  Font font_;
  Color color_;
  std::shared_ptr<Layout> layout_;
  double width_ = 0;
  double ascent_ = 0;
  double descent_ = 0;
  double leading_ = 0;
};

}  // namespace lv
