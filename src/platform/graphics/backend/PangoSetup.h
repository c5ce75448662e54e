#pragma once
// The Pango side of the app's fonts (see FontSetup.h): the font configuration
// installed on each thread's default font map, and each thread's context for
// laying out and measuring text. Part of the graphics layer's implementation.
//
// Pango keeps one default font map per thread, so each thread that lays out text
// gets the configuration installed on its own map.

#include <pango/pango.h>

#include "platform/core/Result.h"

namespace lv {

class PangoSetup {
 public:
  // Loads the app's font configuration once per process (a file that cannot be
  // read is reported on standard error, once) and installs it on this thread's
  // default font map.
  static void install();
  // How loading went: an error when the app's font file could not be read.
  static const Status& loadStatus();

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
