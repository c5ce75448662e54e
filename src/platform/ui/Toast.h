#pragma once
// A short confirmation that shows a moment over the screen and fades by itself
// ("Copied", "Saved to Picture.png"): the box of a tooltip, centred across the
// window above `bottom`. It takes no touches, so it never stands between a click
// and the control under it. A new one replaces the one showing.
//
//   Toast::show(*view()->window(), "Copied", toolBarTop - 12);

#include <memory>
#include <string>

#include "platform/ui/Tooltip.h"

namespace lv {

class Window;

class Toast : public Tooltip {
 public:
  using Tooltip::Tooltip;
  std::string kindName() const override { return "Toast"; }

  // Shows `text` in `window`, its box's bottom edge at `bottom` (screen points).
  static void show(Window& window, const std::string& text, double bottom);
  // The one showing, or nullptr.
  static Toast* showing();

  // How long the box stays before it fades, and the fade.
  static constexpr double kShowSeconds = 1.6;
  static constexpr double kFadeSeconds = 0.25;
};

}  // namespace lv
