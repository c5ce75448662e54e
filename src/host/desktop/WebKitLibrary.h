#pragma once
// WebKitGTK, loaded the first time a web view needs it rather than with the
// program: linked in, its library and its more than a hundred dependencies cost
// every start a third of a second or more, though most sessions never show a
// web page. The functions the desktop host calls are looked up once, here.

#include <gtk/gtk.h>

#include <string>

// The WebKit types and enums only; no function of the library is linked.
#include <webkit/webkit.h>

namespace lv {

class WebKitLibrary {
 public:
  // The library's functions the host calls.
  GtkWidget* (*webViewNew)();
  void (*loadUri)(WebKitWebView*, const char*);
  void (*loadHtml)(WebKitWebView*, const char*, const char*);
  void (*reload)(WebKitWebView*);
  void (*stopLoading)(WebKitWebView*);
  void (*goBack)(WebKitWebView*);
  void (*goForward)(WebKitWebView*);
  const char* (*getUri)(WebKitWebView*);
  gboolean (*canGoBack)(WebKitWebView*);
  gboolean (*canGoForward)(WebKitWebView*);
  void (*setZoomLevel)(WebKitWebView*, double);
  void (*getSnapshot)(WebKitWebView*, WebKitSnapshotRegion, WebKitSnapshotOptions, GCancellable*, GAsyncReadyCallback,
                      gpointer);
  GdkTexture* (*getSnapshotFinish)(WebKitWebView*, GAsyncResult*, GError**);
  WebKitWebContext* (*webContextGetDefault)();
  void (*addPathToSandbox)(WebKitWebContext*, const char*, gboolean);
  WebKitNetworkSession* (*networkSessionGetDefault)();
  WebKitWebsiteDataManager* (*websiteDataManager)(WebKitNetworkSession*);
  void (*clearWebsiteData)(WebKitWebsiteDataManager*, WebKitWebsiteDataTypes, GTimeSpan, GCancellable*,
                           GAsyncReadyCallback, gpointer);

  // The library, loaded on the first call; null when it cannot be loaded
  // (reason() says why).
  static const WebKitLibrary* get();
  static const std::string& reason();

  // The library's file name as the dynamic loader finds it.
  static const char* fileName();

  // The error domains of WebKit's load errors, without the library.
  static GQuark networkErrorDomain();
  static GQuark policyErrorDomain();

  // A WebKit view of the library's (no type check: that would need the library).
  static WebKitWebView* asWebView(GtkWidget* widget) { return reinterpret_cast<WebKitWebView*>(widget); }
};

}  // namespace lv
