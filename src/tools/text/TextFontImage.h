#pragma once
// The pictures of the font palette's buttons: a sample drawn in the font itself,
// white on clear for the normal state, dark on a white rounded square for the
// selected one ("<font>_selected"). Drawn through the text layer at the screen's
// scale and kept for the life of the process.

#include <string>

#include "platform/graphics/Image.h"

namespace lv {

class TextFontImage {
 public:
  TextFontImage() = delete;

  // The side of the square picture, in points.
  static constexpr double kSide = 45;
  // What every picture shows.
  static constexpr const char* kSample = "Aa";

  static Image imageForFont(const std::string& font, bool selected);
};

}  // namespace lv
