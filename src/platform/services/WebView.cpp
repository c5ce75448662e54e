#include "platform/services/WebView.h"

#include "platform/runtime/RunLoop.h"

namespace lv {

namespace {
WebView::EngineFactory& engineFactory() {
  static WebView::EngineFactory factory;
  return factory;
}
}  // namespace

void WebView::setEngineFactory(EngineFactory factory) { engineFactory() = std::move(factory); }

WebView::WebView(const Rect& frame) : View(frame) {
  setBackgroundColor(Color(1, 1, 1, 1));
  if (engineFactory()) engine_ = engineFactory()(*this);
}

WebView::~WebView() = default;

void WebView::failWithoutEngine() {
  // Reported later, as an engine would, so that callers see the same order.
  std::weak_ptr<View> weak = weak_from_this();
  RunLoop::main().async([weak] {
    auto self = std::static_pointer_cast<WebView>(weak.lock());
    if (!self) return;
    self->engineDidFail({self->url_, self->canGoBack_, self->canGoForward_},
                        {WebLoadError::other, "this host shows no web pages"});
  });
}

void WebView::loadUrl(const std::string& url) {
  url_ = url;
  if (!engine_) return failWithoutEngine();
  engine_->loadUrl(url);
}

void WebView::loadHtmlString(const std::string& html, const std::string& baseUrl) {
  if (!engine_) return failWithoutEngine();
  engine_->loadHtmlString(html, baseUrl);
}

void WebView::reload() {
  if (engine_) engine_->reload();
}

void WebView::stopLoading() {
  if (engine_) engine_->stopLoading();
}

void WebView::goBack() {
  if (engine_ && canGoBack_) engine_->goBack();
}

void WebView::goForward() {
  if (engine_ && canGoForward_) engine_->goForward();
}

void WebView::takeSnapshot(std::function<void(Result<Image>)> completion) {
  if (engine_) return engine_->takeSnapshot(std::move(completion));
  RunLoop::main().async([completion = std::move(completion)] { completion(Error{"this host shows no web pages"}); });
}

void WebView::apply(const State& state) {
  url_ = state.url;
  canGoBack_ = state.canGoBack;
  canGoForward_ = state.canGoForward;
}

void WebView::engineDidStart(const State& state) {
  apply(state);
  loading_ = true;
  if (delegate_) delegate_->webViewDidStartNavigation(*this);
}

void WebView::engineDidFinish(const State& state) {
  apply(state);
  loading_ = false;
  if (delegate_) delegate_->webViewDidFinishNavigation(*this);
}

void WebView::engineDidFail(const State& state, const WebLoadError& error) {
  apply(state);
  loading_ = false;
  if (delegate_) delegate_->webViewDidFailNavigation(*this, error);
}

}  // namespace lv
