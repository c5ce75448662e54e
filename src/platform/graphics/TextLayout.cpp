/*
 * Builds a fresh Pango layout for each call from the text, font, width and line limit, then either
 * measures it or draws it with the context's Cairo state. measureText and drawText share
 * makeLayout, so a label wraps and ellipsizes the same way in both. When the width is unbounded,
 * measureText also trims the extents to the leading lines itself, because Pango was given no line
 * limit.
 */
#include "platform/graphics/TextLayout.h"

#include <pango/pangocairo.h>

#include <cmath>

#include "platform/graphics/backend/GraphicsBackend.h"
#include "platform/graphics/backend/PangoSetup.h"

namespace lv {

namespace {

// Widths beyond this are taken as unbounded (Pango keeps them as int of 1/1024).
constexpr double kLargestWidth = 1e6;

GObjectPtr<PangoLayout> makeLayout(const std::string& text, const Font& font, double width, int numberOfLines,
                                   TextAlignment alignment) {
  auto layout = GObjectPtr<PangoLayout>::adopt(pango_layout_new(PangoSetup::context()));
  PangoLayout* l = layout.get();
  // Pango needs valid UTF-8, so invalid bytes are replaced before the text is set.
  const GCharPtr valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
  pango_layout_set_text(l, valid.get(), -1);
  pango_layout_set_font_description(l, GraphicsBackend::description(font));
  // Infinite, NaN, negative or very large widths turn wrapping off. A width of 200 points becomes
  // 204800 Pango units.
  const bool bounded = std::isfinite(width) && width >= 0 && width < kLargestWidth;
  if (bounded) {
    pango_layout_set_width(l, static_cast<int>(std::lround(width * PANGO_SCALE)));
    pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
  }
  // Pango's line limit and ellipsis apply only with a wrap width; otherwise linesExtents does the
  // trimming.
  if (numberOfLines > 0 && bounded) {
    // A negative height counts lines; the last one kept gets the ellipsis.
    pango_layout_set_height(l, -numberOfLines);
    pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_END);
  }
  pango_layout_set_alignment(l, alignment == TextAlignment::Center  ? PANGO_ALIGN_CENTER
                                : alignment == TextAlignment::Right ? PANGO_ALIGN_RIGHT
                                                                    : PANGO_ALIGN_LEFT);
  return layout;
}

// The logical extents of the first `numberOfLines` lines (all when 0).
PangoRectangle linesExtents(PangoLayout* layout, int numberOfLines) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  const int count = pango_layout_get_line_count(layout);
  // When the layout already has no more lines than the limit, or there is no limit, the whole
  // logical box is used.
  if (numberOfLines <= 0 || count <= numberOfLines) return logical;
  // Unbounded width: nothing was ellipsized, so keep only the leading lines.
  const PangoLayoutIterPtr iter(pango_layout_get_iter(layout));
  PangoLayoutIter* it = iter.get();
  int right = 0, bottom = 0, left = 0;
  bool first = true;
  for (int i = 0; i < numberOfLines; ++i) {
    PangoRectangle line;
    pango_layout_iter_get_line_extents(it, nullptr, &line);
    left = first ? line.x : std::min(left, line.x);
    right = first ? line.x + line.width : std::max(right, line.x + line.width);
    bottom = line.y + line.height;
    first = false;
    if (!pango_layout_iter_next_line(it)) break;
  }
  return {left, logical.y, right - left, bottom - logical.y};
}

}  // namespace

Size measureText(const std::string& text, const Font& font, double maxWidth, int numberOfLines) {
  GObjectPtr<PangoLayout> layout = makeLayout(text, font, maxWidth, numberOfLines, TextAlignment::Left);
  const PangoRectangle r = linesExtents(layout.get(), numberOfLines);
  return {r.width / double(PANGO_SCALE), r.height / double(PANGO_SCALE)};
}

void drawText(GraphicsContext& gc, const std::string& text, const Font& font, const Color& color, const Rect& rect,
              TextAlignment alignment, int numberOfLines) {
  const Rect box = rect.standardized();
  GObjectPtr<PangoLayout> layout = makeLayout(text, font, box.width(), numberOfLines, alignment);
  PangoRectangle logical;
  pango_layout_get_extents(layout.get(), nullptr, &logical);
  // This is the height of the whole block of lines. When it exceeds the box, the start point lies
  // above the box's top.
  const double height = logical.height / double(PANGO_SCALE);
  cairo_t* cr = GraphicsBackend::cairo(gc);
  // save and restore keep the source colour and the current point from leaking into the caller's
  // context.
  cairo_save(cr);
  GraphicsBackend::setSourceColor(gc, color);
  cairo_move_to(cr, box.x(), box.y() + (box.height() - height) * 0.5);
  pango_cairo_show_layout(cr, layout.get());
  cairo_restore(cr);
}

}  // namespace lv
