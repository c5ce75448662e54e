#pragma once
// Lays the native web views of the app's WebView objects over the drawing of the
// screen: each engine's WebKit view is an overlay child of the window's
// GtkOverlay, placed at its web view's frame (screen points times the zoom)
// while that view is on screen, hidden otherwise.

#include <gtk/gtk.h>

#include <memory>
#include <vector>

#include "host/desktop/WebKitEngine.h"
#include "platform/services/WebView.h"

namespace lv {

class Window;

class WebOverlay {
 public:
  // What engines share with the overlay; engines keep only a weak reference, so
  // a web view that outlives the window's overlay simply stops being placed.
  // Engines join once their WebKit view exists.
  struct Registry : WebKitStage {
    GtkOverlay* overlay = nullptr;
    std::vector<WebKitEngine*> engines;
    void attach(WebKitEngine& engine) override;
    void detach(WebKitEngine& engine) override;
  };

  explicit WebOverlay(GtkOverlay* overlay);
  ~WebOverlay();
  WebOverlay(const WebOverlay&) = delete;
  WebOverlay& operator=(const WebOverlay&) = delete;

  // Makes WebKit engines placed by this overlay for web views made from now on.
  WebView::EngineFactory engineFactory();

  // Places or hides every native view for the window as it is now. Native views
  // lie above the whole drawing, so each is cut short where `keyboard` (screen
  // points; empty when down) covers the bottom of the screen. `origin` is where
  // the screen's top-left corner lies in the overlay (window pixels).
  void update(Window* window, double zoom, const Rect& keyboard = {}, Point origin = {});

  size_t engineCount() const { return registry_->engines.size(); }

 private:
  static gboolean childPosition(GtkOverlay* overlay, GtkWidget* child, GdkRectangle* out, gpointer self);

  std::shared_ptr<Registry> registry_;
  gulong positionHandler_ = 0;
};

}  // namespace lv
