#pragma once
// A WebView's engine on the desktop: a WebKitWebView laid over the screen's
// drawing by the WebOverlay, reporting loads to its WebView and taking snapshots
// of the visible area.

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "host/desktop/WebOverlay.h"
#include "platform/runtime/GLibHandles.h"
#include "platform/services/WebView.h"

namespace lv {

class WebKitEngine : public WebView::Engine {
 public:
  WebKitEngine(WebView& view, std::weak_ptr<WebOverlay::Registry> registry);
  ~WebKitEngine() override;

  void loadUrl(const std::string& url) override;
  void loadHtmlString(const std::string& html, const std::string& baseUrl) override;
  void reload() override;
  void stopLoading() override;
  void goBack() override;
  void goForward() override;
  void takeSnapshot(std::function<void(Result<Image>)> completion) override;

  WebView& view() const { return view_; }
  GtkWidget* widget() const { return widget_.get(); }
  // Where the overlay last placed the native view (window pixels), and whether
  // it shows.
  GdkRectangle placement{0, 0, 0, 0};
  bool placed = false;

  // The load error the app sees for an error WebKit reported.
  static WebLoadError translateError(const GError* error, bool networkAvailable);

 private:
  static void loadChanged(GtkWidget* web, int event, gpointer self);
  static gboolean loadFailed(GtkWidget* web, int event, const char* uri, GError* error, gpointer self);
  WebView::State state() const;

  WebView& view_;
  std::weak_ptr<WebOverlay::Registry> registry_;
  GObjectPtr<GtkWidget> widget_;
  GObjectPtr<GCancellable> cancellable_;
  // The address asked for last: a load that ends on about:blank instead was
  // refused silently (a blocked port).
  std::string requested_;
  bool failed_ = false;
};

}  // namespace lv
