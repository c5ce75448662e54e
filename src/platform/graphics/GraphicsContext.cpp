/*
 * Carries out each drawing call on a Cairo context held by the backend. Cairo holds the transform,
 * clip, path and line settings. The fill and stroke colours, alpha and blend mode live in this
 * object and reach Cairo only when a draw call applies them, so save() and restore() keep both in
 * step. depth_ counts open save levels, and each pending clip-to-mask group and transparency layer
 * is tagged with the level it was opened at. restore() and endTransparencyLayer() close those of
 * their own level, newest first, before the Cairo state they sit in is undone; flushMasks() closes
 * every mask.
 */
#include "platform/graphics/GraphicsContext.h"

#include <cmath>

#include "platform/core/Verify.h"
#include "platform/graphics/backend/GraphicsBackend.h"

namespace lv {

namespace {

// Maps each blend mode to the Cairo operator with the same compositing rule; Copy becomes SOURCE,
// which replaces the destination instead of blending with it.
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
  // Reached only for a value outside the enum, which then draws as Normal.
  return CAIRO_OPERATOR_OVER;
}

// AffineTransform's a, b, c, d, tx, ty fill Cairo's xx, yx, xy, yy, x0, y0 in that order; ctm()
// reads them back the same way.
cairo_matrix_t toCairo(const AffineTransform& t) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
  return m;
}

// A source pattern for the stored bitmap, mapped so that `bitmapToUser` takes
// bitmap pixel coordinates to user space. Edges are padded (and the drawing is
// clipped to the target rectangle) so a stretched picture keeps opaque borders.
CairoPatternPtr bitmapPattern(const Image& image, const AffineTransform& bitmapToUser) {
  // Cairo's pattern matrix maps user space to pattern space, the opposite direction, hence the
  // inversion; a singular transform (a zero scale) yields no pattern, and paintSource then draws
  // nothing.
  cairo_matrix_t m = toCairo(bitmapToUser);
  if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) return {};
  auto pat = CairoPatternPtr::adopt(cairo_pattern_create_for_surface(GraphicsBackend::surface(*image.bitmap())));
  cairo_pattern_set_matrix(pat.get(), &m);
  cairo_pattern_set_extend(pat.get(), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(pat.get(), CAIRO_FILTER_GOOD);
  return pat;
}

// Bitmap pixels to user space for the platform's bitmap call: row 0 at r's max y.
AffineTransform bitmapCallTransform(const Image& image, const Rect& r) {
  // Example: a 100×50 bitmap into r at (10, 20) sized 200×100 scales x by 2 and y by −2 and moves
  // by (10, 120), so pixel (0, 0) lands at (10, 120) and pixel (100, 50) at (210, 20).
  const double bw = image.pixelWidth(), bh = image.pixelHeight();
  return {r.width() / bw, 0, 0, -r.height() / bh, r.x(), r.y() + r.height()};
}

// Lays `pattern` down inside `clipRect` with `alpha` and `mode`.
void paintSource(cairo_t* cr, const CairoPatternPtr& pattern, const Rect& clipRect, double alpha, BlendMode mode) {
  if (!pattern) return;
  // Saved so the clip, source and operator set here end with the call.
  cairo_save(cr);
  // Clears any leftover path so only the rectangle becomes the clip.
  cairo_new_path(cr);
  cairo_rectangle(cr, clipRect.x(), clipRect.y(), clipRect.width(), clipRect.height());
  cairo_clip(cr);
  cairo_set_source(cr, pattern.get());
  cairo_set_operator(cr, cairoOperator(mode));
  // Alpha at or above 1 takes a plain paint, so values above 1 act as 1.
  if (alpha >= 1.0)
    cairo_paint(cr);
  else
    cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

}  // namespace

// Sets the line settings explicitly so every context starts with width 1, butt caps and mitred
// joins with limit 10.
GraphicsContext::GraphicsContext(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
  cairo_t* cr = backend_->cr.get();
  cairo_set_line_width(cr, 1.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(cr, 10.0);
}

// Composites any mask groups still open so their drawing reaches the target; a transparency layer
// still open fails the check in flushMasks.
GraphicsContext::~GraphicsContext() { flushMasks(); }

// Cairo saves the transform, clip and line settings; the colours, alpha and blend mode are not in
// Cairo's state, so they go on states_. depth_ becomes the level that masks and layers opened next
// are tagged with.
void GraphicsContext::save() {
  cairo_save(backend_->cr.get());
  states_.push_back({fill_, stroke_, alpha_, blend_});
  ++depth_;
}

void GraphicsContext::restore() {
  // An unmatched restore is ignored, which also keeps states_ from being popped when empty.
  if (depth_ == 0) return;
  LV_VERIFY(backend_->layers.empty() || backend_->layers.back() != depth_,
            "the drawing state is restored while a transparency layer begun at its level is open");
  while (!backend_->masks.empty() && backend_->masks.back().depth == depth_) popMask();
  // Masks opened at this level pushed Cairo groups after the save, so they are composited, newest
  // first, before the save itself is undone.
  cairo_restore(backend_->cr.get());
  const State s = states_.back();
  states_.pop_back();
  fill_ = s.fill;
  stroke_ = s.stroke;
  alpha_ = s.alpha;
  blend_ = s.blend;
  --depth_;
}

void GraphicsContext::flushMasks() {
  // Every pending mask is composited, newest first, whatever level it was opened at; the save
  // levels stay open, so a later restore finds no mask to pop.
  LV_VERIFY(backend_->layers.empty(), "the pixels are read while a transparency layer is open");
  while (!backend_->masks.empty()) popMask();
}

void GraphicsContext::popMask() {
  cairo_t* cr = backend_->cr.get();
  // The newest mask is taken, pairing the most recent push_group with the pop below.
  Backend::PendingMask m = std::move(backend_->masks.back());
  backend_->masks.pop_back();
  // The drawing made since clipToMask becomes the source to be laid through the mask.
  cairo_pop_group_to_source(cr);
  cairo_save(cr);
  // OVER regardless of blend_, since the blend mode already acted on each drawing inside the
  // group.
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // The matrix captured by clipToMask places the mask where it was asked, whatever transforms came
  // after.
  cairo_set_matrix(cr, &m.matrix);
  const Rect& r = m.rect;
  // If the mask transform cannot be inverted there is no pattern, and the group's drawing is
  // dropped.
  if (CairoPatternPtr maskPat = bitmapPattern(m.mask, bitmapCallTransform(m.mask, r))) {
    // Outside the mask's rectangle nothing shows.
    cairo_pattern_set_extend(maskPat.get(), CAIRO_EXTEND_NONE);
    cairo_mask(cr, maskPat.get());
  }
  cairo_restore(cr);
}

// Transforms compose with Cairo's current matrix and are undone by restore().
void GraphicsContext::translate(double tx, double ty) { cairo_translate(backend_->cr.get(), tx, ty); }
void GraphicsContext::rotate(double radians) { cairo_rotate(backend_->cr.get(), radians); }
void GraphicsContext::scale(double sx, double sy) { cairo_scale(backend_->cr.get(), sx, sy); }

void GraphicsContext::concat(const AffineTransform& t) {
  cairo_matrix_t m = toCairo(t);
  cairo_transform(backend_->cr.get(), &m);
}

AffineTransform GraphicsContext::ctm() const {
  cairo_matrix_t m;
  cairo_get_matrix(backend_->cr.get(), &m);
  return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void GraphicsContext::setLineWidth(double w) { cairo_set_line_width(backend_->cr.get(), w); }

void GraphicsContext::setLineCap(LineCap cap) {
  cairo_set_line_cap(backend_->cr.get(), cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                                         : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                                  : CAIRO_LINE_CAP_BUTT);
}

void GraphicsContext::setLineJoin(LineJoin join) {
  cairo_set_line_join(backend_->cr.get(), join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                                          : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                    : CAIRO_LINE_JOIN_MITER);
}

// Only stored; each draw call sets the operator from blend_ when it runs.
void GraphicsContext::setBlendMode(BlendMode mode) { blend_ = mode; }

void GraphicsContext::setShouldAntialias(bool on) {
  cairo_set_antialias(backend_->cr.get(), on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

// Example: a fill colour with alpha 0.5 under a context alpha of 0.4 is drawn at 0.2.
void GraphicsContext::applyColor(const Color& c) {
  cairo_t* cr = backend_->cr.get();
  cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * alpha_);
  cairo_set_operator(cr, cairoOperator(blend_));
}

void GraphicsContext::fillPath(const Path& path, bool evenOdd) {
  cairo_t* cr = backend_->cr.get();
  // Drops any leftover path so only `path` is filled; cairo_fill then consumes it.
  cairo_new_path(cr);
  GraphicsBackend::addPath(cr, path);
  cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  applyColor(fill_);
  cairo_fill(cr);
}

void GraphicsContext::strokePath(const Path& path) {
  cairo_t* cr = backend_->cr.get();
  cairo_new_path(cr);
  GraphicsBackend::addPath(cr, path);
  applyColor(stroke_);
  // Stroked with the line width, cap and join currently in Cairo's state.
  cairo_stroke(cr);
}

void GraphicsContext::clearRect(const Rect& r) {
  cairo_t* cr = backend_->cr.get();
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
  // CLEAR ignores the source, so neither the colours nor blend_ affect the result; the save keeps
  // the operator from leaking.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  cairo_restore(cr);
}

void GraphicsContext::clipToPath(const Path& path, bool evenOdd) {
  cairo_t* cr = backend_->cr.get();
  cairo_new_path(cr);
  GraphicsBackend::addPath(cr, path);
  cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  // Intersects with the current clip; only restore() widens it again.
  cairo_clip(cr);
}

void GraphicsContext::clipToMask(const Rect& r, const Image& mask) {
  // A null mask sets no clip, so later drawing is not restricted.
  if (!mask) return;
  Backend::PendingMask m{depth_, {}, r, mask};
  // The current matrix is captured now, so later transforms inside the clip do not move the mask.
  cairo_get_matrix(backend_->cr.get(), &m.matrix);
  // Later drawing goes into this group until popMask lays it through the mask; tagged with depth_,
  // it is ended by the matching restore.
  cairo_push_group(backend_->cr.get());
  backend_->masks.push_back(std::move(m));
}

void GraphicsContext::drawImage(const Image& image, const Rect& r, BlendMode mode, double alpha) {
  if (!image || r.isEmpty()) return;
  const Size shown = image.size();
  // Example: a picture of 50×25 points at scale 2 is 100×50 shown pixels; into a 200×100 rectangle
  // shownToUser scales both ways by 2.
  const double sw = shown.width * image.scale(), sh = shown.height * image.scale();  // shown pixels
  const AffineTransform shownToUser{r.width() / sw, 0, 0, r.height() / sh, r.x(), r.y()};
  const AffineTransform bitmapToUser = AffineTransform::concat(image.bitmapToShown(), shownToUser);
  // The `mode` argument is used instead of blend_, and `alpha` is multiplied by the context's
  // alpha.
  paintSource(backend_->cr.get(), bitmapPattern(image, bitmapToUser), r, alpha * alpha_, mode);
}

void GraphicsContext::drawBitmap(const Image& image, const Rect& r) {
  if (!image || r.isEmpty()) return;
  // Uses the context's own alpha and blend mode.
  paintSource(backend_->cr.get(), bitmapPattern(image, bitmapCallTransform(image, r)), r, alpha_, blend_);
}

void GraphicsContext::drawRadialGradient(Point center, double radius, const std::vector<GradientStop>& stops) {
  // The negated test also rejects a NaN radius.
  if (!(radius > 0) || stops.empty()) return;
  // Both circles share the centre, the inner one of radius 0, so the stops run straight outward.
  auto gradient =
      CairoPatternPtr::adopt(cairo_pattern_create_radial(center.x, center.y, 0, center.x, center.y, radius));
  for (const GradientStop& s : stops)
    cairo_pattern_add_color_stop_rgba(gradient.get(), s.location, s.color.red, s.color.green, s.color.blue,
                                      s.color.alpha);
  // PAD keeps the last stop's colour beyond the radius.
  cairo_pattern_set_extend(gradient.get(), CAIRO_EXTEND_PAD);
  cairo_t* cr = backend_->cr.get();
  cairo_save(cr);
  cairo_set_source(cr, gradient.get());
  cairo_set_operator(cr, cairoOperator(blend_));
  // Stop colours keep their own alpha; the context's alpha is applied once to the whole paint.
  cairo_paint_with_alpha(cr, alpha_);
  cairo_restore(cr);
}

void GraphicsContext::beginTransparencyLayer() {
  // The save comes first so the layer is tagged with the new depth_, which endTransparencyLayer
  // and restore() check against.
  save();
  cairo_push_group(backend_->cr.get());
  backend_->layers.push_back(depth_);
}

void GraphicsContext::endTransparencyLayer(double alpha) {
  LV_VERIFY(!backend_->layers.empty() && backend_->layers.back() == depth_,
            "a transparency layer ends at another save level than it began, or none is open");
  // Clips to masks made inside the layer end with it.
  while (!backend_->masks.empty() && backend_->masks.back().depth == depth_) popMask();
  cairo_t* cr = backend_->cr.get();
  // The layer's group becomes a pattern held past the restore below.
  auto layer = CairoPatternPtr::adopt(cairo_pop_group(cr));
  // Removed before restore() so its check no longer sees a layer open at this level.
  backend_->layers.pop_back();
  // Brings back the state from before beginTransparencyLayer, so blend_ and alpha_ below are the
  // outer ones.
  restore();
  cairo_save(cr);
  cairo_set_source(cr, layer.get());
  cairo_set_operator(cr, cairoOperator(blend_));
  // Example: alpha 0.5 with an outer context alpha of 0.8 lays the layer down at 0.4.
  cairo_paint_with_alpha(cr, alpha * alpha_);
  cairo_restore(cr);
}

}  // namespace lv
