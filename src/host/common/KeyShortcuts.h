#pragma once
// Desktop keyboard shortcuts, each mapped onto a control on the screen: a
// shortcut acts only while its control shows, is enabled and would get a finger's
// tap, and then taps it. No shortcut ends an editing session: the editor's
// "Cancel" is never pressed.
//
//   Ctrl+O   "Photo Library" on the home screen
//   Ctrl+Z   "Undo"
//   Return   "Apply" (editing mode)
//   Escape   the cancel or close action of the topmost alert, popover, share
//            sheet or picker
//   F1       the help page, as the settings screen's "How to use Lorvane?"
//            shows it, while the home screen shows uncovered (its "Photo
//            Library" button would get the tap)
//
// Ctrl+V (paste a picture) and Ctrl+Shift+P (a screenshot) have no button: the
// host reads the clipboard or asks the desktop itself, while the home screen
// shows uncovered.
// Nor have the editor's keys (HostedApp::editorKey): Ctrl+C copies and Ctrl+S,
// Ctrl+Shift+S save the picture while the editor shows uncovered; Ctrl+Shift+Z
// and Ctrl+Y redo while "Undo" could be tapped.

#include <functional>
#include <optional>

#include "platform/geometry/Geometry.h"

namespace lv {

class HostedApp;
class View;
class Window;
enum class EditorKey;

enum class KeyShortcut { OpenPicture, Undo, Apply, Escape, Help };

class PopoverPresentationController;

struct ShortcutTarget {
  // The control to tap, and where (screen points): the middle of what shows of it.
  View* view = nullptr;
  Point point;
  // Or, for Escape on a popover with no cancel button: the popover to close as
  // a tap outside it would.
  PopoverPresentationController* popover = nullptr;
  // Or, for F1: the help page is to be shown (the home screen has no button).
  bool help = false;
};

class KeyShortcuts {
 public:
  // What the shortcut taps now, or nothing (no such control, hidden, disabled,
  // covered, or a text field has the keyboard).
  static std::optional<ShortcutTarget> target(Window& window, KeyShortcut shortcut);
  // Acts on the shortcut's target: `tap` gets the point to tap (the host sends
  // the touches), `showHelp` shows the help page. False when the shortcut has
  // nothing to act on.
  static bool perform(Window& window, KeyShortcut shortcut, const std::function<void(Point)>& tap,
                      const std::function<void()>& showHelp = {});

  // True while the home screen shows with nothing over it ("Photo Library"
  // would get a tap) and no text field has the keyboard.
  static bool homeScreenUncovered(Window& window);

  // Acts on an editor key, unless a text field has the keyboard (or, for
  // redo, "Undo" could not be tapped). False when nothing acted.
  static bool performEditorKey(Window& window, HostedApp& app, EditorKey key);

  // Where a finger's tap reaches `view` (the middle of its visible part), or
  // nothing when it is hidden, disabled, covered or under the on-screen keyboard.
  static std::optional<Point> tapPoint(Window& window, View& view);
};

}  // namespace lv
