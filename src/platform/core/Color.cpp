/*
 * Packs a colour into a premultiplied pixel word and prints its raw components.
 */
#include "platform/core/Color.h"

#include <algorithm>
#include <cmath>

namespace lv {

// Alpha is clamped first, and each colour is scaled by it before rounding. Example: red 1 at alpha
// 0.5 gives lround(127.5) = 128 in both bytes.
uint32_t Color::premultipliedArgb() const {
  auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
  const double a = std::clamp(alpha, 0.0, 1.0);
  return (byte(a) << 24) | (byte(red * a) << 16) | (byte(green * a) << 8) | byte(blue * a);
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
  return os << "rgba(" << c.red << ", " << c.green << ", " << c.blue << ", " << c.alpha << ")";
}

}  // namespace lv
