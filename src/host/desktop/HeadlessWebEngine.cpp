#include "host/desktop/HeadlessWebEngine.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "host/desktop/WebKitEngine.h"
#include "host/desktop/WebKitLibrary.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/GLibHandles.h"
#include "platform/services/WebView.h"

namespace lv {

namespace {

// One window per engine, at the web view's size in pixels.
class HeadlessWebStage : public WebKitStage {
 public:
  void attach(WebKitEngine& engine) override {
    GtkWidget* window = gtk_window_new();
    gtk_window_set_title(GTK_WINDOW(window), "Lorvane web page");
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    // CSS pixels of the page are the screen's pixels per point, as on the device.
    // The engine has started, so the library is there.
    WebKitLibrary::get()->setZoomLevel(WebKitLibrary::asWebView(engine.widget()), Device::current().screenScale());
    follow(engine);
    gtk_widget_set_visible(engine.widget(), TRUE);
    gtk_window_set_child(GTK_WINDOW(window), engine.widget());
    // WebKit renders and answers snapshots only for a mapped view.
    gtk_window_present(GTK_WINDOW(window));
    windows_.push_back({&engine, window});
  }

  void detach(WebKitEngine& engine) override {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const Shown& s) { return s.engine == &engine; });
    if (it == windows_.end()) return;
    gtk_window_set_child(GTK_WINDOW(it->window), nullptr);
    gtk_window_destroy(GTK_WINDOW(it->window));
    windows_.erase(it);
  }

  void viewSizeDidChange(WebKitEngine& engine) override { follow(engine); }
  // The headless screen is the app's drawing alone: screenshots show the page
  // as its WebView draws the engine's pictures.
  bool pageIsDrawnByView() const override { return true; }

 private:
  struct Shown {
    WebKitEngine* engine;
    GtkWidget* window;
  };

  static void follow(WebKitEngine& engine) {
    const Size points = engine.view().bounds().size;
    const double scale = Device::current().screenScale();
    const int w = std::max(1, static_cast<int>(std::lround(points.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(points.height * scale)));
    gtk_widget_set_size_request(engine.widget(), w, h);
  }

  std::vector<Shown> windows_;
};

// Handles GLib's events (WebKit's among them) for at most `seconds`.
void pump(double seconds) {
  bool passed = false;
  SourceId limit(g_timeout_add(
      static_cast<guint>(std::max(1.0, seconds * 1000)),
      [](gpointer flag) {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &passed));
  g_main_context_iteration(nullptr, TRUE);
  if (passed) limit.forget();  // it removed itself
}

}  // namespace

void useWebKitInHeadlessHost() {
  static const auto stage = std::make_shared<HeadlessWebStage>();
  WebView::setEngineFactory([](WebView& view) -> std::unique_ptr<WebView::Engine> {
    static const bool display = gtk_init_check();
    if (!display) return nullptr;
    return std::make_unique<WebKitEngine>(view, stage);
  });
  WebView::setEnginePump(&pump);
}

}  // namespace lv
