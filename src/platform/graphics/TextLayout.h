#pragma once
// Measuring and drawing of interface label text: one or more lines in one font,
// wrapped at word boundaries to a width, aligned left, centred or right, and cut
// short with an ellipsis after a number of lines.

#include <limits>
#include <string>

#include "platform/core/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"

namespace lv {

enum class TextAlignment { Left, Center, Right };

// The size the text takes, wrapped to `maxWidth` (unbounded by default) and
// limited to `numberOfLines` lines (0: as many as it needs). Every line break in
// the text starts a new line. The empty text is one line high and 0 wide.
Size measureText(const std::string& text, const Font& font, double maxWidth = std::numeric_limits<double>::infinity(),
                 int numberOfLines = 0);

// Draws the text as a label shows it: wrapped to the rectangle's width, aligned
// in it, the block of lines centred vertically, at most `numberOfLines` lines (0:
// all), the last shown line ending in an ellipsis when text was left out.
void drawText(GraphicsContext& gc, const std::string& text, const Font& font, const Color& color, const Rect& rect,
              TextAlignment alignment = TextAlignment::Left, int numberOfLines = 0);

}  // namespace lv
