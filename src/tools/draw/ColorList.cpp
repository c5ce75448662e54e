/*
 * Holds the drawing palette as one fixed array that is built on first use.
 */
#include "tools/draw/ColorList.h"

namespace lv {

const std::array<Color, ColorList::kCount>& ColorList::colors() {
  // The function-local static is built once, on the first call, and every call returns a reference
  // to that same array. Colour pads match a chosen colour by equality and label the disc at index
  // i as "Color i+1", so the order here is the order users see.
  static const std::array<Color, kCount> kColors = {
      Color::fromBytes(0, 0, 0),      Color::fromBytes(255, 255, 255), Color::fromBytes(181, 56, 71),
      Color::fromBytes(251, 82, 89),  Color::fromBytes(246, 158, 128), Color::fromBytes(247, 234, 166),
      Color::fromBytes(232, 226, 98), Color::fromBytes(187, 239, 113), Color::fromBytes(152, 212, 207),
      Color::fromBytes(97, 195, 182), Color::fromBytes(41, 73, 106),   Color::fromBytes(79, 66, 98),
      Color::fromBytes(128, 87, 122), Color::fromBytes(251, 0, 7),     Color::fromBytes(252, 61, 7),
      Color::fromBytes(253, 146, 8),  Color::fromBytes(255, 255, 11),  Color::fromBytes(86, 201, 5),
      Color::fromBytes(222, 42, 179), Color::fromBytes(43, 137, 4),    Color::fromBytes(40, 124, 83),
      Color::fromBytes(73, 195, 255), Color::fromBytes(38, 73, 254),   Color::fromBytes(14, 27, 140),
      Color::fromBytes(137, 42, 164), Color::fromBytes(211, 42, 95),   Color::fromBytes(105, 51, 1),
      Color::fromBytes(122, 105, 70), Color::fromBytes(72, 109, 124),  Color::fromBytes(249, 183, 203),
      Color::fromBytes(84, 84, 84),   Color::fromBytes(168, 168, 168),
  };
  return kColors;
}

}  // namespace lv
