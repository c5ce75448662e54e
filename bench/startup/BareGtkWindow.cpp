// The reference for the start-up benchmark: a bare GTK 4 window of the phone's
// screen size whose drawing area paints one colour, quitting after its first
// frame, as `lorvane` does with LORVANE_QUIT_AFTER_FIRST_FRAME set.

#include <gtk/gtk.h>

namespace {

GMainLoop* gLoop = nullptr;

gboolean quit(gpointer) {
  g_main_loop_quit(gLoop);
  return G_SOURCE_REMOVE;
}

void draw(GtkDrawingArea*, cairo_t* cr, int, int, gpointer) {
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_paint(cr);
  static bool first = true;
  if (first) g_idle_add(&quit, nullptr);
  first = false;
}

}  // namespace

int main() {
  if (!gtk_init_check()) return 1;
  gLoop = g_main_loop_new(nullptr, FALSE);
  GtkWidget* window = gtk_window_new();
  gtk_window_set_title(GTK_WINDOW(window), "Bare");
  GtkWidget* area = gtk_drawing_area_new();
  gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(area), 375);
  gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(area), 667);
  gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(area), &draw, nullptr, nullptr);
  gtk_window_set_child(GTK_WINDOW(window), area);
  gtk_window_present(GTK_WINDOW(window));
  g_main_loop_run(gLoop);
  gtk_window_destroy(GTK_WINDOW(window));
  g_main_loop_unref(gLoop);
  return 0;
}
