/*
 * Opens the WebKit library with dlopen on first use and resolves each function the host calls into
 * WebKitLibrary's table of function pointers. loadedOnce keeps the result in a function-local
 * static, so the open and the lookups run once per process, and get() and reason() both read that
 * one result. When the file cannot be opened or any symbol is missing, get() returns null and
 * reason() holds the first cause; otherwise reason() stays empty.
 */
#include "host/desktop/WebKitLibrary.h"

#include <dlfcn.h>

#include <memory>

namespace lv {

namespace {

struct Loaded {
  std::unique_ptr<WebKitLibrary> library;
  std::string reason;
};

template <typename Function>
bool lookUp(void* handle, const char* name, Function& out, std::string& reason) {
  void* symbol = dlsym(handle, name);
  if (!symbol) {
    if (reason.empty()) reason = std::string(WebKitLibrary::fileName()) + " has no " + name;
    return false;
  }
  out = reinterpret_cast<Function>(symbol);
  return true;
}

Loaded load() {
  Loaded loaded;
  // Kept loaded for the process's life: WebKit's types stay registered with GLib.
  void* handle = dlopen(WebKitLibrary::fileName(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = dlerror();
    // The loader's own message when it gives one, otherwise a plain one naming the file.
    loaded.reason = error ? error : std::string("cannot load ") + WebKitLibrary::fileName();
    return loaded;
  }
  auto lib = std::make_unique<WebKitLibrary>();
  std::string& reason = loaded.reason;
  // Bitwise & rather than &&, so every lookup runs even after a miss; `all` is true only when none
  // missed.
  const bool all = lookUp(handle, "webkit_web_view_new", lib->webViewNew, reason) &
                   lookUp(handle, "webkit_web_view_load_uri", lib->loadUri, reason) &
                   lookUp(handle, "webkit_web_view_load_html", lib->loadHtml, reason) &
                   lookUp(handle, "webkit_web_view_reload", lib->reload, reason) &
                   lookUp(handle, "webkit_web_view_stop_loading", lib->stopLoading, reason) &
                   lookUp(handle, "webkit_web_view_go_back", lib->goBack, reason) &
                   lookUp(handle, "webkit_web_view_go_forward", lib->goForward, reason) &
                   lookUp(handle, "webkit_web_view_get_uri", lib->getUri, reason) &
                   lookUp(handle, "webkit_web_view_can_go_back", lib->canGoBack, reason) &
                   lookUp(handle, "webkit_web_view_can_go_forward", lib->canGoForward, reason) &
                   lookUp(handle, "webkit_web_view_set_zoom_level", lib->setZoomLevel, reason) &
                   lookUp(handle, "webkit_web_view_get_snapshot", lib->getSnapshot, reason) &
                   lookUp(handle, "webkit_web_view_get_snapshot_finish", lib->getSnapshotFinish, reason) &
                   lookUp(handle, "webkit_web_context_get_default", lib->webContextGetDefault, reason) &
                   lookUp(handle, "webkit_web_context_add_path_to_sandbox", lib->addPathToSandbox, reason) &
                   lookUp(handle, "webkit_network_session_get_default", lib->networkSessionGetDefault, reason) &
                   lookUp(handle, "webkit_network_session_get_website_data_manager", lib->websiteDataManager, reason) &
                   lookUp(handle, "webkit_website_data_manager_clear", lib->clearWebsiteData, reason);
  // A partial table is discarded: get() stays null unless every function resolved.
  if (all) loaded.library = std::move(lib);
  return loaded;
}

const Loaded& loadedOnce() {
  // A function-local static is initialised once, even with concurrent first calls.
  static const Loaded loaded = load();
  return loaded;
}

}  // namespace

const WebKitLibrary* WebKitLibrary::get() { return loadedOnce().library.get(); }

const std::string& WebKitLibrary::reason() { return loadedOnce().reason; }

// The name comes from the LV_WEBKIT_LIBRARY build definition.
const char* WebKitLibrary::fileName() { return LV_WEBKIT_LIBRARY; }

// The names WebKit gives its error domains (webkit_network_error_quark() and
// webkit_policy_error_quark() return these quarks).
GQuark WebKitLibrary::networkErrorDomain() { return g_quark_from_static_string("WebKitNetworkError"); }
GQuark WebKitLibrary::policyErrorDomain() { return g_quark_from_static_string("WebKitPolicyError"); }

}  // namespace lv
