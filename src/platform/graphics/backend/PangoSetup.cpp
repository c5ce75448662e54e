#include "platform/graphics/backend/PangoSetup.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/graphics/Resources.h"
#include "platform/graphics/backend/CairoHandles.h"
#include "platform/runtime/GLibHandles.h"

namespace lv {

namespace {

struct LoadedConfig {
  FcConfig* config = nullptr;  // kept for the life of the process
  Status status = ok();
};

// At the end of the process the main thread gives its default font map back, and
// with it every font, family and fontconfig pattern Pango cached on it: the leak
// checker then sees what was really lost, not what a live cache still held.
void releaseMainFontMap() { pango_cairo_font_map_set_default(nullptr); }

// Reads the system's font configuration and then the app's into one configuration
// kept for the life of the process, and scans the fonts once, for both. (The leak
// checker is told to look away from this one function: fontconfig keeps what it
// parsed for good and links its parts by offsets, which the checker cannot follow.)
LoadedConfig loadFontConfiguration() {
  LoadedConfig loaded;
  // The system's configuration first (font folders, aliases, rendering defaults),
  // parsed but with no fonts scanned yet; then our rules, which therefore run after
  // the system's. No FcInit: it would parse the system's files and scan the font
  // folders a second time, for a configuration replaced a moment later.
  FcConfig* cfg = FcInitLoadConfig();
  if (!cfg) cfg = FcConfigCreate();
  const std::filesystem::path file = Resources::path("fonts/lorvane-fonts.conf");
  // An absolute path: a relative one would be read against /etc/fonts.
  const std::string absolute = file.empty() ? std::string() : std::filesystem::absolute(file).string();
  if (absolute.empty()) {
    loaded.status = Error{"The app's resources folder was not found; the font substitutes are missing."};
  } else if (!FcConfigParseAndLoad(cfg, reinterpret_cast<const FcChar8*>(absolute.c_str()), FcTrue)) {
    loaded.status = Error{"The font configuration " + absolute + " could not be read."};
  }
  // Text still shows, in the system's fonts; say once why it looks different.
  logIfFailed(loaded.status, "fonts");
  FcConfigBuildFonts(cfg);
  // Also the process-wide current configuration, for font maps made later
  // without our help (other threads' maps until we reach them, librsvg's text).
  FcConfigSetCurrent(cfg);
  loaded.config = cfg;
  return loaded;
}

const LoadedConfig& loadedConfig() {
  static std::once_flag once;
  static LoadedConfig loaded;
  std::call_once(once, [] {
    loaded = loadFontConfiguration();
    std::atexit(releaseMainFontMap);
  });
  return loaded;
}

struct ThreadText {
  PangoFontMap* configuredMap = nullptr;  // the default map we installed the configuration on
  GObjectPtr<PangoContext> context;
};

ThreadText& threadText() {
  thread_local ThreadText t;
  return t;
}

}  // namespace

void PangoSetup::install() {
  const LoadedConfig& loaded = loadedConfig();
  ThreadText& t = threadText();
  PangoFontMap* map = pango_cairo_font_map_get_default();
  if (map != t.configuredMap) {
    if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), loaded.config);
    t.configuredMap = map;
    t.context.reset();  // made for the previous map
  }
}

const Status& PangoSetup::loadStatus() { return loadedConfig().status; }

PangoFontMap* PangoSetup::fontMap() {
  install();
  return threadText().configuredMap;
}

void PangoSetup::configureContext(PangoContext* context) {
  CairoFontOptionsPtr options(cairo_font_options_create());
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options.get());
  pango_context_set_round_glyph_positions(context, FALSE);
}

PangoContext* PangoSetup::context() {
  PangoFontMap* map = fontMap();
  ThreadText& t = threadText();
  if (!t.context) {
    t.context = GObjectPtr<PangoContext>::adopt(pango_font_map_create_context(map));
    configureContext(t.context.get());
  }
  return t.context.get();
}

}  // namespace lv
