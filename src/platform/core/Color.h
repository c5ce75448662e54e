#pragma once
// A colour as red, green, blue and alpha from 0 to 1. Colours compare by their
// components, as the colour pads do when they look for the selected colour.

#include <cstdint>
#include <ostream>

namespace lv {

struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 0;

  constexpr Color() = default;
  constexpr Color(double r, double g, double b, double a = 1.0) : red(r), green(g), blue(b), alpha(a) {}

  // k / 255 taken in single precision, as colours built from 8-bit values are.
  static Color fromBytes(int r, int g, int b, double a = 1.0) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, a};
  }
  static constexpr Color white(double w, double a) { return {w, w, w, a}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color whiteColor() { return {1, 1, 1, 1}; }

  constexpr Color withAlpha(double a) const { return {red, green, blue, a}; }
  // Premultiplied 32-bit pixel in the native ARGB32 layout.
  uint32_t premultipliedArgb() const;

  constexpr bool operator==(const Color&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Color& c);

}  // namespace lv
