#pragma once
// Ctrl+wheel, Ctrl+plus, Ctrl+minus and Ctrl+0 on the desktop window's drawing
// area, mapped onto PictureZoom. Its controllers run in the capture phase, ahead
// of the window's own wheel and key handling, and let everything else through:
// a plain wheel still scrolls, and Ctrl+wheel scrolls where nothing zooms.
// Touchpad pinches need nothing here: they reach the view tree as a two-finger
// pinch (PointerInput), which zooms the same scroll view.
//
// The host keeps the object as long as the area lives.

#include <functional>
#include <optional>

#include "host/common/PictureZoom.h"
#include "platform/geometry/Geometry.h"

typedef struct _GtkWidget GtkWidget;  // NOLINT(modernize-use-using): as GTK declares it

namespace lv {

class Window;

class DesktopZoomInput {
 public:
  struct Hooks {
    // The app's window, or nullptr before it exists.
    std::function<Window*()> window;
    // Where the pointer was last seen, in screen points.
    std::function<Point()> pointer;
    // After a zoom: let the app settle and draw again.
    std::function<void()> zoomed;
  };

  DesktopZoomInput(GtkWidget* area, Hooks hooks);
  DesktopZoomInput(const DesktopZoomInput&) = delete;
  DesktopZoomInput& operator=(const DesktopZoomInput&) = delete;

  // The zoom key a key press with `modifiers` (GdkModifierType bits) stands
  // for: Ctrl with plus, equals (plus without Shift) or keypad plus; Ctrl with
  // minus or keypad minus; Ctrl with 0 or keypad 0. Alt and Super are not part.
  static std::optional<ZoomKey> zoomKeyFor(unsigned keyval, unsigned modifiers);
  // How many wheel steps a scroll of `dy` is: GTK reports a mouse wheel in
  // steps and a smooth touchpad scroll in surface pixels.
  static double wheelSteps(double dy, bool inPixels);

  // What the controllers call: true when the event zoomed (or met a limit) and
  // goes no further.
  bool handleWheel(double dy, bool inPixels);
  bool handleKey(unsigned keyval, unsigned modifiers);

 private:
  Hooks hooks_;
};

}  // namespace lv
