#pragma once
// First-launch defaults and the update migration of the stored tool order, the
// drawing colour and width, and the auto-save preference.

#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace lv {

// The stored tool order: the active tools in tool bar order and the disabled ones.
struct ToolOrder {
  std::vector<std::string> activeTools;
  std::vector<std::string> disabledTools;
  bool operator==(const ToolOrder&) const = default;
};

class InitialSetupHelper {
 public:
  // The order stored under "TOOLORDERS" (empty lists when it is missing or malformed).
  static ToolOrder getToolOrder();
  // Stores the order under "TOOLORDERS" in its stored form and flushes.
  static void setToolOrder(const ToolOrder& order);

  // Stores `defaults` (the tool catalogue's default order) unless an earlier
  // launch stored an order, and remembers that one did.
  static void setToolOrderOnFirstLaunch(const ToolOrder& defaults);
  // Appends `toolName` to the active tools unless either list holds it, then
  // stores the order (the update migration's step for a tool it brings).
  static void addToolOptionToTools(const std::string& toolName);
  // Makes whole a stored order that a damaged file or another program left
  // unusable: one that is missing after the first launch, is not two lists of
  // names in the stored form, or holds anything but names becomes
  // `newUserOrder`; a name that occurs again (in either list) is dropped, the
  // first place kept. Stores the order only when it changed.
  static void repairToolOrder(const ToolOrder& newUserOrder);

  // The default drawing colour: red 181, green 56, blue 71 out of 255, opaque.
  static Color defaultDrawingColor();
  static Color getColorPadDrawingColor();
  static void setColorDrawingColor(const Color& color);
  static float getColorPadDrawingWidth();
  static void setColorDrawingWidth(float width);

  static bool getSaveImageAutomaticallyValue();
  // 0 or 1 sets the preference; 2 initialises it to off once.
  static void setSaveImageAutomaticallyValue(int value);
};

}  // namespace lv
