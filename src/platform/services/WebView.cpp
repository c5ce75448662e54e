/*
 * Pages are shown through an engine from a host-set factory and, on virtual-clock hosts, driven by
 * a host-set pump; both are kept in function-local statics. Each web view registers itself in a
 * set that is never destroyed, so runEngines can poll every view's isAwaiting and
 * refreshDrawnPages can reach every view. Loads first call ensureEngine, which asks the factory
 * once per view; without an engine, the failure is reported later on the main run loop. The
 * engine's reports copy its navigation state into the view and clear the loading flags before the
 * delegate hears of them. Snapshots raise a counter that their completion lowers, and that counter
 * is what Awaiting::answers waits on.
 */
#include "platform/services/WebView.h"

#include <algorithm>
#include <chrono>
#include <set>

#include "platform/graphics/GraphicsContext.h"
#include "platform/runtime/RunLoop.h"
#include "platform/ui/Label.h"

namespace lv {

namespace {

// A function-local static exists from its first use, so a setter or a view can reach the factory
// whatever order static objects are made in.
WebView::EngineFactory& engineFactory() {
  static WebView::EngineFactory factory;
  return factory;
}

WebView::EnginePump& enginePump() {
  static WebView::EnginePump pump;
  return pump;
}

// Every web view alive, so a host can wait until none of them waits any more.
// Never destroyed: a web view may outlive other static objects at exit.
std::set<const WebView*>& liveViews() {
  static auto* views = new std::set<const WebView*>;
  return *views;
}

}  // namespace

void WebView::setEngineFactory(EngineFactory factory) { engineFactory() = std::move(factory); }

void WebView::setEnginePump(EnginePump pump) { enginePump() = std::move(pump); }

// Without a pump this only reports the present state. With one, each turn pumps for 0.05 s or the
// time left, whichever is less, then runs afterEach. For example, a limit of 0.12 s gives turns of
// 0.05, 0.05 and about 0.02 s, then returns false if a view still waits.
bool WebView::runEngines(Awaiting what, double limitSeconds, const std::function<void()>& afterEach) {
  const auto waiting = [what] {
    return std::any_of(liveViews().begin(), liveViews().end(),
                       [what](const WebView* v) { return v->isAwaiting(what); });
  };
  if (!enginePump()) return !waiting();
  using Clock = std::chrono::steady_clock;
  // A negative limit counts as zero, so the first check returns false at once if anything waits.
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(std::max(0.0, limitSeconds)));
  // Short turns, so a view that stops waiting is noticed soon.
  constexpr double kTurn = 0.05;
  while (waiting()) {
    const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    // The pump may be replaced by what it runs: call a copy.
    const EnginePump pump = enginePump();
    // If a turn cleared the pump, the loop ends and the result only tells whether anything still
    // waits.
    if (!pump) break;
    pump(std::min(left, kTurn));
    if (afterEach) afterEach();
  }
  return !waiting();
}

void WebView::refreshDrawnPages() {
  for (const WebView* shown : liveViews()) {
    auto* view = const_cast<WebView*>(shown);
    if (!view->window() || !view->engine_ || !view->engine_->pageIsDrawnByView()) continue;
    // The callback holds the view weakly, so a view destroyed before its picture arrives is
    // skipped. A failed snapshot keeps the previous picture.
    std::weak_ptr<View> weak = view->weak_from_this();
    view->takeSnapshot([weak](Result<Image> page) {
      auto self = std::static_pointer_cast<WebView>(weak.lock());
      if (!self || !page) return;
      self->drawnPage_ = *page;
      self->setNeedsDisplay();
    });
  }
}

std::string WebView::fileUrl(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : std::filesystem::absolute(file).lexically_normal().string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

WebView::WebView(const Rect& frame) : View(frame) {
  setBackgroundColor(Color(1, 1, 1, 1));
  // Registration lets runEngines and refreshDrawnPages find the view; the destructor removes it
  // again so the set keeps no pointer to a dead view.
  liveViews().insert(this);
}

WebView::~WebView() { liveViews().erase(this); }

WebView::Engine* WebView::ensureEngine() {
  // The factory is asked at most once. If no factory was set then, or it returned null, the view
  // stays without an engine even after a factory is set later.
  if (!engineAsked_) {
    engineAsked_ = true;
    if (engineFactory()) engine_ = engineFactory()(*this);
  }
  return engine_.get();
}

void WebView::didMoveToWindow() {
  View::didMoveToWindow();
  // The engine starts when the view first shows, so the page can be placed.
  if (window()) ensureEngine();
}

void WebView::boundsSizeDidChange(Size oldSize) {
  View::boundsSizeDidChange(oldSize);
  if (engine_) engine_->viewSizeDidChange();
}

void WebView::draw(GraphicsContext& gc, const Rect&) {
  // The picture is drawn at its own size from the top-left corner. drawnPage_ is only set by
  // refreshDrawnPages, for engines whose page is drawn by the view.
  if (!drawnPage_.isNull()) gc.drawImage(drawnPage_, Rect(Point{0, 0}, drawnPage_.size()));
}

bool WebView::isAwaiting(Awaiting what) const {
  // A load is awaited from loadWillStart until engineDidFinish or engineDidFail clears both flags.
  // Any other `what` means snapshots still pending.
  if (what == Awaiting::pageLoads) return awaitingLoad_ || loading_;
  return awaitingSnapshots_ > 0;
}

std::string WebView::unavailableMessage() const { return unavailable_ ? unavailable_->text() : std::string(); }

void WebView::failWithoutEngine() {
  // Reported later, as an engine would, so that callers see the same order.
  std::weak_ptr<View> weak = weak_from_this();
  RunLoop::main().async([weak] {
    auto self = std::static_pointer_cast<WebView>(weak.lock());
    if (!self) return;
    // The report counts as provisional, with code other, and carries the view's current address
    // and history flags.
    self->engineDidFail({self->url_, self->canGoBack_, self->canGoForward_},
                        {WebLoadError::other, "this host shows no web pages"}, true);
  });
}

// This is set before the engine is asked, so runEngines waits even before the engine reports a
// start.
void WebView::loadWillStart() { awaitingLoad_ = true; }

void WebView::loadUrl(const std::string& url) {
  // The address is stored before the engine check so that an engine-less failure report carries
  // it.
  url_ = url;
  if (!ensureEngine()) return failWithoutEngine();
  loadWillStart();
  engine_->loadUrl(url);
}

// url_ is left alone here; the engine's later reports set it.
void WebView::loadHtmlString(const std::string& html, const std::string& baseUrl) {
  if (!ensureEngine()) return failWithoutEngine();
  loadWillStart();
  engine_->loadHtmlString(html, baseUrl);
}

void WebView::reload() {
  // With no address yet (nothing loaded by URL and no engine report), reload does nothing.
  if (!engine_ || url_.empty()) return;
  loadWillStart();
  engine_->reload();
}

void WebView::stopLoading() {
  if (!engine_) return;
  // A load asked for but not begun has nothing to report when it is stopped.
  if (!loading_) awaitingLoad_ = false;
  engine_->stopLoading();
}

void WebView::goBack() {
  // The flags come from the last engine report; before any report both are false, so going back or
  // forward does nothing.
  if (!engine_ || !canGoBack_) return;
  loadWillStart();
  engine_->goBack();
}

void WebView::goForward() {
  if (!engine_ || !canGoForward_) return;
  loadWillStart();
  engine_->goForward();
}

void WebView::takeSnapshot(std::function<void(Result<Image>)> completion) {
  if (!ensureEngine()) {
    // Without an engine the error arrives later on the main loop, and the snapshot counter is not
    // raised.
    RunLoop::main().async([completion = std::move(completion)] { completion(Error{"this host shows no web pages"}); });
    return;
  }
  // The count is lowered in the completion, clamped at zero and only while the view lives; the
  // caller's completion runs either way.
  ++awaitingSnapshots_;
  std::weak_ptr<View> weak = weak_from_this();
  engine_->takeSnapshot([weak, completion = std::move(completion)](Result<Image> image) {
    if (auto self = std::static_pointer_cast<WebView>(weak.lock()))
      self->awaitingSnapshots_ = std::max(0, self->awaitingSnapshots_ - 1);
    completion(std::move(image));
  });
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
  awaitingLoad_ = false;
  if (delegate_) delegate_->webViewDidFinishNavigation(*this);
}

void WebView::engineDidFail(const State& state, const WebLoadError& error, bool provisional) {
  apply(state);
  loading_ = false;
  awaitingLoad_ = false;
  // The view's state is updated even when no delegate listens.
  if (!delegate_) return;
  if (provisional)
    delegate_->webViewDidFailProvisionalNavigation(*this, error);
  else
    delegate_->webViewDidFailNavigation(*this, error);
}

void WebView::engineUnavailable(const std::string& message) {
  // The label is made once, inset 20 points on each side and stretching with the view; later calls
  // only replace its text.
  if (!unavailable_) {
    constexpr double kMargin = 20;
    unavailable_ = Label::create(bounds().inset(kMargin, kMargin));
    unavailable_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    unavailable_->setNumberOfLines(0);
    unavailable_->setTextAlignment(TextAlignment::Center);
    unavailable_->setTextColor(Color::fromBytes(90, 90, 90));
    unavailable_->setFont(Font::systemFont(15));
    addSubview(unavailable_);
  }
  unavailable_->setText(message);
  unavailable_->setAccessibilityLabel(message);
}

}  // namespace lv
