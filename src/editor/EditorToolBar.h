#pragma once
// The buttons of the editor's tool bar: one per active tool, in the stored order,
// side by side from the left edge, each as wide as its icon and 60 points high (80
// on the iPad) with a 4-point margin above. A button carries its tool's tag, shows
// its icon as a template in its tint colour (the drawing colour for the colour
// panel, white for the others) and is named by its tool in plain words.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/Control.h"

namespace lv {

class Button;
class View;

class EditorToolBar {
 public:
  EditorToolBar() = delete;

  static constexpr double kButtonTop = 4;
  static double buttonHeight(bool pad) { return pad ? 80 : 60; }

  // Adds the buttons of `toolNames` to `bar` and returns the right edge of the
  // last one: the width the row needs.
  static double addToolButtons(View& bar, const std::vector<std::string>& toolNames, bool pad,
                               const Color& colorToolTint, const Control::Action& action);

  // The button of the tool named `toolName` in `bar` (nullptr when the tool is
  // not in the bar).
  static Button* buttonForToolName(View& bar, const std::string& toolName);
};

}  // namespace lv
