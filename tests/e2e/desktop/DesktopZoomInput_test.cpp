// Which keys and wheel movements zoom the picture area in the desktop window.

#include "host/desktop/DesktopZoomInput.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

namespace lv {
namespace {

struct KeyCase {
  unsigned keyval;
  unsigned modifiers;
  std::optional<ZoomKey> expected;
};

TEST(DesktopZoomInput, CtrlWithPlusMinusOrZeroZooms) {
  const unsigned ctrl = GDK_CONTROL_MASK;
  const KeyCase cases[] = {
      {GDK_KEY_plus, ctrl | GDK_SHIFT_MASK, ZoomKey::zoomIn},  // Shift+= on most layouts
      {GDK_KEY_equal, ctrl, ZoomKey::zoomIn},
      {GDK_KEY_KP_Add, ctrl, ZoomKey::zoomIn},
      {GDK_KEY_minus, ctrl, ZoomKey::zoomOut},
      {GDK_KEY_KP_Subtract, ctrl, ZoomKey::zoomOut},
      {GDK_KEY_0, ctrl, ZoomKey::actualSize},
      {GDK_KEY_KP_0, ctrl, ZoomKey::actualSize},
      // Not zoom keys: no Ctrl, Ctrl with Alt or Super, other keys.
      {GDK_KEY_plus, 0, std::nullopt},
      {GDK_KEY_0, ctrl | GDK_ALT_MASK, std::nullopt},
      {GDK_KEY_minus, ctrl | GDK_SUPER_MASK, std::nullopt},
      {GDK_KEY_z, ctrl, std::nullopt},
      {GDK_KEY_1, ctrl, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(gdk_keyval_name(c.keyval));
    EXPECT_EQ(DesktopZoomInput::zoomKeyFor(c.keyval, c.modifiers), c.expected);
  }
}

TEST(DesktopZoomInput, ATouchpadScrollCountsInWheelSteps) {
  EXPECT_EQ(DesktopZoomInput::wheelSteps(-1, false), -1);
  EXPECT_EQ(DesktopZoomInput::wheelSteps(-40, true), -2);
  EXPECT_EQ(DesktopZoomInput::wheelSteps(5, true), 0.25);
}

}  // namespace
}  // namespace lv
