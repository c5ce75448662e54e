#include "platform/graphics/TextLine.h"

#include <pango/pangocairo.h>

#include <algorithm>

#include "platform/graphics/backend/GraphicsBackend.h"
#include "platform/graphics/backend/PangoSetup.h"

namespace lv {

struct TextLine::Layout {
  GObjectPtr<PangoLayout> layout;
  PangoLayoutLine* line() const { return pango_layout_get_line_readonly(layout.get(), 0); }
};

namespace {

// Valid UTF-8 on one line: invalid bytes become U+FFFD, line breaks become spaces.
std::string oneLineText(const std::string& text) {
  const GCharPtr valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
  std::string out(valid.get());
  std::replace_if(
      out.begin(), out.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return out;
}

}  // namespace

TextLine::TextLine(std::string text, Font font, Color color)
    : text_(std::move(text)), font_(std::move(font)), color_(color), layout_(std::make_shared<Layout>()) {
  // Laid out at identity in the thread's measuring context; drawing reuses this
  // layout unchanged, so what was measured is exactly what is drawn.
  layout_->layout = GObjectPtr<PangoLayout>::adopt(pango_layout_new(PangoSetup::context()));
  PangoLayout* layout = layout_->layout.get();
  const std::string shown = oneLineText(text_);
  pango_layout_set_text(layout, shown.data(), static_cast<int>(shown.size()));
  pango_layout_set_font_description(layout, GraphicsBackend::description(font_));
  pango_layout_set_single_paragraph_mode(layout, TRUE);

  PangoRectangle logical;
  pango_layout_line_get_extents(layout_->line(), nullptr, &logical);
  width_ = logical.width / double(PANGO_SCALE);
  ascent_ = -logical.y / double(PANGO_SCALE);
  descent_ = (logical.y + logical.height) / double(PANGO_SCALE);
  leading_ = font_.leading();
}

Rect TextLine::inkBounds() const {
  PangoRectangle ink;
  pango_layout_line_get_extents(layout_->line(), &ink, nullptr);
  return {ink.x / double(PANGO_SCALE), ink.y / double(PANGO_SCALE), ink.width / double(PANGO_SCALE),
          ink.height / double(PANGO_SCALE)};
}

void TextLine::draw(GraphicsContext& gc, Point baselineStart) const {
  cairo_t* cr = GraphicsBackend::cairo(gc);
  cairo_save(cr);
  GraphicsBackend::setSourceColor(gc, color_);
  cairo_move_to(cr, baselineStart.x, baselineStart.y);
  pango_cairo_show_layout_line(cr, layout_->line());
  cairo_restore(cr);
}

void TextLine::drawAtTextPosition(GraphicsContext& gc, Point textPosition) const {
  // Turn the caller's y-up space back into a y-down one at the baseline start;
  // glyphs drawn there rise towards the caller's larger y.
  cairo_t* cr = GraphicsBackend::cairo(gc);
  cairo_save(cr);
  cairo_translate(cr, textPosition.x, textPosition.y);
  cairo_scale(cr, 1, -1);
  draw(gc, {0, 0});
  cairo_restore(cr);
}

}  // namespace lv
