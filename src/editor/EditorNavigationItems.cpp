/*
 * Builds the editor's navigation bar items as custom buttons wrapped in bar items. titled and
 * pictured share plainButton, which sizes the button for phone or iPad and runs the action on
 * touch-up-inside.
 */
#include "editor/EditorNavigationItems.h"

#include "platform/ui/Button.h"

namespace lv {

namespace {

std::shared_ptr<Button> plainButton(bool pad, Control::Action action) {
  const double w = EditorNavigationItems::buttonWidth(pad);
  auto button = Button::create(ButtonType::Custom, Rect(0, 0, w, EditorNavigationItems::kButtonHeight));
  button->setShowsTouchWhenHighlighted(true);
  button->addTarget(ControlEvent::TouchUpInside, std::move(action));
  return button;
}

}  // namespace

std::shared_ptr<BarButtonItem> EditorNavigationItems::titled(const std::string& title, bool pad, Control::Action action,
                                                             const std::string& label) {
  auto button = plainButton(pad, std::move(action));
  button->setTitle(title);
  // An empty label, or one equal to the title, lets the title serve as the accessibility label.
  if (!label.empty() && label != title) button->setAccessibilityLabel(label);
  // Only the phone sets a smaller title font.
  if (!pad) button->setTitleFont(Font::systemFont(kPhoneTitleSize));
  return BarButtonItem::withCustomView(button);
}

std::shared_ptr<BarButtonItem> EditorNavigationItems::pictured(const std::string& imageName, const std::string& label,
                                                               bool pad, Control::Action action) {
  auto button = plainButton(pad, std::move(action));
  button->setImageNamed(imageName);
  button->setAccessibilityLabel(label);
  return BarButtonItem::withCustomView(button);
}

std::shared_ptr<BarButtonItem> EditorNavigationItems::spacer() {
  auto button = Button::create(ButtonType::Custom, Rect(0, 0, 10, 30));
  // Disabled so it takes no touches and only holds space.
  button->setEnabled(false);
  return BarButtonItem::withCustomView(button);
}

}  // namespace lv
