#pragma once
// A view that shows a web page. The page itself is drawn by a web engine that the
// host supplies: the desktop host lays a native web view over its drawing of the
// screen at this view's frame whenever the view is on screen; a host without an
// engine (the headless host) reports every load as failed, so screens that wait
// for a page never hang.
//
//   auto web = WebView::create(Rect(0, 64, 375, 559));
//   web->setNavigationDelegate(this);
//   web->loadUrl("https://example.org/");
//
// Callbacks and snapshots arrive on the main thread, later than the call that
// caused them.

#include <functional>
#include <memory>
#include <string>

#include "platform/Result.h"
#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

namespace lv {

class WebView;

// Why a load failed, by the codes the app's messages are chosen by.
struct WebLoadError {
  enum Code : int {
    cancelled = -999,
    badAddress = -1000,
    cannotFindHost = -1003,
    cannotConnectToHost = -1004,
    notConnectedToInternet = -1009,
    other = -1,
  };
  Code code = other;
  // The engine's own description, for the "any other" case.
  std::string reason;
};

// Navigation callbacks. Every operation has an empty default: implementing one is
// optional, and the empty default is the same as not calling it.
class WebViewNavigationDelegate {
 public:
  virtual ~WebViewNavigationDelegate() = default;
  virtual void webViewDidStartNavigation(WebView& webView) { (void)webView; }
  virtual void webViewDidFinishNavigation(WebView& webView) { (void)webView; }
  virtual void webViewDidFailNavigation(WebView& webView, const WebLoadError& error) {
    (void)webView;
    (void)error;
  }
};

class WebView : public View {
 public:
  // What a host implements to show pages; one engine serves one web view.
  class Engine {
   public:
    virtual ~Engine() = default;
    virtual void loadUrl(const std::string& url) = 0;
    virtual void loadHtmlString(const std::string& html, const std::string& baseUrl) = 0;
    virtual void reload() = 0;
    virtual void stopLoading() = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    // The visible area at the device screen's scale, delivered later.
    virtual void takeSnapshot(std::function<void(Result<Image>)> completion) = 0;
  };
  using EngineFactory = std::function<std::unique_ptr<Engine>(WebView&)>;
  // The host's engines; web views made afterwards use it (none: loads fail).
  static void setEngineFactory(EngineFactory factory);

  explicit WebView(const Rect& frame = {});
  ~WebView() override;
  static std::shared_ptr<WebView> create(const Rect& frame = {}) { return std::make_shared<WebView>(frame); }
  std::string kindName() const override { return "WebView"; }

  // Not owned; clear it before the delegate goes away.
  WebViewNavigationDelegate* navigationDelegate() const { return delegate_; }
  void setNavigationDelegate(WebViewNavigationDelegate* delegate) { delegate_ = delegate; }

  void loadUrl(const std::string& url);
  void loadHtmlString(const std::string& html, const std::string& baseUrl = {});
  void reload();
  void stopLoading();
  void goBack();
  void goForward();
  bool canGoBack() const { return canGoBack_; }
  bool canGoForward() const { return canGoForward_; }
  bool isLoading() const { return loading_; }
  // The address of the page shown (after a load finished), or being loaded.
  const std::string& url() const { return url_; }

  // A picture of the visible area, or an error, on the main thread later.
  void takeSnapshot(std::function<void(Result<Image>)> completion);

  Engine* engine() const { return engine_.get(); }

  // ---- Reports from the engine (main thread) ----
  struct State {
    std::string url;
    bool canGoBack = false;
    bool canGoForward = false;
  };
  void engineDidStart(const State& state);
  void engineDidFinish(const State& state);
  void engineDidFail(const State& state, const WebLoadError& error);

 private:
  void failWithoutEngine();
  void apply(const State& state);

  std::unique_ptr<Engine> engine_;
  WebViewNavigationDelegate* delegate_ = nullptr;
  std::string url_;
  bool canGoBack_ = false;
  bool canGoForward_ = false;
  bool loading_ = false;
};

}  // namespace lv
