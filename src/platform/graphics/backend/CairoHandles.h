#pragma once
// Owners of Cairo handles (see OwnedHandle.h). Part of the graphics layer's
// implementation: app code draws through GraphicsContext and never sees Cairo.

#include <cairo.h>

#include "platform/runtime/OwnedHandle.h"

namespace lv {

using CairoPtr = RefHandle<cairo_t, cairo_reference, cairo_destroy>;
using CairoSurfacePtr = RefHandle<cairo_surface_t, cairo_surface_reference, cairo_surface_destroy>;
using CairoPatternPtr = RefHandle<cairo_pattern_t, cairo_pattern_reference, cairo_pattern_destroy>;
using CairoFontOptionsPtr = UniqueHandle<cairo_font_options_t, cairo_font_options_destroy>;

}  // namespace lv
