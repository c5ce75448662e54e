#include "settings/HelpWebViewController.h"

#include <algorithm>

#include "platform/core/Translate.h"
#include "platform/runtime/Device.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ControlStyle.h"
#include "platform/ui/NavigationItem.h"

namespace lv {

HelpWebViewController::HelpWebViewController() = default;

HelpWebViewController::~HelpWebViewController() {
  if (auto web = webView_.lock()) {
    web->stopLoading();
    web->setNavigationDelegate(nullptr);
    web->removeFromSuperview();
  }
  // Closed while the page loaded: no load reports any more, so the indicator
  // would stay on for good.
  setNetworkActivity(false);
}

void HelpWebViewController::loadView() {
  // What the screen's layout file holds: a web view filling the screen below the
  // navigation bar.
  ViewController::loadView();
  View& root = *view();
  root.setBackgroundColor(ControlStyle::barBackground());
  const Rect screen = Device::current().screenBounds();
  const double top = std::max(ControlStyle::kStatusBarHeight, Device::current().safeAreaInsets().top) +
                     ControlStyle::kNavigationBarHeight;
  auto web = WebView::create({0, top, screen.width(), std::max(0.0, screen.height() - top)});
  web->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  root.addSubview(web);
  webView_ = web;
}

void HelpWebViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setTitle(_(kTitle));
  std::weak_ptr<ViewController> weak = weak_from_this();
  navigationItem().setRightBarButtonItem(
      BarButtonItem::withTitle(_("Done"), BarButtonItemStyle::Done, [weak](BarButtonItem&) {
        if (auto self = std::static_pointer_cast<HelpWebViewController>(weak.lock())) self->onClickDone();
      }));
  if (auto web = webView_.lock()) {
    web->setNavigationDelegate(this);
    web->loadUrl(webPageUrl_);
  }
}

void HelpWebViewController::onClickDone() { dismissViewController(true); }

void HelpWebViewController::webViewDidStartNavigation(WebView&) { setNetworkActivity(true); }

void HelpWebViewController::webViewDidFinishNavigation(WebView&) { setNetworkActivity(false); }

// A page that fails is not reported (the screen stays blank), but the indicator
// must not go on turning for a load that has ended.
void HelpWebViewController::webViewDidFailProvisionalNavigation(WebView&, const WebLoadError&) {
  setNetworkActivity(false);
}

void HelpWebViewController::webViewDidFailNavigation(WebView&, const WebLoadError&) { setNetworkActivity(false); }

void HelpWebViewController::setNetworkActivity(bool on) {
  if (!on && !networkActivity_) return;
  networkActivity_ = on;
  Application::shared().setNetworkActivityIndicatorVisible(on);
}

}  // namespace lv
