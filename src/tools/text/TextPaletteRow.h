#pragma once
// What the font and the colour palettes share: a green palette that follows its
// bar's size, covered by a scroll view of the bar's grey that holds the row of
// buttons.

#include <memory>

#include "platform/ui/ScrollView.h"

namespace lv {

namespace TextPaletteRow {

// The grey of the row: 28/255 in single precision, opaque.
Color rowColor();
// Styles `palette` and adds its row, as large as the palette; returns the row.
std::shared_ptr<ScrollView> install(View& palette);

}  // namespace TextPaletteRow

}  // namespace lv
