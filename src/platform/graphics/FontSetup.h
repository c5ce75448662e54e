#pragma once
// Makes the app's fonts available to text layout. The text tool names its fonts by
// PostScript name; resources/fonts/lorvane-fonts.conf maps each name to a
// substitute font, and this class loads that file once per process into a
// fontconfig configuration of its own (the system's configuration first, then the
// app's rules) and hands it to Pango.
//
// Pango keeps one default font map per thread, so each thread that lays out text
// has the configuration installed on its own map; every Font and text operation
// does that by itself. A host that shows text through its toolkit (GTK) calls
// ensureLoaded() on its main thread before the toolkit makes its first Pango
// context, so the toolkit's own text sees the same fonts.

#include <pango/pango.h>

#include <memory>

#include "platform/Result.h"

namespace lv {

// Owns one GObject reference.
struct GObjectUnref {
  void operator()(void* object) const;
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

class FontSetup {
 public:
  // Loads the configuration (once, safe from any thread) and installs it on this
  // thread's default font map. Reports an error when the app's font file could not
  // be read; text then still works with the system's fonts and fallbacks.
  static Status ensureLoaded();

  // This thread's font map, with the app's configuration installed.
  static PangoFontMap* fontMap();

  // This thread's context for laying out and measuring text: identity matrix,
  // metrics unhinted, no hinting, glyph positions not rounded, so a line measures
  // the same at every drawing scale. Owned by the thread; do not unref.
  static PangoContext* context();

  // Applies those options to another context (one made for a Cairo context).
  static void configureContext(PangoContext* context);
};

}  // namespace lv
