#pragma once
// A WebView's engine on a host with GTK: a WebKitWebView that a stage shows (the
// desktop window's WebOverlay lays it over the screen's drawing; the headless
// host keeps it in a window of its own), reporting loads to its WebView and
// taking snapshots of the visible area.
//
// The WebKit view is made only after WebEngineProbe found that WebKit can start
// here; until then the last load asked for waits. WebKit's library is loaded
// then too (WebKitLibrary), not with the program. When WebKit cannot start, the
// WebView shows why and its loads and snapshots fail.
//
// Reports reach the WebView through the app's main run loop, so the host
// redraws after each, as after any other event.

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/GLibHandles.h"
#include "platform/services/WebView.h"

namespace lv {

class WebKitEngine;
class WebKitLibrary;

// Where an engine's WebKit view is shown.
class WebKitStage {
 public:
  virtual ~WebKitStage() = default;
  // The engine's view was made: show it. Called once per engine.
  virtual void attach(WebKitEngine& engine) = 0;
  // The engine goes away: stop showing its view.
  virtual void detach(WebKitEngine& engine) = 0;
  // The engine's WebView changed size.
  virtual void viewSizeDidChange(WebKitEngine& engine) { (void)engine; }
  // Whether the page shows only as its WebView draws it (no native view lies
  // over the host's screen).
  virtual bool pageIsDrawnByView() const { return false; }
};

class WebKitEngine : public WebView::Engine {
 public:
  // What users see in place of pages when WebKit cannot start here.
  static constexpr const char* kUnavailableMessage =
      "Web pages cannot be shown on this computer: the web engine could not start. Everything else works as usual.";

  WebKitEngine(WebView& view, std::weak_ptr<WebKitStage> stage);
  ~WebKitEngine() override;

  void loadUrl(const std::string& url) override;
  void loadHtmlString(const std::string& html, const std::string& baseUrl) override;
  void reload() override;
  void stopLoading() override;
  void goBack() override;
  void goForward() override;
  void takeSnapshot(std::function<void(Result<Image>)> completion) override;
  void viewSizeDidChange() override;
  bool pageIsDrawnByView() const override;

  WebView& view() const { return view_; }
  // The WebKit view; null until the engine has started.
  GtkWidget* widget() const { return widget_.get(); }
  // Where the overlay last placed the native view (window pixels), and whether
  // it shows.
  GdkRectangle placement{0, 0, 0, 0};
  bool placed = false;

  // The load error the app sees for an error WebKit reported.
  static WebLoadError translateError(const GError* error, bool networkAvailable);

 private:
  enum class Phase { waiting, running, unavailable };

  void probeAnswered(bool usable, const std::string& reason);
  void start();
  void becomeUnavailable(const std::string& reason);
  // Runs `command` now when WebKit runs, keeps it for later while the probe
  // runs, or fails it when WebKit cannot start.
  void whenRunning(std::function<void()> command, bool isLoad);
  // Hands `report` to the WebView on the main run loop, unless the engine has
  // gone by then.
  void report(std::function<void(WebView&)> report);

  static void loadChanged(GtkWidget* web, int event, gpointer self);
  static gboolean loadFailed(GtkWidget* web, int event, const char* uri, GError* error, gpointer self);
  WebView::State state() const;

  WebView& view_;
  std::weak_ptr<WebKitStage> stage_;
  // The web engine's library, once the engine has started.
  const WebKitLibrary* wk_ = nullptr;
  Phase phase_ = Phase::waiting;
  GObjectPtr<GtkWidget> widget_;
  GObjectPtr<GCancellable> cancellable_;
  // The load asked for while the probe ran (the latest wins), and snapshots.
  std::function<void()> pendingLoad_;
  std::vector<std::function<void(Result<Image>)>> pendingSnapshots_;
  // The address asked for last: a load that ends on about:blank instead was
  // refused silently (a blocked port).
  std::string requested_;
  bool failed_ = false;
  // Lives as long as the engine: reports queued on the run loop check it.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace lv
