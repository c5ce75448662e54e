/*
 * Turns window keys into taps on the controls they stand for. It finds the frontmost view with a
 * given accessibility label and accepts it only where a tap at the middle of its visible part
 * would land on it. target picks what each shortcut acts on: a labelled button, the cancel action
 * of whatever is presented on top, or the help page while the home screen's "Photo Library" button
 * is reachable. perform then taps that point, dismisses the popover or calls the help callback.
 * Each lookup gives up while a text field is first responder, so typed keys go to the field.
 */
#include "host/common/KeyShortcuts.h"

#include <string>

#include "host/common/HostedApp.h"
#include "platform/core/Translate.h"
#include "platform/screens/ImagePickerController.h"
#include "platform/screens/ShareSheetController.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PopoverPresentationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace lv {

namespace {

// The topmost visible view labelled `label` inside `v` that a tap reaches.
std::optional<ShortcutTarget> findReachable(Window& window, View* v, const std::string& label) {
  // A hidden or almost transparent view (alpha below 0.01) hides its whole subtree.
  if (v->isHidden() || v->alpha() < 0.01) return std::nullopt;
  const auto& subs = v->subviews();
  // Subviews are tried last to first, frontmost first, and before the view itself, so the topmost
  // match wins.
  for (auto it = subs.rbegin(); it != subs.rend(); ++it)
    if (auto found = findReachable(window, it->get(), label)) return found;
  if (v->accessibilityLabel() != label) return std::nullopt;
  if (auto p = KeyShortcuts::tapPoint(window, *v)) return ShortcutTarget{v, *p};
  return std::nullopt;
}

std::optional<ShortcutTarget> labelled(Window& window, View* root, const std::string& label) {
  return root ? findReachable(window, root, label) : std::nullopt;
}

std::optional<ShortcutTarget> escapeTarget(Window& window) {
  ViewController* top = Application::shared().topViewController();
  if (!top || !top->presentingViewController()) return std::nullopt;  // nothing lies over the screens
  if (auto* alert = dynamic_cast<AlertController*>(top)) {
    const auto& actions = alert->actions();
    const auto buttons = alert->actionButtons();
    std::optional<size_t> pick;
    // When several actions are Cancel-styled, the last one wins.
    for (size_t i = 0; i < actions.size(); ++i)
      if (actions[i].style == AlertActionStyle::Cancel) pick = i;
    if (!pick && actions.size() == 1) pick = 0;  // a lone "OK" closes the alert
    // The button list may be shorter than the actions or hold gaps, so the pick is checked against
    // it.
    if (!pick || *pick >= buttons.size() || !buttons[*pick]) return std::nullopt;
    if (auto p = KeyShortcuts::tapPoint(window, *buttons[*pick])) return ShortcutTarget{buttons[*pick], *p};
    return std::nullopt;
  }
  if (dynamic_cast<ShareSheetController*>(top) || dynamic_cast<ImagePickerController*>(top))
    if (auto cancel = labelled(window, top->view().get(), _("Cancel"))) return cancel;
  // A popover has no point to tap: perform dismisses it as a tap outside would.
  if (auto* popover = dynamic_cast<PopoverPresentationController*>(top->presentationController()))
    return ShortcutTarget{nullptr, {}, popover};
  return std::nullopt;
}

}  // namespace

std::optional<Point> KeyShortcuts::tapPoint(Window& window, View& v) {
  if (v.window() != &window) return std::nullopt;
  for (const View* p = &v; p; p = p->superview())
    if (p->isHidden() || p->alpha() < 0.01) return std::nullopt;
  if (auto* control = dynamic_cast<Control*>(&v); control && !control->isEnabled()) return std::nullopt;
  // The view's rect in window coordinates is cut down by every ancestor's bounds, so a button
  // scrolled half out of its bar is tapped at the middle of its visible half.
  Rect reachable = v.convertRectToView(v.bounds(), nullptr);
  for (const View* holder = v.superview(); holder; holder = holder->superview())
    reachable = reachable.intersection(holder->convertRectToView(holder->bounds(), nullptr));
  if (reachable.isEmpty()) return std::nullopt;
  const Point p = reachable.center();
  if (Keyboard::shared().isVisible() && Keyboard::shared().keysFrame().contains(p)) return std::nullopt;
  View* hit = window.hitTest(p, nullptr);
  // The tap reaches v when the hit view is v or inside it. For a v that takes no touches itself,
  // it also reaches v when the hit view is v or an ancestor of it.
  const bool reaches =
      hit && (hit->isDescendantOfView(&v) || (!v.isUserInteractionEnabled() && v.isDescendantOfView(hit)));
  if (!reaches) return std::nullopt;
  return p;
}

bool KeyShortcuts::perform(Window& window, KeyShortcut shortcut, const std::function<void(Point)>& tap,
                           const std::function<void()>& showHelp) {
  const auto found = target(window, shortcut);
  if (!found) return false;
  if (found->help) {
    // A help shortcut without a help callback counts as not performed.
    if (!showHelp) return false;
    showHelp();
  } else if (found->popover)
    found->popover->dismissFromOutsideTap();
  else
    tap(found->point);
  return true;
}

bool KeyShortcuts::homeScreenUncovered(Window& window) { return target(window, KeyShortcut::Help).has_value(); }

bool KeyShortcuts::performEditorKey(Window& window, HostedApp& app, EditorKey key) {
  if (dynamic_cast<KeyInput*>(window.firstResponder())) return false;  // typing goes to the field
  // Redo has no button, so it acts only while "Undo" is reachable.
  if (key == EditorKey::Redo && !target(window, KeyShortcut::Undo)) return false;
  return app.editorKey(key);
}

std::optional<ShortcutTarget> KeyShortcuts::target(Window& window, KeyShortcut shortcut) {
  if (dynamic_cast<KeyInput*>(window.firstResponder())) return std::nullopt;  // typing goes to the field
  switch (shortcut) {
    case KeyShortcut::OpenPicture:
      return labelled(window, &window, _("Photo Library"));
    case KeyShortcut::Undo:
      return labelled(window, &window, _("Undo"));
    case KeyShortcut::Apply:
      return labelled(window, &window, _("Apply"));
    case KeyShortcut::Escape:
      return escapeTarget(window);
    case KeyShortcut::Help:
      // Nothing lies over the home screen: its own button would get a tap.
      if (labelled(window, &window, _("Photo Library"))) return ShortcutTarget{.help = true};
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace lv
