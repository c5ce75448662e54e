/*
 * Keeps WebKit views as overlay children of one GtkOverlay and places them itself. Engines join
 * the shared Registry when their view exists and leave it when destroyed. update walks the
 * registry, works out each view's rectangle in window pixels, stores it in the engine, shows or
 * hides the widget, and asks the overlay to reallocate; GTK then calls childPosition for each
 * child, which answers with the stored placement. Destroying the overlay empties the registry, so
 * engines that outlive it stop being placed.
 */
#include "host/desktop/WebOverlay.h"

#include <algorithm>
#include <cmath>

#include "host/desktop/WebKitEngine.h"
#include "platform/ui/Window.h"

namespace lv {

namespace {

// Shown only in the given window, and only while neither the view nor any ancestor is hidden or
// nearly transparent (alpha below 0.01).
bool isShownIn(const View& view, const Window* window) {
  if (!window || view.window() != window) return false;
  for (const View* v = &view; v; v = v->superview())
    if (v->isHidden() || v->alpha() < 0.01) return false;
  return true;
}

}  // namespace

void WebOverlay::Registry::attach(WebKitEngine& engine) {
  // With the overlay gone the engine is still recorded, but its widget gets no parent.
  if (overlay) gtk_overlay_add_overlay(overlay, engine.widget());
  engines.push_back(&engine);
}

void WebOverlay::Registry::detach(WebKitEngine& engine) {
  std::erase(engines, &engine);
  // Removed only while it is this overlay's child; after the overlay's destructor it has no such
  // parent.
  if (overlay && gtk_widget_get_parent(engine.widget()) == GTK_WIDGET(overlay))
    gtk_overlay_remove_overlay(overlay, engine.widget());
}

WebOverlay::WebOverlay(GtkOverlay* overlay) : registry_(std::make_shared<Registry>()) {
  registry_->overlay = overlay;
  // The handler id is kept so the destructor can disconnect it.
  positionHandler_ = g_signal_connect(overlay, "get-child-position", G_CALLBACK(&WebOverlay::childPosition), this);
}

WebOverlay::~WebOverlay() {
  if (registry_->overlay) g_signal_handler_disconnect(registry_->overlay, positionHandler_);
  // Engines still alive keep their native views but are no longer placed.
  for (WebKitEngine* engine : registry_->engines) {
    GtkWidget* w = engine->widget();
    if (gtk_widget_get_parent(w) == GTK_WIDGET(registry_->overlay)) gtk_overlay_remove_overlay(registry_->overlay, w);
  }
  registry_->engines.clear();
  // A null overlay makes attach and detach from surviving engines skip their GTK calls.
  registry_->overlay = nullptr;
}

WebView::EngineFactory WebOverlay::engineFactory() {
  // Weak, so neither the factory nor its engines keep the registry alive.
  std::weak_ptr<Registry> weak = registry_;
  return
      [weak](WebView& view) -> std::unique_ptr<WebView::Engine> { return std::make_unique<WebKitEngine>(view, weak); };
}

void WebOverlay::update(Window* window, double zoom, const Rect& keyboard, Point origin) {
  bool moved = false;
  for (WebKitEngine* engine : registry_->engines) {
    WebView& view = engine->view();
    const bool shown = isShownIn(view, window);
    GdkRectangle r{0, 0, 0, 0};
    if (shown) {
      Rect frame = view.convertRectToView(view.bounds(), nullptr);
      if (window) frame = frame.intersection(window->bounds());
      // A frame from y 400 to 700 with the keyboard's top at y 600 becomes 200 high; a frame
      // starting below the keyboard's top gets height 0.
      if (!frame.isNull() && !keyboard.isEmpty() && frame.maxY() > keyboard.minY())
        frame = Rect(frame.minX(), frame.minY(), frame.width(), std::max(0.0, keyboard.minY() - frame.minY()));
      // An empty intersection leaves a null rectangle, turned into a zero one so the sums below
      // stay defined.
      if (frame.isNull()) frame = Rect(0, 0, 0, 0);
      // Whole window pixels, rounded the way the drawing rounds edges.
      const int x0 = static_cast<int>(std::lround(frame.minX() * zoom));
      const int y0 = static_cast<int>(std::lround(frame.minY() * zoom));
      const int x1 = static_cast<int>(std::lround(frame.maxX() * zoom));
      const int y1 = static_cast<int>(std::lround(frame.maxY() * zoom));
      r = {x0 + static_cast<int>(origin.x), y0 + static_cast<int>(origin.y), x1 - x0, y1 - y0};
    }
    // A placement with no area hides the widget.
    const bool visible = shown && r.width > 0 && r.height > 0;
    // Only a change touches the widget and marks the layout as moved.
    if (visible != engine->placed || r.x != engine->placement.x || r.y != engine->placement.y ||
        r.width != engine->placement.width || r.height != engine->placement.height) {
      engine->placement = r;
      engine->placed = visible;
      gtk_widget_set_visible(engine->widget(), visible);
      moved = true;
    }
  }
  // Reallocation is queued only when something changed; it makes GTK ask childPosition again.
  if (moved && registry_->overlay) gtk_widget_queue_allocate(GTK_WIDGET(registry_->overlay));
}

gboolean WebOverlay::childPosition(GtkOverlay*, GtkWidget* child, GdkRectangle* out, gpointer data) {
  auto* self = static_cast<WebOverlay*>(data);
  for (WebKitEngine* engine : self->registry_->engines) {
    if (engine->widget() != child) continue;
    *out = engine->placement;
    return TRUE;
  }
  // FALSE for a child not in the registry lets GTK place it itself.
  return FALSE;
}

}  // namespace lv
