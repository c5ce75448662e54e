#include "host/desktop/HoverInput.h"

#include "platform/ui/Window.h"

namespace lv {

HoverInput::HoverInput(GtkWidget* area, Hooks hooks) : hooks_(std::move(hooks)) {
  GtkEventController* motion = gtk_event_controller_motion_new();
  g_signal_connect(motion, "enter", G_CALLBACK(&HoverInput::moved), this);
  g_signal_connect(motion, "motion", G_CALLBACK(&HoverInput::moved), this);
  g_signal_connect(motion, "leave", G_CALLBACK(&HoverInput::left), this);
  gtk_widget_add_controller(area, motion);
  // In the capture phase, so it sees a key before the host's own key handling
  // takes it, and lets it go on.
  GtkEventController* keys = gtk_event_controller_key_new();
  gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
  g_signal_connect(keys, "key-pressed", G_CALLBACK(&HoverInput::keyPressed), this);
  gtk_widget_add_controller(area, keys);
}

void HoverInput::moved(GtkEventControllerMotion*, double x, double y, gpointer data) {
  auto* self = static_cast<HoverInput*>(data);
  Window* w = self->hooks_.window();
  if (!w) return;
  const bool showing = w->tooltip() != nullptr;
  w->pointerMoved(self->hooks_.toScreen(x, y));
  // Most moves change nothing on the screen; a new rest starts a timer of the
  // main loop, which redraws when it fires.
  if (showing != (w->tooltip() != nullptr)) self->hooks_.settle();
}

void HoverInput::left(GtkEventControllerMotion*, gpointer data) {
  auto* self = static_cast<HoverInput*>(data);
  Window* w = self->hooks_.window();
  if (!w) return;
  const bool showing = w->tooltip() != nullptr;
  w->pointerLeft();
  if (showing) self->hooks_.settle();
}

gboolean HoverInput::keyPressed(GtkEventControllerKey*, guint, guint, GdkModifierType, gpointer data) {
  auto* self = static_cast<HoverInput*>(data);
  Window* w = self->hooks_.window();
  if (!w) return FALSE;
  const bool showing = w->tooltip() != nullptr;
  w->hideTooltip();
  if (showing) self->hooks_.settle();
  return FALSE;
}

}  // namespace lv
