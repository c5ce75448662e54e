#pragma once
// A view that shows a web page. The page itself is drawn by a web engine that the
// host supplies: the desktop host lays a native web view over its drawing of the
// screen at this view's frame whenever the view is on screen, the headless host
// keeps one in a window of its own when a display is there; a host without an
// engine reports every load as failed, so screens that wait for a page never
// hang.
//
//   auto web = WebView::create(Rect(0, 64, 375, 559));
//   web->setNavigationDelegate(this);
//   web->loadUrl("https://example.org/");
//
// The engine is made when the view first shows or is first asked for something,
// never earlier: starting a web engine is costly, and where it cannot start at
// all the view says so in its own area and fails its loads, while the rest of the
// app goes on. Callbacks and snapshots arrive on the main thread, later than the
// call that caused them.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

namespace lv {

class Label;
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
  // A load that failed before the page began to arrive: the address could not be
  // used, the host was not found or did not answer, there is no network.
  virtual void webViewDidFailProvisionalNavigation(WebView& webView, const WebLoadError& error) {
    (void)webView;
    (void)error;
  }
  // A load that failed after the page began to arrive (or was stopped then).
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
    // The web view's size changed (engines that keep a page area of their own
    // follow it).
    virtual void viewSizeDidChange() {}
    // Whether the page shows only as the web view draws it (refreshDrawnPages),
    // because no native view lies over the host's screen.
    virtual bool pageIsDrawnByView() const { return false; }
  };
  using EngineFactory = std::function<std::unique_ptr<Engine>(WebView&)>;
  // The host's engines; web views that have no engine yet use it (none: loads
  // fail).
  static void setEngineFactory(EngineFactory factory);

  // A host whose clock is virtual (the headless host) runs engines that answer in
  // real time through a pump: it handles the engines' events for at most
  // `seconds` of real time and returns early once it has handled some.
  using EnginePump = std::function<void(double seconds)>;
  static void setEnginePump(EnginePump pump);
  // What runEngines waits for: pages being loaded, or any other answer asked of
  // an engine (a snapshot).
  enum class Awaiting { pageLoads, answers };
  // Pumps the engines until no web view waits for `what` or `limitSeconds` of
  // real time have passed; `afterEach` runs after every turn (the host runs what
  // became due on its main queue). Returns whether nothing is waited for any
  // more; at once when there is no pump.
  static bool runEngines(Awaiting what, double limitSeconds, const std::function<void()>& afterEach);

  // Asks every web view on screen whose page is drawn by the view for a fresh
  // picture of it; each shows its picture once it comes (runEngines with
  // Awaiting::answers waits for them).
  static void refreshDrawnPages();

  // The file: address of a local file (absolute path, each part percent-encoded).
  static std::string fileUrl(const std::filesystem::path& file);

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

  // The engine, once one was made.
  Engine* engine() const { return engine_.get(); }
  // Whether the view waits for a page load (asked for and not yet finished or
  // failed) or for another answer of its engine.
  bool isAwaiting(Awaiting what) const;
  // What the view shows in place of pages when its engine cannot start; empty
  // otherwise.
  std::string unavailableMessage() const;
  // The last picture of the page that the view draws itself (refreshDrawnPages).
  const Image& drawnPage() const { return drawnPage_; }

  // ---- Reports from the engine (main thread) ----
  struct State {
    std::string url;
    bool canGoBack = false;
    bool canGoForward = false;
  };
  void engineDidStart(const State& state);
  void engineDidFinish(const State& state);
  // A failure before the page began to arrive (provisional) or after.
  void engineDidFail(const State& state, const WebLoadError& error, bool provisional = false);
  // The engine cannot start here: the view shows `message` where pages would be.
  // Loads still fail one by one as the engine reports them.
  void engineUnavailable(const std::string& message);

 protected:
  void didMoveToWindow() override;
  void boundsSizeDidChange(Size oldSize) override;
  void draw(GraphicsContext& gc, const Rect& dirty) override;

 private:
  // Makes the engine from the host's factory, once.
  Engine* ensureEngine();
  void failWithoutEngine();
  void apply(const State& state);
  void loadWillStart();

  std::unique_ptr<Engine> engine_;
  bool engineAsked_ = false;
  WebViewNavigationDelegate* delegate_ = nullptr;
  std::string url_;
  bool canGoBack_ = false;
  bool canGoForward_ = false;
  bool loading_ = false;
  bool awaitingLoad_ = false;
  int awaitingSnapshots_ = 0;
  std::shared_ptr<Label> unavailable_;
  Image drawnPage_;
};

}  // namespace lv
