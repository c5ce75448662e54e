/*
 * Builds the web capture screen in code and acts as delegate of both its address field and its web
 * view. loadView creates every view except the reload button, which viewDidLoad adds, so all later
 * calls assume both have run. A load starts from the field through loadURL or reloadPage. The
 * navigation callbacks then drive the loader, the reload button's state, the app's network
 * activity indicator and the back and forward items. A finished load writes its address to
 * preferences, and viewDidLoad reads it back and loads it on the next opening. Capture snapshots
 * the page and passes the picture to delegate_.
 */
#include "sources/WebViewController.h"

#include <algorithm>
#include <cctype>

#include "base/PreferencesHelper.h"
#include "platform/core/Translate.h"
#include "platform/runtime/Device.h"
#include "platform/services/URLCache.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlStyle.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toolbar.h"
#include "sources/WebViewLayout.h"

namespace lv {

namespace {

// The address bar and field only stretch sideways and keep their height.
constexpr Autoresizing kFlexibleWidth = Autoresizing::FlexibleWidth;
// The web view takes up any change in width and height.
constexpr Autoresizing kFlexibleSize = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
// The tool bar keeps its distance from the bottom edge.
constexpr Autoresizing kKeepsBottom = Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin;
// With all four margins flexible, the indicator stays centred as the screen resizes.
constexpr Autoresizing kKeepsCentre = Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin |
                                      Autoresizing::FlexibleTopMargin | Autoresizing::FlexibleBottomMargin;

bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

}  // namespace

WebViewController::WebViewController() = default;

WebViewController::~WebViewController() {
  if (webView_) {
    // An engine that never started has no page to empty and nothing to stop.
    if (webView_->engine()) {
      // An empty page is loaded before loading stops, so whatever page was showing is replaced.
      webView_->loadHtmlString("", "");
      webView_->stopLoading();
    }
    // The shared response cache is emptied for the whole app, not only for this screen's pages.
    URLCache::shared().removeAllCachedResponses();
    // Clearing the delegate means no navigation callback can reach the controller while it is
    // being destroyed.
    webView_->setNavigationDelegate(nullptr);
  }
  // Closed while a page loaded: no load reports any more, so the indicator
  // would stay on for good.
  setNetworkActivity(false);
}

// ---- Screen life ----

std::shared_ptr<BarButtonItem> WebViewController::makeItem(const char* artwork, const char* label,
                                                           void (WebViewController::*action)(BarButtonItem&)) {
  // The closure holds only a weak pointer, so the tool bar's items do not keep the controller
  // alive. weak_from_this needs the controller to be owned by a shared_ptr, which create()
  // provides.
  std::weak_ptr<ViewController> weak = weak_from_this();
  auto run = [weak, action](BarButtonItem& item) {
    if (auto self = std::static_pointer_cast<WebViewController>(weak.lock())) ((*self).*action)(item);
  };
  // An item gets an image when artwork is given, and otherwise a title (only Cancel). The label
  // doubles as the accessibility label in both cases.
  auto item = artwork ? BarButtonItem::withImageNamed(artwork, BarButtonItemStyle::Plain, run)
                      : BarButtonItem::withTitle(label, BarButtonItemStyle::Plain, run);
  item->setAccessibilityLabel(label);
  return item;
}

void WebViewController::loadView() {
  // What the screen's interface file lays out and connects.
  ViewController::loadView();
  View& root = *view();
  root.setBackgroundColor(ControlStyle::barBackground());
  // Frames are computed once from the current screen; later size changes go through the
  // autoresizing masks only.
  const WebViewFrames f =
      WebViewLayout::frames(Device::current().screenBounds().size, Device::current().safeAreaInsets());

  addressBar_ = View::create(f.addressBar);
  addressBar_->setBackgroundColor(ControlStyle::barBackground());
  addressBar_->setAutoresizingMask(kFlexibleWidth);
  root.addSubview(addressBar_);

  webAddressTextField_ = TextField::create(f.addressField);
  webAddressTextField_->setBorderStyle(TextBorderStyle::RoundedRect);
  webAddressTextField_->setAutocorrectionType(TextAutocorrectionType::No);
  webAddressTextField_->setFont(Font::systemFont(15));
  webAddressTextField_->setPlaceholder(_("Type a web address"));
  webAddressTextField_->setAccessibilityLabel(_(kAddressLabel));
  webAddressTextField_->setAutoresizingMask(kFlexibleWidth);
  root.addSubview(webAddressTextField_);

  webView_ = WebView::create(f.webView);
  webView_->setAutoresizingMask(kFlexibleSize);
  root.addSubview(webView_);

  toolbar_ = Toolbar::create(f.toolbar);
  toolbar_->setAutoresizingMask(kKeepsBottom);
  previousItem_ = makeItem("web_back", _(kBackLabel), &WebViewController::goPrevious);
  nextItem_ = makeItem("web_forward", _(kForwardLabel), &WebViewController::goNext);
  captureItem_ = makeItem("web_capture", _(kCaptureLabel), &WebViewController::onClickCurrentContext);
  cancelItem_ = makeItem(nullptr, _(kCancelLabel), &WebViewController::onClickCancel);
  toolbar_->setItems({previousItem_, BarButtonItem::fixedSpace(16), nextItem_, BarButtonItem::flexibleSpace(),
                      captureItem_, BarButtonItem::flexibleSpace(), cancelItem_});
  root.addSubview(toolbar_);

  auto indicator = ActivityIndicator::create(ActivityIndicatorStyle::Large);
  indicator->setColor(Color::fromBytes(110, 110, 110));
  indicator->setCenter(f.indicatorCenter);
  indicator->setAutoresizingMask(kKeepsCentre);
  // Only a raw pointer is kept; the root view keeps the indicator alive once it is added below.
  loadingIndicator_ = indicator.get();
  root.addSubview(indicator);
}

void WebViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // Delegates are set here, after loadView has created the views they are attached to.
  webAddressTextField_->setDelegate(this);
  if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(true);
  webAddressTextField_->setText("");
  webView_->setNavigationDelegate(this);

  const double fieldWidth = webAddressTextField_->frame().width();
  std::weak_ptr<ViewController> weak = weak_from_this();
  // The x of fieldWidth - 30 puts the button at the field's right end; the width comes from the
  // frame set in loadView.
  reloadButton_ = Button::create(ButtonType::Custom, {fieldWidth - 30, 2, 35, 35});
  reloadButton_->addTarget(ControlEvent::TouchUpInside, [weak](Control& sender) {
    if (auto self = std::static_pointer_cast<WebViewController>(weak.lock()))
      self->reloadPage(static_cast<Button&>(sender));
  });
  // A new screen is idle, and its button says so (a fresh button's tag 0 would
  // claim a load that is not there, and the first press would do nothing).
  setReloadState(kIdleTag);
  reloadButton_->setHidden(true);
  webAddressTextField_->setRightView(reloadButton_);
  webAddressTextField_->setRightViewMode(TextFieldViewMode::UnlessEditing);
  webAddressTextField_->setClearButtonMode(TextFieldViewMode::WhileEditing);

  // A stored address goes into the field; an empty result leaves the screen idle with the button
  // hidden.
  const auto stored = PreferencesHelper::getSharedUserPreferences().stringForKey(PreferenceKey::webUrl);
  webAddressTextField_->setText(stored.value_or(""));
  if (!webAddressTextField_->text().empty()) {
    // The remembered page loads at once: its load can be stopped like any other.
    reloadButton_->setHidden(false);
    loadURL();
  }
}

void WebViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  const double fieldWidth = webAddressTextField_->frame().width();
  // The button is placed again because the field's width may have changed since viewDidLoad.
  reloadButton_->setFrame({fieldWidth - 30, 2, 25, 25});
  if (webAddressTextField_->text().empty()) reloadButton_->setHidden(true);
  loadingIndicator_->setHidden(true);
  updateButtons();
}

// ---- Actions ----

void WebViewController::goPrevious(BarButtonItem&) {
  // updateButtons runs at once, and again from webViewDidStartNavigation once the engine reports
  // the move.
  webView_->goBack();
  updateButtons();
}

void WebViewController::goNext(BarButtonItem&) {
  webView_->goForward();
  updateButtons();
}

void WebViewController::onClickCurrentContext(BarButtonItem&) {
  std::weak_ptr<ViewController> weak = weak_from_this();
  // The weak capture lets the screen close before the snapshot arrives; without a delegate the
  // picture is dropped.
  captureCurrentContextWithComplition(*webView_, [weak](const Image& image) {
    auto self = std::static_pointer_cast<WebViewController>(weak.lock());
    if (self && self->delegate_) self->delegate_->getScreenshotOfWebviewWithImage(*self, image);
  });
}

void WebViewController::onClickCancel(BarButtonItem&) { dismissViewController(true); }

// The button's tag decides the action. While idle, it loads or reloads and sets the loading tag at
// once, so a second press before the load begins already stops it. Otherwise it stops the load and
// returns to idle.
void WebViewController::reloadPage(Button& sender) {
  webAddressTextField_->resignFirstResponder();
  if (webAddressTextField_->text().empty()) return showAlert(_(kTypeAnyUrlMessage));
  if (sender.tag() == kIdleTag) {
    sender.setTag(kLoadingTag);
    // Nothing was loaded yet (the address was typed and the keyboard put away
    // without Return): there is no page to reload, so the typed one is loaded.
    if (webView_->url().empty())
      loadURL();
    else
      webView_->reload();
    return;
  }
  webView_->stopLoading();
  setReloadState(kIdleTag);
  setNetworkActivity(false);
}

// ---- Loading ----

std::string WebViewController::addressForTypedText(const std::string& typed) {
  if (startsWithIgnoringCase(typed, "http://") || startsWithIgnoringCase(typed, "https://")) return typed;
  return "http://" + typed;
}

void WebViewController::loadURL() { webView_->loadUrl(addressForTypedText(webAddressTextField_->text())); }

void WebViewController::updateButtons() {
  // This only hides the button; showing it is left to the field's delegate methods and the load
  // paths.
  if (webAddressTextField_->text().empty()) reloadButton_->setHidden(true);
  nextItem_->setEnabled(webView_->canGoForward());
  previousItem_->setEnabled(webView_->canGoBack());
}

void WebViewController::showLoader() {
  loadingIndicator_->setHidden(false);
  loadingIndicator_->startAnimating();
}

void WebViewController::hideLoader() {
  loadingIndicator_->setHidden(true);
  loadingIndicator_->stopAnimating();
}

// Only the four listed codes get the app's texts; any other code shows the engine's own reason.
std::string WebViewController::messageForError(const WebLoadError& error) {
  // The four fixed messages are the app's own texts; an unlocalised build shows
  // them as written.
  switch (error.code) {
    case WebLoadError::notConnectedToInternet:
      return _(kNoInternetMessage);
    case WebLoadError::cannotConnectToHost:
      return _(kCannotConnectMessage);
    case WebLoadError::cannotFindHost:
      return _(kCannotFindHostMessage);
    case WebLoadError::badAddress:
      return _(kInvalidUrlMessage);
    default:
      return error.reason;
  }
}

void WebViewController::showError(const WebLoadError& error) {
  // State is reset before the cancel check, so a cancelled load also returns to idle, only without
  // an alert.
  setNetworkActivity(false);
  hideLoader();
  setReloadState(kIdleTag);
  if (error.code == WebLoadError::cancelled) return;
  showAlert(messageForError(error));
}

void WebViewController::captureCurrentContextWithComplition(WebView& webView,
                                                            std::function<void(const Image&)> completion) {
  // The completion is moved into the snapshot closure, so it lives until the snapshot reports
  // back.
  webView.takeSnapshot([completion = std::move(completion)](Result<Image> image) {
    // A failed snapshot is ignored: the screen stays as it is.
    if (!image || image->isNull()) return;
    completion(*image);
  });
}

// ---- TextFieldDelegate ----

std::optional<bool> WebViewController::textFieldShouldReturn(TextField& textField) {
  textField.resignFirstResponder();
  // With an empty field the button is hidden and an alert asks for an address; otherwise the
  // address is loaded. In both cases true is returned.
  if (textField.text().empty()) reloadButton_->setHidden(true);
  if (!textField.text().empty())
    loadURL();
  else
    showAlert(_(kTypeUrlMessage));
  return true;
}

std::optional<bool> WebViewController::textFieldShouldChangeCharactersInRangeReplacementString(
    TextField&, TextRange, const std::string& string) {
  // Visibility follows the replacement string: a deletion (empty replacement) hides the button,
  // and any typed character shows it.
  reloadButton_->setHidden(string.empty());
  return true;
}

std::optional<bool> WebViewController::textFieldShouldClear(TextField&) {
  // The clear button empties the field, so there is nothing left to reload.
  reloadButton_->setHidden(true);
  return true;
}

// ---- WebViewNavigationDelegate ----

void WebViewController::webViewDidStartNavigation(WebView&) {
  setNetworkActivity(true);
  showLoader();
  // The stop state is set here too, so a load the web view starts on its own (a link, back,
  // forward) can also be stopped.
  setReloadState(kLoadingTag);
  updateButtons();
}

void WebViewController::webViewDidFinishNavigation(WebView& webView) {
  setNetworkActivity(false);
  hideLoader();
  // The field shows the address that was actually loaded, which may differ from the typed one
  // after a redirect.
  webAddressTextField_->setText(webView.url());
  setReloadState(kIdleTag);
  updateButtons();
  PreferencesStore& prefs = PreferencesHelper::getSharedUserPreferences();
  // A failed write is only logged, so a page that finished loading is never reported as an error.
  logIfFailed(prefs.setObjectForKey(webView.url(), PreferenceKey::webUrl), "keeping the web address");
  // The store is saved straight away, so the address survives even if the app ends before this
  // screen closes.
  PreferencesHelper::savedPreferences();
}

void WebViewController::webViewDidFailProvisionalNavigation(WebView&, const WebLoadError& error) {
  // A load that never reached the page ends here too: otherwise the indicator
  // would turn and "cancel" show until the next load, with no word to the user.
  showError(error);
}

// A failure after the page began to arrive takes the same path as one before it.
void WebViewController::webViewDidFailNavigation(WebView&, const WebLoadError& error) { showError(error); }

// ---- Helpers ----

void WebViewController::showAlert(const std::string& message) {
  auto alert = AlertController::create(_(kAlertTitle), message);
  // The single OK action has no handler; it only dismisses the alert.
  alert->addAction({_("OK"), AlertActionStyle::Default, nullptr});
  presentViewController(alert, true);
}

void WebViewController::setReloadState(int tag) {
  reloadButton_->setTag(tag);
  // Idle shows "reload" and the reload label, and any other tag shows "cancel" and the stop label.
  reloadButton_->setImageNamed(tag == kIdleTag ? "reload" : "cancel");
  reloadButton_->setAccessibilityLabel(tag == kIdleTag ? _(kReloadLabel) : _(kStopLabel));
}

void WebViewController::setNetworkActivity(bool on) {
  // Turning the indicator off only has an effect if this screen turned it on. For example, the
  // destructor after a finished load finds networkActivity_ false and leaves the app's indicator
  // alone.
  if (!on && !networkActivity_) return;
  networkActivity_ = on;
  Application::shared().setNetworkActivityIndicatorVisible(on);
}

}  // namespace lv
