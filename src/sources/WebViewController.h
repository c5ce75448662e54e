#pragma once
// The web page capture screen, presented full screen by the home screen: an
// address field under the status bar, the page, and a tool bar with back,
// forward, capture and cancel. The user types an address and browses; "Capture"
// hands the visible part of the page, at the screen's scale, to the delegate
// (the home screen opens it in the editor). The last address that finished
// loading ("weburl") is loaded again the next time the screen opens.
//
// The reload button at the field's right end shows the load state: "reload"
// (tag 1) while idle, "cancel" (tag 0) while a page loads; a press reloads or
// stops. Every failed load, also one that fails before the page began to arrive
// (no network, unknown host, a malformed address), ends in showError, so the
// indicator never turns on for nothing.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Translate.h"
#include "platform/services/WebView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "sources/ScreenshotDelegate.h"

namespace lv {

class ActivityIndicator;
class BarButtonItem;
class Button;
class Toolbar;

class WebViewController : public ViewController, public TextFieldDelegate, public WebViewNavigationDelegate {
 public:
  // The reload button's tag while a page loads and while idle.
  static constexpr int kLoadingTag = 0;
  static constexpr int kIdleTag = 1;

  static constexpr const char* kAlertTitle = N_("Alert");
  static constexpr const char* kTypeUrlMessage = N_("Please type URL");
  static constexpr const char* kTypeAnyUrlMessage = N_("Please type any URL");
  static constexpr const char* kNoInternetMessage = N_("Cannot connect to the internet. Service may not be available.");
  static constexpr const char* kCannotConnectMessage = N_("Cannot connect to specified host. Server may be down.");
  static constexpr const char* kCannotFindHostMessage = N_("Cannot find specified host. Retype URL.");
  static constexpr const char* kInvalidUrlMessage = N_("Invalid URL. Retype URL.");

  // Accessibility labels of the controls.
  static constexpr const char* kAddressLabel = N_("Address");
  static constexpr const char* kReloadLabel = N_("Reload");
  static constexpr const char* kStopLabel = N_("Stop Loading");
  static constexpr const char* kBackLabel = N_("Back");
  static constexpr const char* kForwardLabel = N_("Forward");
  static constexpr const char* kCaptureLabel = N_("Capture");
  static constexpr const char* kCancelLabel = N_("Cancel");

  static std::shared_ptr<WebViewController> create() { return std::make_shared<WebViewController>(); }
  WebViewController();
  // Teardown: an empty page, loading stopped, the shared cache emptied, the web
  // view's delegate cleared.
  ~WebViewController() override;

  // Owned: the home screen, which receives the captured picture.
  std::shared_ptr<ScreenshotDelegate> delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<ScreenshotDelegate> delegate) { delegate_ = std::move(delegate); }

  // ---- Screen life ----
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // ---- Actions ----
  void goPrevious(BarButtonItem& sender);
  void goNext(BarButtonItem& sender);
  void onClickCurrentContext(BarButtonItem& sender);
  void onClickCancel(BarButtonItem& sender);
  void reloadPage(Button& sender);

  // ---- Loading ----
  // Loads the field's address: as typed when it begins with "http://" or
  // "https://" in any case, otherwise with "http://" in front.
  void loadURL();
  // The address loadURL asks for when the field holds `typed`.
  static std::string addressForTypedText(const std::string& typed);
  void updateButtons();
  void showLoader();
  void hideLoader();
  // Ends a load that failed: idle state, and an alert unless it was cancelled.
  void showError(const WebLoadError& error);
  // The alert's message for a failed load (the four fixed ones by code, else the
  // engine's description).
  static std::string messageForError(const WebLoadError& error);
  // Asks the web view for a picture of its visible area; the completion gets it,
  // and nothing happens when the snapshot fails.
  void captureCurrentContextWithComplition(WebView& webView, std::function<void(const Image&)> completion);

  // ---- TextFieldDelegate ----
  std::optional<bool> textFieldShouldReturn(TextField& textField) override;
  std::optional<bool> textFieldShouldChangeCharactersInRangeReplacementString(TextField& textField, TextRange range,
                                                                              const std::string& string) override;
  std::optional<bool> textFieldShouldClear(TextField& textField) override;

  // ---- WebViewNavigationDelegate ----
  void webViewDidStartNavigation(WebView& webView) override;
  void webViewDidFinishNavigation(WebView& webView) override;
  void webViewDidFailProvisionalNavigation(WebView& webView, const WebLoadError& error) override;
  void webViewDidFailNavigation(WebView& webView, const WebLoadError& error) override;

  // ---- Views ----
  WebView* webView() const { return webView_.get(); }
  TextField* webAddressTextField() const { return webAddressTextField_.get(); }
  Toolbar* toolbar() const { return toolbar_.get(); }
  BarButtonItem* previousItem() const { return previousItem_.get(); }
  BarButtonItem* nextItem() const { return nextItem_.get(); }
  ActivityIndicator* loadingIndicator() const { return loadingIndicator_; }
  Button* reloadButton() const { return reloadButton_.get(); }

 private:
  void showAlert(const std::string& message);
  // Shows the load state on the reload button: tag, image and label.
  void setReloadState(int tag);
  void setNetworkActivity(bool on);
  std::shared_ptr<BarButtonItem> makeItem(const char* artwork, const char* label,
                                          void (WebViewController::*action)(BarButtonItem&));

  std::shared_ptr<ScreenshotDelegate> delegate_;
  std::shared_ptr<WebView> webView_;
  std::shared_ptr<TextField> webAddressTextField_;
  std::shared_ptr<Toolbar> toolbar_;
  std::shared_ptr<BarButtonItem> previousItem_;
  std::shared_ptr<BarButtonItem> nextItem_;
  std::shared_ptr<BarButtonItem> captureItem_;
  std::shared_ptr<BarButtonItem> cancelItem_;
  std::shared_ptr<View> addressBar_;
  // Not owned: it lives in the screen's view.
  ActivityIndicator* loadingIndicator_ = nullptr;
  std::shared_ptr<Button> reloadButton_;
  // Whether this screen switched the network activity indicator on.
  bool networkActivity_ = false;
};

}  // namespace lv
