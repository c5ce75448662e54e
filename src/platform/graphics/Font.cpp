#include "platform/graphics/Font.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-font.h>

#include <algorithm>
#include <cmath>

#include "platform/graphics/backend/GraphicsBackend.h"
#include "platform/graphics/backend/PangoSetup.h"

namespace lv {

namespace {

// The family our font configuration maps to the system's interface font.
constexpr const char* kSystemFamily = "Lorvane UI";
// Pango keeps sizes as integers of 1/1024 point; far larger sizes would overflow.
constexpr double kLargestSize = 100000;

double usableSize(double size) {
  if (!(size > 0)) return 12;  // zero, negative or NaN
  return std::min(size, kLargestSize);
}

std::string patternString(FcPattern* p, const char* object) {
  FcChar8* s = nullptr;
  return FcPatternGetString(p, object, 0, &s) == FcResultMatch && s ? reinterpret_cast<const char*>(s) : "";
}

// The face Pango picks first for the description (text in characters the face
// lacks falls back to others, glyph by glyph).
GObjectPtr<PangoFont> loadFace(const Font& font) {
  return GObjectPtr<PangoFont>::adopt(
      pango_font_map_load_font(PangoSetup::fontMap(), PangoSetup::context(), GraphicsBackend::description(font)));
}

}  // namespace

Font::Font() : Font(kSystemFamily, 17, false) {}

Font::Font(std::string family, double size, bool bold)
    : name_(std::move(family)), size_(usableSize(size)), bold_(bold) {
  auto d = std::make_shared<Description>();
  d->pango.reset(pango_font_description_new());
  PangoFontDescription* p = d->pango.get();
  // Set as a family, never parsed: "-Medium" in a PostScript name is not a style.
  pango_font_description_set_family(p, name_.c_str());
  pango_font_description_set_absolute_size(p, size_ * PANGO_SCALE);
  if (bold_) pango_font_description_set_weight(p, PANGO_WEIGHT_BOLD);
  description_ = std::move(d);
}

Font Font::named(const std::string& postScriptName, double size) { return Font(postScriptName, size, false); }
Font Font::systemFont(double size) { return Font(kSystemFamily, size, false); }
Font Font::boldSystemFont(double size) { return Font(kSystemFamily, size, true); }
Font Font::withSize(double size) const { return Font(name_, size, bold_); }

Font::Metrics Font::metrics() const {
  GObjectPtr<PangoFont> face = loadFace(*this);
  if (!face) return {};
  const auto metrics = PangoFontMetricsPtr::adopt(pango_font_get_metrics(face.get(), nullptr));
  PangoFontMetrics* m = metrics.get();
  Metrics out;
  out.ascent = pango_font_metrics_get_ascent(m) / double(PANGO_SCALE);
  out.descent = pango_font_metrics_get_descent(m) / double(PANGO_SCALE);
  // The height is the baseline-to-baseline distance: ascent, descent and line gap.
  out.leading = std::max(0.0, pango_font_metrics_get_height(m) / double(PANGO_SCALE) - out.ascent - out.descent);
  return out;
}

double Font::ascent() const { return metrics().ascent; }
double Font::descent() const { return metrics().descent; }
double Font::leading() const { return metrics().leading; }

Font::Face Font::face() const {
  Face out;
  GObjectPtr<PangoFont> face = loadFace(*this);
  if (!face || !PANGO_IS_FC_FONT(face.get())) return out;
  FcPattern* p = pango_fc_font_get_pattern(PANGO_FC_FONT(face.get()));
  if (!p) return out;
  out.family = patternString(p, FC_FAMILY);
  out.postScriptName = patternString(p, FC_POSTSCRIPT_NAME);
  out.file = patternString(p, FC_FILE);
  double weight = 0;
  if (FcPatternGetDouble(p, FC_WEIGHT, 0, &weight) == FcResultMatch) {
    out.weight = static_cast<int>(weight);
  } else {
    int w = 0;
    if (FcPatternGetInteger(p, FC_WEIGHT, 0, &w) == FcResultMatch) out.weight = w;
  }
  int slant = 0;
  out.italic = FcPatternGetInteger(p, FC_SLANT, 0, &slant) == FcResultMatch && slant != FC_SLANT_ROMAN;
  return out;
}

}  // namespace lv
