/*
 * Drives one WebView's WebKit view through three phases: waiting for WebEngineProbe's answer,
 * running once the library is loaded and a view is made, or unavailable. Commands from the WebView
 * pass through whenRunning, which runs them at once while running, keeps only the latest load
 * while waiting, and fails loads while unavailable; snapshots queue the same way in
 * pendingSnapshots_. WebKit's load-changed and load-failed signals reach the static handlers,
 * which read the view's state and queue reports. Every report and snapshot result reaches the
 * WebView on the main run loop and is dropped if alive_ has expired, meaning the engine was
 * destroyed first.
 */
#include "host/desktop/WebKitEngine.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <utility>

#include "host/desktop/WebEngineProbe.h"
#include "host/desktop/WebKitLibrary.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/Resources.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/RunLoop.h"
#include "platform/services/URLCache.h"

namespace lv {

namespace {

// Only a cast, with no type check: the widget passed in must be one that webViewNew made.
WebKitWebView* asWeb(GtkWidget* w) { return WebKitLibrary::asWebView(w); }

// What a snapshot request carries to its callback.
struct SnapshotRequest {
  std::function<void(Result<Image>)> completion;
  // The size in points the picture is redrawn to, taken from the view's bounds when the snapshot
  // is asked for, not when it arrives.
  Size points;
  // A weak copy of the engine's alive_: the result is dropped if the engine is gone by the time it
  // would be delivered.
  std::weak_ptr<int> alive;
  // The C callback has no engine pointer, so the library comes along here for getSnapshotFinish.
  const WebKitLibrary* library;
};

// Copies the texture into a bitmap of its own pixel size, then redraws that into a context of
// `points` at the screen scale. For example, a 1600×1200 texture for an 800×600-point view at
// screen scale 2 is drawn into an 800×600-point context at scale 2.
Result<Image> imageFromTexture(GdkTexture* texture, Size points) {
  const int w = gdk_texture_get_width(texture);
  const int h = gdk_texture_get_height(texture);
  std::shared_ptr<Bitmap> pixels = Bitmap::createForOverwrite(w, h);
  // On allocation failure nothing is downloaded; the snapshot ends with an error.
  if (!pixels) return Error{"not enough memory for the snapshot"};
  // GDK's default download layout is our bitmaps' premultiplied native-endian ARGB.
  gdk_texture_download(texture, pixels->mutableData(), static_cast<gsize>(pixels->stride()));
  // The pixels were written straight into the bitmap's memory, so it is told they changed.
  pixels->pixelsChanged();
  Image shown(std::move(pixels), 1.0);
  // An empty size, as for a view not yet laid out, falls back to one point per texture pixel.
  if (points.isEmpty()) points = Size(w, h);
  // The picture comes at the device screen's scale, whatever the window's zoom.
  ImageContext ctx(points, Device::current().screenScale());
  // A context that cannot be made, as for a zero width or height, ends the snapshot with an error.
  if (!ctx.isValid()) return Error{"the web view has no size"};
  ctx.context().drawImage(shown, Rect(Point{0, 0}, points));
  return ctx.takeImage();
}

}  // namespace

WebKitEngine::WebKitEngine(WebView& view, std::weak_ptr<WebKitStage> stage)
    : view_(view), stage_(std::move(stage)), cancellable_(GObjectPtr<GCancellable>::adopt(g_cancellable_new())) {
  // The probe may answer after this engine is destroyed; the weak copy of alive_ keeps the
  // callback away from a dead `this`.
  std::weak_ptr<int> alive = alive_;
  WebEngineProbe::whenKnown([this, alive](const WebEngineProbe::Outcome& outcome) {
    if (!alive.expired()) probeAnswered(outcome.usable, outcome.reason);
  });
}

WebKitEngine::~WebKitEngine() {
  // A snapshot still running is cancelled; its callback sees G_IO_ERROR_CANCELLED and returns
  // without delivering anything.
  g_cancellable_cancel(cancellable_.get());
  // Never started, so there are no signals to disconnect and no stage to leave.
  if (!widget_) return;
  // Disconnected before stopping, so no load signal reaches `this` while it is being destroyed.
  g_signal_handlers_disconnect_by_data(widget_.get(), this);
  wk_->stopLoading(asWeb(widget_.get()));
  // The stage may already be gone, as after the window's overlay is destroyed; then there is
  // nothing to leave.
  if (auto stage = stage_.lock()) stage->detach(*this);
}

void WebKitEngine::probeAnswered(bool usable, const std::string& reason) {
  // Only an answer that comes while waiting counts; any later answer is ignored.
  if (phase_ != Phase::waiting) return;
  if (usable)
    start();
  else
    becomeUnavailable(reason);
}

void WebKitEngine::start() {
  // The web engine's library is loaded now, by the first web view that starts.
  wk_ = WebKitLibrary::get();
  if (!wk_) {
    becomeUnavailable(WebKitLibrary::reason());
    return;
  }
  // Process-wide setup, done once by the first engine that starts, because the sandbox path and
  // the cache remover apply to WebKit's default context and session, not to one view.
  static bool prepared = false;
  if (!prepared) {
    prepared = true;
    // The app's own pages (the help page and its pictures) are files in the
    // resources folder. WebKit reads file: pages today without the sandboxed web
    // process seeing them, but a web process that does read them must be allowed
    // to: the folder is opened to it, read-only.
    const std::filesystem::path resources = Resources::directory();
    if (!resources.empty()) wk_->addPathToSandbox(wk_->webContextGetDefault(), resources.c_str(), TRUE);
    // The remover clears WebKit's memory and disk caches; the captured library pointer stays valid
    // because loadedOnce keeps the library for the whole process.
    URLCache::shared().setRemover([wk = wk_] {
      WebKitWebsiteDataManager* data = wk->websiteDataManager(wk->networkSessionGetDefault());
      wk->clearWebsiteData(
          data, static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_MEMORY_CACHE | WEBKIT_WEBSITE_DATA_DISK_CACHE),
          0, nullptr, nullptr, nullptr);
    });
  }
  // The engine holds its own reference, so the view outlives its removal from a stage's overlay.
  widget_ = GObjectPtr<GtkWidget>::retain(wk_->webViewNew());
  // `this` is the signal data; the destructor disconnects by it.
  g_signal_connect(widget_.get(), "load-changed", G_CALLBACK(&WebKitEngine::loadChanged), this);
  g_signal_connect(widget_.get(), "load-failed", G_CALLBACK(&WebKitEngine::loadFailed), this);
  // Hidden until a stage places it; WebOverlay::update shows it once its frame has an area.
  gtk_widget_set_visible(widget_.get(), FALSE);
  // Set before the pending work is replayed, so whenRunning and takeSnapshot run it now instead of
  // queuing it again.
  phase_ = Phase::running;
  if (auto stage = stage_.lock()) stage->attach(*this);
  // std::exchange empties pendingLoad_ before the kept load runs.
  if (pendingLoad_) std::exchange(pendingLoad_, {})();
  for (auto& completion : std::exchange(pendingSnapshots_, {})) takeSnapshot(std::move(completion));
  // Hosts lay out and redraw after each turn of the app's run loop: one turn
  // now places the new view.
  RunLoop::main().async([] {});
}

void WebKitEngine::becomeUnavailable(const std::string& reason) {
  // Final: probeAnswered ignores any later answer because phase_ is no longer waiting.
  phase_ = Phase::unavailable;
  // Printed once per process, however many engines fail.
  static bool told = false;
  if (!told) {
    told = true;
    std::cerr << "lorvane: web pages cannot be shown: the web engine cannot start here ("
              << (reason.empty() ? "no reason given" : reason) << ")\n";
  }
  report([](WebView& v) { v.engineUnavailable(kUnavailableMessage); });
  // A load kept during the probe fails as provisional, with the view's current address, since
  // nothing of it ever loaded.
  if (pendingLoad_) {
    pendingLoad_ = {};
    report([](WebView& v) {
      v.engineDidFail({v.url(), false, false}, {WebLoadError::other, kUnavailableMessage}, true);
    });
  }
  // Snapshots waiting for the probe each get the unavailable error, on the run loop.
  for (auto& completion : std::exchange(pendingSnapshots_, {}))
    report([completion = std::move(completion)](WebView&) { completion(Error{kUnavailableMessage}); });
}

// While waiting, a second load replaces the first: loading A and then B before the probe answers
// loads only B. Reloads and history moves are dropped in that phase, and while unavailable they
// are dropped without a report.
void WebKitEngine::whenRunning(std::function<void()> command, bool isLoad) {
  switch (phase_) {
    case Phase::running:
      command();
      break;
    case Phase::waiting:
      // Only a load can come before the first page: history moves and reloads
      // need one.
      if (isLoad) pendingLoad_ = std::move(command);
      break;
    case Phase::unavailable:
      if (isLoad)
        report([](WebView& v) {
          v.engineDidFail({v.url(), false, false}, {WebLoadError::other, kUnavailableMessage}, true);
        });
      break;
  }
}

void WebKitEngine::report(std::function<void(WebView&)> report) {
  std::weak_ptr<int> alive = alive_;
  WebView* view = &view_;
  // Even a report made inside a WebKit signal is delivered later, on the main run loop; the
  // expired check turns a report queued just before the engine's destruction into nothing.
  RunLoop::main().async([alive, view, report = std::move(report)] {
    if (!alive.expired()) report(*view);
  });
}

// Called only from the signal handlers, which fire only after start, so wk_ and the view exist
// here.
WebView::State WebKitEngine::state() const {
  WebKitWebView* web = asWeb(widget_.get());
  // A null address, before anything has loaded, becomes an empty string.
  const char* uri = wk_->getUri(web);
  return {uri ? uri : "", wk_->canGoBack(web) != FALSE, wk_->canGoForward(web) != FALSE};
}

void WebKitEngine::loadUrl(const std::string& url) {
  whenRunning(
      [this, url] {
        // Recorded so that loadChanged can tell a silently refused load from one that meant to
        // reach about:blank.
        requested_ = url;
        failed_ = false;
        wk_->loadUri(asWeb(widget_.get()), url.c_str());
      },
      true);
}

void WebKitEngine::loadHtmlString(const std::string& html, const std::string& baseUrl) {
  whenRunning(
      [this, html, baseUrl] {
        // With no base URL the page counts as about:blank, which the refused-port check in
        // loadChanged skips.
        requested_ = baseUrl.empty() ? "about:blank" : baseUrl;
        failed_ = false;
        wk_->loadHtml(asWeb(widget_.get()), html.c_str(), baseUrl.empty() ? nullptr : baseUrl.c_str());
      },
      true);
}

void WebKitEngine::reload() {
  whenRunning(
      [this] {
        // requested_ is kept, so a reload of a refused address is judged the same way as the first
        // load.
        failed_ = false;
        wk_->reload(asWeb(widget_.get()));
      },
      false);
}

void WebKitEngine::stopLoading() {
  // While waiting, stopping drops the kept load; while unavailable there is nothing to stop.
  if (phase_ == Phase::waiting) pendingLoad_ = {};
  if (phase_ == Phase::running) wk_->stopLoading(asWeb(widget_.get()));
}

void WebKitEngine::goBack() {
  whenRunning(
      [this] {
        failed_ = false;
        // A history move has no requested address, so landing on about:blank is never reported as
        // a refused port.
        requested_.clear();
        wk_->goBack(asWeb(widget_.get()));
      },
      false);
}

void WebKitEngine::goForward() {
  whenRunning(
      [this] {
        failed_ = false;
        requested_.clear();
        wk_->goForward(asWeb(widget_.get()));
      },
      false);
}

void WebKitEngine::viewSizeDidChange() {
  // Before start there is no native view for the stage to resize.
  if (phase_ != Phase::running) return;
  if (auto stage = stage_.lock()) stage->viewSizeDidChange(*this);
}

bool WebKitEngine::pageIsDrawnByView() const {
  auto stage = stage_.lock();
  // False once the stage is gone.
  return stage && stage->pageIsDrawnByView();
}

void WebKitEngine::loadChanged(GtkWidget*, int event, gpointer data) {
  auto* self = static_cast<WebKitEngine*>(data);
  if (event == WEBKIT_LOAD_STARTED) {
    // A new load clears the previous load's failure, so its own finish is reported.
    self->failed_ = false;
    self->report([s = self->state()](WebView& v) { v.engineDidStart(s); });
  } else if (event == WEBKIT_LOAD_FINISHED) {
    if (self->failed_) return;  // load-failed has reported this load already
    const WebView::State s = self->state();
    if (!self->requested_.empty() && self->requested_ != "about:blank" && s.url == "about:blank") {
      // WebKit refuses some ports without a word and shows an empty page.
      self->report([s](WebView& v) {
        v.engineDidFail(s, {WebLoadError::cannotConnectToHost, "the address's port is not allowed"}, true);
      });
      return;
    }
    self->report([s](WebView& v) { v.engineDidFinish(s); });
  }
}

gboolean WebKitEngine::loadFailed(GtkWidget*, int event, const char*, GError* error, gpointer data) {
  auto* self = static_cast<WebKitEngine*>(data);
  // Set so that the finish WebKit still signals after a failure is not reported a second time.
  self->failed_ = true;
  // Whether the network is up lets translateError tell an unknown host from being offline.
  const bool online = g_network_monitor_get_network_available(g_network_monitor_get_default()) != FALSE;
  // Before the page was committed nothing of it had arrived.
  const bool provisional = event != WEBKIT_LOAD_COMMITTED;
  self->report([s = self->state(), e = translateError(error, online), provisional](WebView& v) {
    v.engineDidFail(s, e, provisional);
  });
  return TRUE;  // the app shows its own message, not WebKit's error page
}

// Maps WebKit, resolver and I/O errors to the app's kinds, keeping WebKit's message as the reason;
// anything not matched below is `other`.
WebLoadError WebKitEngine::translateError(const GError* error, bool networkAvailable) {
  // Even with no error object, the failure is still reported.
  if (!error) return {WebLoadError::other, "the page could not be loaded"};
  const std::string reason = error->message ? error->message : "";
  // Cancelled loads and loads interrupted by a policy change both count as cancelled.
  if (error->domain == WebKitLibrary::networkErrorDomain() && error->code == WEBKIT_NETWORK_ERROR_CANCELLED)
    return {WebLoadError::cancelled, reason};
  if (error->domain == WebKitLibrary::policyErrorDomain() &&
      error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)
    return {WebLoadError::cancelled, reason};
  if (error->domain == WebKitLibrary::policyErrorDomain() && error->code == WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI)
    return {WebLoadError::badAddress, reason};
  if (error->domain == G_RESOLVER_ERROR) {
    // NOT_FOUND while the network is up means the name does not exist; any other resolver error,
    // or NOT_FOUND while offline, counts as no connection.
    if (error->code == G_RESOLVER_ERROR_NOT_FOUND && networkAvailable) return {WebLoadError::cannotFindHost, reason};
    return {WebLoadError::notConnectedToInternet, reason};
  }
  if (error->domain == G_IO_ERROR) {
    switch (error->code) {
      case G_IO_ERROR_CONNECTION_REFUSED:
        return {WebLoadError::cannotConnectToHost, reason};
      case G_IO_ERROR_NETWORK_UNREACHABLE:
      case G_IO_ERROR_HOST_UNREACHABLE:
      case G_IO_ERROR_TIMED_OUT:
        return {WebLoadError::notConnectedToInternet, reason};
      case G_IO_ERROR_CANCELLED:
        return {WebLoadError::cancelled, reason};
      // Any other I/O code falls through to `other`.
      default:
        break;
    }
  }
  return {WebLoadError::other, reason};
}

void WebKitEngine::takeSnapshot(std::function<void(Result<Image>)> completion) {
  // Snapshots asked for during the probe wait and are replayed by start, in order.
  if (phase_ == Phase::waiting) {
    pendingSnapshots_.push_back(std::move(completion));
    return;
  }
  if (phase_ == Phase::unavailable) {
    report([completion = std::move(completion)](WebView&) { completion(Error{kUnavailableMessage}); });
    return;
  }
  std::weak_ptr<int> alive = alive_;
  auto request =
      std::make_unique<SnapshotRequest>(SnapshotRequest{std::move(completion), view_.bounds().size, alive, wk_});
  wk_->getSnapshot(
      asWeb(widget_.get()), WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, cancellable_.get(),
      [](GObject* source, GAsyncResult* result, gpointer data) {
        // Takes back ownership of the request released below, so it is freed on every path, the
        // cancelled return included.
        std::unique_ptr<SnapshotRequest> req(static_cast<SnapshotRequest*>(data));
        GError* rawError = nullptr;
        // adopt, because the finish function returns a texture the caller owns.
        const auto texture = GObjectPtr<GdkTexture>::adopt(
            req->library->getSnapshotFinish(reinterpret_cast<WebKitWebView*>(source), result, &rawError));
        const GErrorPtr error(rawError);
        if (error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
          // The web view went away: nobody waits for this picture any more.
          return;
        }
        Result<Image> image = Error{"the snapshot failed"};
        // With no texture, WebKit's error message is used if there is one, otherwise the generic
        // one.
        if (!texture) {
          image = Error{error && error->message ? error->message : "the snapshot failed"};
        } else {
          image = imageFromTexture(texture.get(), req->points);
        }
        // Through the run loop, as every report of the engine.
        RunLoop::main().async([alive = req->alive, completion = std::move(req->completion), image = std::move(image)] {
          // The completion is dropped if the engine died while the picture was being made.
          if (!alive.expired()) completion(image);
        });
      },
      request.release());
}

}  // namespace lv
