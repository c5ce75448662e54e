/*
 * Turns Ctrl+wheel and the Ctrl zoom keys on the drawing area into PictureZoom calls. The
 * constructor adds two capture-phase controllers whose static callbacks forward to handleWheel and
 * handleKey. A callback returning FALSE lets the event go on to the area's other handlers. Both
 * handlers look up the app's window through the hooks on each event, and they call zoomed only
 * when PictureZoom took the event.
 */
#include "host/desktop/DesktopZoomInput.h"

#include <gtk/gtk.h>

#include <optional>

namespace lv {

namespace {

// Surface pixels of a touchpad scroll that make one wheel step.
constexpr double kPixelsPerStep = 20;

gboolean scrolled(GtkEventControllerScroll* controller, double, double dy, gpointer data) {
  const GdkModifierType state = gtk_event_controller_get_current_event_state(GTK_EVENT_CONTROLLER(controller));
  // Without Ctrl the scroll is no zoom and is let through unhandled.
  if ((state & GDK_CONTROL_MASK) == 0) return FALSE;
  const bool inPixels = gtk_event_controller_scroll_get_unit(controller) == GDK_SCROLL_UNIT_SURFACE;
  return static_cast<DesktopZoomInput*>(data)->handleWheel(dy, inPixels) ? TRUE : FALSE;
}

gboolean keyPressed(GtkEventControllerKey*, guint keyval, guint, GdkModifierType state, gpointer data) {
  return static_cast<DesktopZoomInput*>(data)->handleKey(keyval, state) ? TRUE : FALSE;
}

}  // namespace

DesktopZoomInput::DesktopZoomInput(GtkWidget* area, Hooks hooks) : hooks_(std::move(hooks)) {
  GtkEventController* wheel = gtk_event_controller_scroll_new(GTK_EVENT_CONTROLLER_SCROLL_VERTICAL);
  gtk_event_controller_set_propagation_phase(wheel, GTK_PHASE_CAPTURE);
  g_signal_connect(wheel, "scroll", G_CALLBACK(&scrolled), this);
  gtk_widget_add_controller(area, wheel);
  GtkEventController* keys = gtk_event_controller_key_new();
  gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
  g_signal_connect(keys, "key-pressed", G_CALLBACK(&keyPressed), this);
  gtk_widget_add_controller(area, keys);
}

std::optional<ZoomKey> DesktopZoomInput::zoomKeyFor(unsigned keyval, unsigned modifiers) {
  // Shift is masked out, so Ctrl+Shift with the plus key still counts; any Alt or Super bit makes
  // it no zoom key at all.
  const unsigned mods = modifiers & (GDK_CONTROL_MASK | GDK_ALT_MASK | GDK_SUPER_MASK);
  if (mods != GDK_CONTROL_MASK) return std::nullopt;
  switch (keyval) {
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_KP_Add:
      return ZoomKey::zoomIn;
    case GDK_KEY_minus:
    case GDK_KEY_KP_Subtract:
      return ZoomKey::zoomOut;
    case GDK_KEY_0:
    case GDK_KEY_KP_0:
      return ZoomKey::actualSize;
    default:
      return std::nullopt;
  }
}

// A touchpad scroll of 30 surface pixels is 30 / 20 = 1.5 steps; a mouse wheel's dy is already in
// steps.
double DesktopZoomInput::wheelSteps(double dy, bool inPixels) { return inPixels ? dy / kPixelsPerStep : dy; }

bool DesktopZoomInput::handleWheel(double dy, bool inPixels) {
  Window* window = hooks_.window ? hooks_.window() : nullptr;
  // The pointer hook is only called once a window exists.
  if (!window || !PictureZoom::wheel(*window, hooks_.pointer(), wheelSteps(dy, inPixels))) return false;
  hooks_.zoomed();
  return true;
}

bool DesktopZoomInput::handleKey(unsigned keyval, unsigned modifiers) {
  const std::optional<ZoomKey> zoomKey = zoomKeyFor(keyval, modifiers);
  Window* window = hooks_.window ? hooks_.window() : nullptr;
  if (!zoomKey || !window || !PictureZoom::key(*window, *zoomKey)) return false;
  hooks_.zoomed();
  return true;
}

}  // namespace lv
