#pragma once
// Owners of the Pango handles that are not GObjects (see OwnedHandle.h; layouts,
// contexts, fonts and font maps are GObjects: GObjectPtr). Part of the graphics
// layer's implementation.

#include <pango/pango.h>

#include "platform/runtime/GLibHandles.h"

namespace lv {

using PangoFontDescriptionPtr = UniqueHandle<PangoFontDescription, pango_font_description_free>;
using PangoFontMetricsPtr = RefHandle<PangoFontMetrics, pango_font_metrics_ref, pango_font_metrics_unref>;
using PangoLayoutIterPtr = UniqueHandle<PangoLayoutIter, pango_layout_iter_free>;

}  // namespace lv
