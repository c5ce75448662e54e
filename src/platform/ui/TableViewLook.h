#pragma once
// The look of table views on our dark interface, in one place: the colours of
// the grouped and plain styles, their text, separators and highlights, and the
// margins their rows keep.

#include "platform/core/Color.h"
#include "platform/runtime/Device.h"

namespace lv::TableViewLook {

// Grouped tables: rows on raised panels over a black page.
inline Color groupedBackground() { return Color::black(); }
inline Color groupedCellBackground() { return Color::fromBytes(28, 28, 30); }
// Plain tables: rows straight on the page, section headers on a band.
inline Color plainBackground() { return Color::black(); }
inline Color plainHeaderBackground() { return Color::fromBytes(44, 44, 46); }

inline Color separator() { return Color::fromBytes(84, 84, 88, 0.6); }
inline Color secondaryText() { return Color::fromBytes(142, 142, 147); }
inline Color grayHighlight() { return Color::fromBytes(58, 58, 60); }
inline Color blueHighlight() { return Color::fromBytes(10, 132, 255, 0.45); }
inline Color liftedCellBackground() { return Color::fromBytes(58, 58, 60); }
inline Color deleteButton() { return Color::fromBytes(255, 69, 58); }
inline Color disclosure() { return Color::fromBytes(99, 99, 102); }

// The least margin a row's content keeps from its sides: 16 points on a phone,
// 20 on a pad (a cell's layout margins never go below it).
inline double minimumContentMargin() { return Device::current().isPad() ? 20 : 16; }

}  // namespace lv::TableViewLook
