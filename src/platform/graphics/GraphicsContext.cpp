#include "platform/graphics/GraphicsContext.h"

#include <cmath>

namespace lv {

namespace {

cairo_operator_t cairoOperator(BlendMode m) {
  switch (m) {
    case BlendMode::Normal:
      return CAIRO_OPERATOR_OVER;
    case BlendMode::Multiply:
      return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::Screen:
      return CAIRO_OPERATOR_SCREEN;
    case BlendMode::Overlay:
      return CAIRO_OPERATOR_OVERLAY;
    case BlendMode::Darken:
      return CAIRO_OPERATOR_DARKEN;
    case BlendMode::Lighten:
      return CAIRO_OPERATOR_LIGHTEN;
    case BlendMode::Clear:
      return CAIRO_OPERATOR_CLEAR;
    case BlendMode::Copy:
      return CAIRO_OPERATOR_SOURCE;
    case BlendMode::SourceIn:
      return CAIRO_OPERATOR_IN;
    case BlendMode::SourceOut:
      return CAIRO_OPERATOR_OUT;
    case BlendMode::SourceAtop:
      return CAIRO_OPERATOR_ATOP;
    case BlendMode::DestinationOver:
      return CAIRO_OPERATOR_DEST_OVER;
    case BlendMode::DestinationIn:
      return CAIRO_OPERATOR_DEST_IN;
    case BlendMode::DestinationOut:
      return CAIRO_OPERATOR_DEST_OUT;
    case BlendMode::Xor:
      return CAIRO_OPERATOR_XOR;
  }
  return CAIRO_OPERATOR_OVER;
}

cairo_matrix_t toCairo(const AffineTransform& t) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
  return m;
}

// A source pattern for the stored bitmap, mapped so that `bitmapToUser` takes
// bitmap pixel coordinates to user space. Edges are padded (and the drawing is
// clipped to the target rectangle) so a stretched picture keeps opaque borders.
cairo_pattern_t* bitmapPattern(const Image& image, const AffineTransform& bitmapToUser) {
  cairo_pattern_t* pat = cairo_pattern_create_for_surface(image.bitmap()->surface());
  cairo_matrix_t m = toCairo(bitmapToUser);
  if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) {
    cairo_pattern_destroy(pat);
    return nullptr;
  }
  cairo_pattern_set_matrix(pat, &m);
  cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(pat, CAIRO_FILTER_GOOD);
  return pat;
}

// Bitmap pixels to user space for the platform's bitmap call: row 0 at r's max y.
AffineTransform bitmapCallTransform(const Image& image, const Rect& r) {
  const double bw = image.pixelWidth(), bh = image.pixelHeight();
  return {r.width() / bw, 0, 0, -r.height() / bh, r.x(), r.y() + r.height()};
}

}  // namespace

GraphicsContext::GraphicsContext(cairo_t* cr) : cr_(cr) {
  cairo_set_line_width(cr_, 1.0);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(cr_, 10.0);
}

GraphicsContext::~GraphicsContext() { flushMasks(); }

void GraphicsContext::save() {
  cairo_save(cr_);
  states_.push_back({fill_, stroke_, alpha_, blend_});
  ++depth_;
}

void GraphicsContext::restore() {
  if (depth_ == 0) return;
  while (!masks_.empty() && masks_.back().depth == depth_) popMask();
  cairo_restore(cr_);
  const State s = states_.back();
  states_.pop_back();
  fill_ = s.fill;
  stroke_ = s.stroke;
  alpha_ = s.alpha;
  blend_ = s.blend;
  --depth_;
}

void GraphicsContext::flushMasks() {
  while (!masks_.empty()) popMask();
}

void GraphicsContext::popMask() {
  PendingMask m = std::move(masks_.back());
  masks_.pop_back();
  cairo_pop_group_to_source(cr_);
  cairo_save(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
  cairo_set_matrix(cr_, &m.matrix);
  const Rect& r = m.rect;
  cairo_pattern_t* maskPat = bitmapPattern(m.mask, bitmapCallTransform(m.mask, r));
  if (maskPat) {
    // Outside the mask's rectangle nothing shows.
    cairo_pattern_set_extend(maskPat, CAIRO_EXTEND_NONE);
    cairo_mask(cr_, maskPat);
    cairo_pattern_destroy(maskPat);
  }
  cairo_restore(cr_);
}

void GraphicsContext::translate(double tx, double ty) { cairo_translate(cr_, tx, ty); }
void GraphicsContext::rotate(double radians) { cairo_rotate(cr_, radians); }
void GraphicsContext::scale(double sx, double sy) { cairo_scale(cr_, sx, sy); }

void GraphicsContext::concat(const AffineTransform& t) {
  cairo_matrix_t m = toCairo(t);
  cairo_transform(cr_, &m);
}

AffineTransform GraphicsContext::ctm() const {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void GraphicsContext::setLineCap(LineCap cap) {
  cairo_set_line_cap(cr_, cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                          : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                   : CAIRO_LINE_CAP_BUTT);
}

void GraphicsContext::setLineJoin(LineJoin join) {
  cairo_set_line_join(cr_, join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                           : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                     : CAIRO_LINE_JOIN_MITER);
}

void GraphicsContext::setBlendMode(BlendMode mode) { blend_ = mode; }

void GraphicsContext::setShouldAntialias(bool on) {
  cairo_set_antialias(cr_, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void GraphicsContext::applyColor(const Color& c) {
  cairo_set_source_rgba(cr_, c.red, c.green, c.blue, c.alpha * alpha_);
  cairo_set_operator(cr_, cairoOperator(blend_));
}

void GraphicsContext::fillPath(const Path& path, bool evenOdd) {
  cairo_new_path(cr_);
  path.addTo(cr_);
  cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  applyColor(fill_);
  cairo_fill(cr_);
}

void GraphicsContext::strokePath(const Path& path) {
  cairo_new_path(cr_);
  path.addTo(cr_);
  applyColor(stroke_);
  cairo_stroke(cr_);
}

void GraphicsContext::clearRect(const Rect& r) {
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void GraphicsContext::clipToPath(const Path& path, bool evenOdd) {
  cairo_new_path(cr_);
  path.addTo(cr_);
  cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  cairo_clip(cr_);
}

void GraphicsContext::clipToMask(const Rect& r, const Image& mask) {
  if (!mask) return;
  PendingMask m{depth_, {}, r, mask};
  cairo_get_matrix(cr_, &m.matrix);
  cairo_push_group(cr_);
  masks_.push_back(std::move(m));
}

void GraphicsContext::paintSource(cairo_pattern_t* pattern, const Rect& clipRect, double alpha, BlendMode mode) {
  if (!pattern) return;
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, clipRect.x(), clipRect.y(), clipRect.width(), clipRect.height());
  cairo_clip(cr_);
  cairo_set_source(cr_, pattern);
  cairo_set_operator(cr_, cairoOperator(mode));
  if (alpha >= 1.0)
    cairo_paint(cr_);
  else
    cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
  cairo_pattern_destroy(pattern);
}

void GraphicsContext::drawImage(const Image& image, const Rect& r, BlendMode mode, double alpha) {
  if (!image || r.isEmpty()) return;
  const Size shown = image.size();
  const double sw = shown.width * image.scale(), sh = shown.height * image.scale();  // shown pixels
  const AffineTransform shownToUser{r.width() / sw, 0, 0, r.height() / sh, r.x(), r.y()};
  const AffineTransform bitmapToUser = AffineTransform::concat(image.bitmapToShown(), shownToUser);
  paintSource(bitmapPattern(image, bitmapToUser), r, alpha * alpha_, mode);
}

void GraphicsContext::drawBitmap(const Image& image, const Rect& r) {
  if (!image || r.isEmpty()) return;
  paintSource(bitmapPattern(image, bitmapCallTransform(image, r)), r, alpha_, blend_);
}

}  // namespace lv
