#include "host/desktop/WebKitEngine.h"

#include <webkit/webkit.h>

#include <algorithm>

#include "host/desktop/WebOverlay.h"
#include "platform/graphics/ImageContext.h"
#include "platform/runtime/Device.h"

namespace lv {

namespace {

WebKitWebView* asWeb(GtkWidget* w) { return WEBKIT_WEB_VIEW(w); }

// What a snapshot request carries to its callback.
struct SnapshotRequest {
  std::function<void(Result<Image>)> completion;
  Size points;
};

Result<Image> imageFromTexture(GdkTexture* texture, Size points) {
  const int w = gdk_texture_get_width(texture);
  const int h = gdk_texture_get_height(texture);
  std::shared_ptr<Bitmap> pixels = Bitmap::createForOverwrite(w, h);
  if (!pixels) return Error{"not enough memory for the snapshot"};
  // GDK's default download layout is our bitmaps' premultiplied native-endian ARGB.
  gdk_texture_download(texture, pixels->mutableData(), static_cast<gsize>(pixels->stride()));
  pixels->pixelsChanged();
  Image shown(std::move(pixels), 1.0);
  if (points.isEmpty()) points = Size(w, h);
  // The picture comes at the device screen's scale, whatever the window's zoom.
  ImageContext ctx(points, Device::current().screenScale());
  if (!ctx.isValid()) return Error{"the web view has no size"};
  ctx.context().drawImage(shown, Rect(Point{0, 0}, points));
  return ctx.takeImage();
}

}  // namespace

WebKitEngine::WebKitEngine(WebView& view, std::weak_ptr<WebOverlay::Registry> registry)
    : view_(view),
      registry_(std::move(registry)),
      widget_(GObjectPtr<GtkWidget>::retain(webkit_web_view_new())),
      cancellable_(GObjectPtr<GCancellable>::adopt(g_cancellable_new())) {
  g_signal_connect(widget_.get(), "load-changed", G_CALLBACK(&WebKitEngine::loadChanged), this);
  g_signal_connect(widget_.get(), "load-failed", G_CALLBACK(&WebKitEngine::loadFailed), this);
  gtk_widget_set_visible(widget_.get(), FALSE);
  if (auto reg = registry_.lock()) {
    if (reg->overlay) gtk_overlay_add_overlay(reg->overlay, widget_.get());
    reg->engines.push_back(this);
  }
}

WebKitEngine::~WebKitEngine() {
  g_cancellable_cancel(cancellable_.get());
  g_signal_handlers_disconnect_by_data(widget_.get(), this);
  webkit_web_view_stop_loading(asWeb(widget_.get()));
  if (auto reg = registry_.lock()) {
    std::erase(reg->engines, this);
    if (reg->overlay && gtk_widget_get_parent(widget_.get()) == GTK_WIDGET(reg->overlay))
      gtk_overlay_remove_overlay(reg->overlay, widget_.get());
  }
}

WebView::State WebKitEngine::state() const {
  WebKitWebView* web = asWeb(widget_.get());
  const char* uri = webkit_web_view_get_uri(web);
  return {uri ? uri : "", webkit_web_view_can_go_back(web) != FALSE, webkit_web_view_can_go_forward(web) != FALSE};
}

void WebKitEngine::loadUrl(const std::string& url) {
  requested_ = url;
  failed_ = false;
  webkit_web_view_load_uri(asWeb(widget_.get()), url.c_str());
}

void WebKitEngine::loadHtmlString(const std::string& html, const std::string& baseUrl) {
  requested_ = baseUrl.empty() ? "about:blank" : baseUrl;
  failed_ = false;
  webkit_web_view_load_html(asWeb(widget_.get()), html.c_str(), baseUrl.empty() ? nullptr : baseUrl.c_str());
}

void WebKitEngine::reload() {
  failed_ = false;
  webkit_web_view_reload(asWeb(widget_.get()));
}

void WebKitEngine::stopLoading() { webkit_web_view_stop_loading(asWeb(widget_.get())); }

void WebKitEngine::goBack() {
  failed_ = false;
  requested_.clear();
  webkit_web_view_go_back(asWeb(widget_.get()));
}

void WebKitEngine::goForward() {
  failed_ = false;
  requested_.clear();
  webkit_web_view_go_forward(asWeb(widget_.get()));
}

void WebKitEngine::loadChanged(GtkWidget*, int event, gpointer data) {
  auto* self = static_cast<WebKitEngine*>(data);
  if (event == WEBKIT_LOAD_STARTED) {
    self->failed_ = false;
    self->view_.engineDidStart(self->state());
  } else if (event == WEBKIT_LOAD_FINISHED) {
    if (self->failed_) return;  // load-failed has reported this load already
    const WebView::State s = self->state();
    if (!self->requested_.empty() && self->requested_ != "about:blank" && s.url == "about:blank") {
      // WebKit refuses some ports without a word and shows an empty page.
      self->view_.engineDidFail(s, {WebLoadError::cannotConnectToHost, "the address's port is not allowed"});
      return;
    }
    self->view_.engineDidFinish(s);
  }
}

gboolean WebKitEngine::loadFailed(GtkWidget*, int, const char*, GError* error, gpointer data) {
  auto* self = static_cast<WebKitEngine*>(data);
  self->failed_ = true;
  const bool online = g_network_monitor_get_network_available(g_network_monitor_get_default()) != FALSE;
  self->view_.engineDidFail(self->state(), translateError(error, online));
  return TRUE;  // the app shows its own message, not WebKit's error page
}

WebLoadError WebKitEngine::translateError(const GError* error, bool networkAvailable) {
  if (!error) return {WebLoadError::other, "the page could not be loaded"};
  const std::string reason = error->message ? error->message : "";
  if (error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_CANCELLED)
    return {WebLoadError::cancelled, reason};
  if (error->domain == WEBKIT_POLICY_ERROR &&
      error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)
    return {WebLoadError::cancelled, reason};
  if (error->domain == WEBKIT_POLICY_ERROR && error->code == WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI)
    return {WebLoadError::badAddress, reason};
  if (error->domain == G_RESOLVER_ERROR) {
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
      default:
        break;
    }
  }
  return {WebLoadError::other, reason};
}

void WebKitEngine::takeSnapshot(std::function<void(Result<Image>)> completion) {
  auto request = std::make_unique<SnapshotRequest>(SnapshotRequest{std::move(completion), view_.bounds().size});
  webkit_web_view_get_snapshot(
      asWeb(widget_.get()), WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, cancellable_.get(),
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<SnapshotRequest> req(static_cast<SnapshotRequest*>(data));
        GError* rawError = nullptr;
        const auto texture = GObjectPtr<GdkTexture>::adopt(
            webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &rawError));
        const GErrorPtr error(rawError);
        if (error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
          // The web view went away: nobody waits for this picture any more.
          return;
        }
        if (!texture) {
          req->completion(Error{error && error->message ? error->message : "the snapshot failed"});
          return;
        }
        req->completion(imageFromTexture(texture.get(), req->points));
      },
      request.release());
}

}  // namespace lv
