#pragma once
// The desktop's ways to zoom what a pinch zooms (the editor's picture area):
//
//   Ctrl+wheel   the zoomable scroll view under the pointer, about the pointer,
//                by kStep a wheel step (up or away from the user zooms in)
//   Ctrl+plus    the zoomable scroll view on screen, about its middle, by kStep
//   Ctrl+minus   the same, out by kStep
//   Ctrl+0       the same, to zoom 1
//
// Always within the scroll view's minimum and maximum zoom, and through the same
// zoom as a pinch, so its delegate hears of every change (drawing canvases follow
// the picture). A scroll view zooms when a pinch could zoom it: it names a view to
// zoom and its maximum zoom lies above its minimum (the editor's tools set the
// maximum). The keys do nothing while a text field has the keyboard, as the other
// shortcuts (KeyShortcuts).

#include "platform/geometry/Geometry.h"

namespace lv {

class ScrollView;
class Window;

enum class ZoomKey { zoomIn, zoomOut, actualSize };

class PictureZoom {
 public:
  // One wheel step or key press zooms by this factor.
  static constexpr double kStep = 1.25;

  // Ctrl+wheel at `point` (screen points): `steps` wheel steps, negative up
  // (zooming in), fractions for a smooth wheel. False when nothing under the
  // point zooms, so the wheel may scroll instead.
  static bool wheel(Window& window, Point point, double steps);
  // Ctrl+plus, Ctrl+minus or Ctrl+0. False when no zoomable scroll view shows
  // or a text field has the keyboard; true when one was there, even at its limit.
  static bool key(Window& window, ZoomKey key);

  // The innermost scroll view under `point` (screen points) that zooms.
  static ScrollView* zoomableAt(Window& window, Point point);
  // The topmost zoomable scroll view that shows and that a tap at its middle
  // would reach (nothing lies over it).
  static ScrollView* zoomableOnScreen(Window& window);
};

}  // namespace lv
