/*
 * Turns the device kind and screen size into frames for the source buttons. Every frame is a
 * square whose side comes from buttonSide, for the normal row and the intro row alike.
 */
#include "sources/HomeButtonLayout.h"

namespace lv {

double HomeButtonLayout::buttonSide(bool pad) { return pad ? 100 : 60; }

HomeButtonFrames HomeButtonLayout::normalFrames(bool pad, Size screen) {
  const double side = buttonSide(pad);
  const double w = screen.width;
  const double y = shownButtonsY(pad, screen.height);
  if (pad) return {{w - 280, y, side, side}, {w - 200, y, side, side}, {w - 120, y, side, side}};
  // On a 390 × 844 phone this gives x 150, 230 and 310 at y 764, each 60 wide, leaving 20 between
  // buttons.
  return {{w - 240, y, side, side}, {w - 160, y, side, side}, {w - 80, y, side, side}};
}

HomeButtonFrames HomeButtonLayout::introFrames(bool pad, Size screen, double centerX, bool landscape) {
  const double side = buttonSide(pad);
  const double distance = pad ? 185 : 100;
  const double y = pad ? screen.height - (landscape ? 300 : 400) : screen.height - 210;
  const auto centredAt = [&](double x) { return Rect{x - side / 2, y, side, side}; };
  // On a phone with centerX 195 the left edges are 65, 165 and 265.
  return {centredAt(centerX - distance), centredAt(centerX), centredAt(centerX + distance)};
}

double HomeButtonLayout::shownButtonsY(bool pad, double screenHeight) {
  return pad ? screenHeight - 120 : screenHeight - 80;
}

}  // namespace lv
