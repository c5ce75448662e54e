/*
 * Builds the editor's tool bar as a row of icon buttons and finds a button again by tool name.
 * Each tool name is resolved to an icon, a tag and a catalogue entry. The button is placed at the
 * right edge of the one before it. buttonForToolName later finds the button by matching that tag
 * among the bar's subviews.
 */
#include "editor/EditorToolBar.h"

#include <cmath>

#include "editor/ToolCatalog.h"
#include "platform/core/Translate.h"
#include "platform/graphics/Artwork.h"
#include "platform/ui/Button.h"

namespace lv {

double EditorToolBar::addToolButtons(View& bar, const std::vector<std::string>& toolNames, bool pad,
                                     const Color& colorToolTint, const Control::Action& action) {
  // One height for the whole row; each button's width is the width of its icon image.
  const double h = buttonHeight(pad);
  double x = 0;
  for (const std::string& toolName : toolNames) {
    const std::string iconName = ToolCatalog::iconNameForToolName(toolName, pad);
    const int tag = ToolCatalog::tagForIconName(iconName, pad);
    const ToolCatalogEntry* entry = ToolCatalog::entryForTag(tag);
    const Image icon = Artwork::named(iconName);

    auto button = Button::create(ButtonType::Custom, Rect(x, kButtonTop, icon.size().width, h));
    button->setTag(tag);
    button->setImage(icon, ControlState::Normal, ImageRenderingMode::AlwaysTemplate);
    // A tool with no catalogue entry gets a white tint, as do entries that are not the colour
    // panel.
    button->setTintColor(entry && entry->isColorPanel ? colorToolTint : Color::whiteColor());
    button->setShowsTouchWhenHighlighted(true);
    button->setBackgroundColor(Color::clear());
    // A tool with no catalogue entry is announced by its raw name, passed through translation.
    button->setAccessibilityLabel(entry ? _(entry->spokenName) : _(toolName));
    button->addTarget(ControlEvent::TouchUpInside, action);
    bar.addSubview(button);
    // The next button starts at the truncated right edge of this one. For example, icons 44.5 and
    // 50 wide put the second button at x 44, and the row ends at 94.
    x = std::trunc(button->frame().x() + button->frame().width());
  }
  return x;
}

Button* EditorToolBar::buttonForToolName(View& bar, const std::string& toolName) {
  const ToolCatalogEntry* entry = ToolCatalog::entryForToolName(toolName);
  if (!entry) return nullptr;
  // Only a subview that is a Button and carries the tool's tag matches; a non-button with the same
  // tag is skipped.
  for (const auto& sub : bar.subviews())
    if (sub->tag() == entry->tag)
      if (auto* b = dynamic_cast<Button*>(sub.get())) return b;
  return nullptr;
}

}  // namespace lv
