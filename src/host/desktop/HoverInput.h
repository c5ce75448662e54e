#pragma once
// Tells the app's window where the pointer hovers, for its tooltips: the
// drawing area's pointer motion and leaving, and every key press (which hides a
// tooltip) before the keys reach anything else. Moves while a button is held
// are the pointer's touches and show no tooltip (the window knows).

#include <gtk/gtk.h>

#include <functional>

#include "platform/geometry/Geometry.h"

namespace lv {

class Window;

class HoverInput {
 public:
  // The window to tell (nullptr while none shows), the screen point of an area
  // position (area pixels), and what to run after each report (the host's
  // settle and redraw).
  struct Hooks {
    std::function<Window*()> window;
    std::function<Point(double x, double y)> toScreen;
    std::function<void()> settle;
  };

  // Adds its event controllers to `area`, which owns them.
  HoverInput(GtkWidget* area, Hooks hooks);
  HoverInput(const HoverInput&) = delete;
  HoverInput& operator=(const HoverInput&) = delete;

 private:
  static void moved(GtkEventControllerMotion*, double x, double y, gpointer data);
  static void left(GtkEventControllerMotion*, gpointer data);
  static gboolean keyPressed(GtkEventControllerKey*, guint, guint, GdkModifierType, gpointer data);

  Hooks hooks_;
};

}  // namespace lv
