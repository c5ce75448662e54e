#pragma once
// The 32 drawing colours, in the order the colour and width pad shows them and
// the text tool's colour palette reuses: opaque, each channel k/255.

#include <array>

#include "platform/core/Color.h"

namespace lv {

class ColorList {
 public:
  ColorList() = delete;
  static constexpr int kCount = 32;
  // Colour i (0-based) of the row.
  static const std::array<Color, kCount>& colors();
};

}  // namespace lv
