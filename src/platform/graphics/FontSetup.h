#pragma once
// Makes the app's fonts available to text layout. The text tool names its fonts by
// PostScript name; resources/fonts/lorvane-fonts.conf maps each name to a
// substitute font, and the graphics layer loads that file once per process into a
// fontconfig configuration of its own (the system's configuration first, then the
// app's rules) and hands it to the text layout of each thread that draws text.
// Every Font and text operation does that by itself; a host that shows text
// through its toolkit (GTK) calls ensureLoaded() on its main thread before the
// toolkit lays out its first text, so the toolkit's own text sees the same fonts.

#include "platform/core/Result.h"

namespace lv {

class FontSetup {
 public:
  // Loads the configuration (once, safe from any thread) and installs it for this
  // thread. Reports an error when the app's font file could not be read; text
  // then still works with the system's fonts and fallbacks.
  static Status ensureLoaded();
};

}  // namespace lv
