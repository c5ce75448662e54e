#pragma once
// The demo screen arranged for the desktop end-to-end test: the pinchable tile
// sits on the screen's centre, so an Alt+drag (two fingers mirrored through the
// centre) lands both fingers on it, and the tap counter moves out of its way.
// A text field below the tile brings up the on-screen keyboard. Optionally a web
// view shows a page below the text box.

#include <functional>
#include <memory>
#include <string>

#include "platform/services/WebView.h"
#include "platform/ui/TextField.h"
#include "support/DemoApp.h"

namespace lv::test {

class E2eDemoApp : public DemoApp, public WebViewNavigationDelegate {
 public:
  // Where the web view lies when a page is asked for.
  static constexpr Rect kWebFrame{40, 480, 295, 150};
  static constexpr Rect kFieldFrame{40, 370, 295, 36};
  static constexpr int kField = 5;

  // A page to show in a web view (none: no web view). `report` hears each
  // load's outcome and the snapshot taken after it finished.
  void setWebPage(std::string url, std::function<void(const std::string&)> report);

  void launch() override;
  // Shows the picture as the demo does and remembers its shown size.
  Status openPictureFile(const std::filesystem::path& file) override;
  // "WxH" of the last picture opened (points as shown), "none" before one.
  const std::string& opened() const { return opened_; }
  View* tile() const;
  WebView* webView() const { return web_.get(); }
  TextField* field() const { return field_.get(); }

  void webViewDidFinishNavigation(WebView& webView) override;
  void webViewDidFailNavigation(WebView& webView, const WebLoadError& error) override;

 private:
  std::string webPage_;
  std::function<void(const std::string&)> report_;
  std::shared_ptr<WebView> web_;
  std::shared_ptr<TextField> field_;
  std::string opened_ = "none";
};

}  // namespace lv::test
