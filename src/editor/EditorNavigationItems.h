#pragma once
// The buttons of the editor's navigation bar: plain buttons with a touch
// highlight that act on touch-up-inside, 40 points high and 50 wide (60 on the
// iPad), titled ("Editor", "Apply", "Undo", "Cancel") or pictured (share, reset).

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Control.h"

namespace lv {

class EditorNavigationItems {
 public:
  EditorNavigationItems() = delete;

  static constexpr double kButtonHeight = 40;
  static constexpr double kPhoneButtonWidth = 50;
  static constexpr double kPadButtonWidth = 60;
  // The phone's title size; the iPad keeps the buttons' default font.
  static constexpr double kPhoneTitleSize = 14.4;
  // The space between "Apply" and "Undo".
  static constexpr double kUndoSpace = 15;

  static double buttonWidth(bool pad) { return pad ? kPadButtonWidth : kPhoneButtonWidth; }

  // A titled button; its title is also its accessibility label, unless `label`
  // names it otherwise (a translation shortened to fit the button's width keeps
  // its whole word as the label and tooltip).
  static std::shared_ptr<BarButtonItem> titled(const std::string& title, bool pad, Control::Action action,
                                               const std::string& label = {});
  // A pictured button named `label` for assistive tools and scripts.
  static std::shared_ptr<BarButtonItem> pictured(const std::string& imageName, const std::string& label, bool pad,
                                                 Control::Action action);
  // The iPad's empty, inactive 10 × 30 button between share and reset.
  static std::shared_ptr<BarButtonItem> spacer();
};

}  // namespace lv
