/*
 * Styles a palette and covers it with a grey scroll view row, which the caller fills with buttons.
 */
#include "tools/text/TextPaletteRow.h"

#include "platform/ui/ControlStyle.h"

namespace lv {

Color TextPaletteRow::rowColor() { return Color::fromBytes(28, 28, 28); }

std::shared_ptr<ScrollView> TextPaletteRow::install(View& palette) {
  palette.setBackgroundColor(ControlStyle::systemGreen());
  palette.setAutoresizesSubviews(true);
  palette.setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  const Rect b = palette.bounds();
  auto row = ScrollView::create(Rect(0, 0, b.width(), b.height()));
  // The row's width follows the palette while its height stays fixed, its top margin taking any
  // growth.
  row->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
  row->setBackgroundColor(rowColor());
  palette.addSubview(row);
  return row;
}

}  // namespace lv
