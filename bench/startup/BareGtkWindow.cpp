// The reference for the start-up benchmark: a bare GTK 4 window of the phone's
// screen size whose drawing area paints one colour, quitting after its first
// frame and printing when that frame was done ("first-frame NS", the monotonic
// clock), as `lorvane` does with LORVANE_QUIT_AFTER_FIRST_FRAME set.

#include <gtk/gtk.h>

#include <cstdio>
#include <ctime>

namespace {

GMainLoop* gLoop = nullptr;

// The frame that drew first has been painted: says when and quits.
void painted(GdkFrameClock* clock, gpointer) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::printf("first-frame %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  std::fflush(stdout);
  g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(&painted), nullptr);
  g_main_loop_quit(gLoop);
}

void draw(GtkDrawingArea* area, cairo_t* cr, int, int, gpointer) {
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_paint(cr);
  static bool first = true;
  if (first)
    g_signal_connect(gtk_widget_get_frame_clock(GTK_WIDGET(area)), "after-paint", G_CALLBACK(&painted), nullptr);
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
