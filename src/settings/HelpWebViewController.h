#pragma once
// The help screen: the app's manual in a web view filling the screen below the
// navigation bar, titled "Help", closed with "Done". The opener sets the page's
// address before the screen loads; the manual that ships with the app
// (DeploymentValues::helpPageAddress) is a local file, so it reads offline.
//
//   auto help = HelpWebViewController::create();
//   help->setWebPageUrl(DeploymentValues::helpPageAddress());
//   auto nav = NavigationController::create(help);
//   nav->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
//   presentViewController(nav, true);

#include <memory>
#include <string>

#include "platform/core/Translate.h"
#include "platform/services/WebView.h"
#include "platform/ui/ViewController.h"

namespace lv {

class HelpWebViewController : public ViewController, public WebViewNavigationDelegate {
 public:
  static constexpr const char* kTitle = N_("Help");

  static std::shared_ptr<HelpWebViewController> create() { return std::make_shared<HelpWebViewController>(); }
  HelpWebViewController();
  // Loading stopped, the web view's delegate cleared, the web view taken off
  // the screen; the network activity indicator off if this screen left it on.
  ~HelpWebViewController() override;

  const std::string& webPageUrl() const { return webPageUrl_; }
  void setWebPageUrl(std::string url) { webPageUrl_ = std::move(url); }

  void loadView() override;
  void viewDidLoad() override;
  void onClickDone();

  // Not owned: the web view belongs to the screen's view.
  WebView* webView() const { return webView_.lock().get(); }

  // ---- WebViewNavigationDelegate ----
  void webViewDidStartNavigation(WebView& webView) override;
  void webViewDidFinishNavigation(WebView& webView) override;
  void webViewDidFailProvisionalNavigation(WebView& webView, const WebLoadError& error) override;
  void webViewDidFailNavigation(WebView& webView, const WebLoadError& error) override;

 private:
  void setNetworkActivity(bool on);

  std::weak_ptr<WebView> webView_;
  std::string webPageUrl_;
  bool networkActivity_ = false;
};

}  // namespace lv
