/*
 * Plays an engine's reports to its web view through the main run loop, so a test must run the loop
 * before a report arrives. A report is dropped if the web view is gone by then. Snapshot requests
 * are answered oldest first. FakeWebEngines installs a WebView engine factory that gives each new
 * web view a FakeWebEngine sharing one log, and it removes that factory when it is destroyed.
 */
#include "support/FakeWebEngine.h"

#include "platform/runtime/RunLoop.h"

namespace lv::test {

namespace {

// Runs `report` on the web view later, unless it has gone by then.
void later(WebView& view, std::function<void(WebView&)> report) {
  // weak_from_this yields an empty pointer unless the view is owned by a shared_ptr, and in that
  // case the report never runs.
  std::weak_ptr<View> weak = view.weak_from_this();
  RunLoop::main().async([weak, report = std::move(report)] {
    // The weak pointer is typed as View, so it is cast back to the WebView it was taken from.
    if (auto web = std::static_pointer_cast<WebView>(weak.lock())) report(*web);
  });
}

}  // namespace

void FakeWebEngine::start(const std::string& url) {
  // canGoBack and canGoForward are read from the view when the report runs, not when start is
  // called.
  later(view_, [url](WebView& v) { v.engineDidStart({url, v.canGoBack(), v.canGoForward()}); });
}

void FakeWebEngine::finish(const std::string& url, bool canGoBack, bool canGoForward) {
  later(view_, [url, canGoBack, canGoForward](WebView& v) { v.engineDidFinish({url, canGoBack, canGoForward}); });
}

void FakeWebEngine::fail(WebLoadError::Code code, bool provisional, const std::string& reason) {
  later(view_, [code, provisional, reason](WebView& v) {
    // The failure is reported against the view's current url, since fail is given none.
    v.engineDidFail({v.url(), v.canGoBack(), v.canGoForward()}, {code, reason}, provisional);
  });
}

void FakeWebEngine::answerSnapshot(Result<Image> image) {
  // With no pending request, nothing happens.
  if (snapshots.empty()) return;
  auto completion = std::move(snapshots.front());
  snapshots.pop_front();
  // The request is popped before its completion runs later, so a completion that asks for another
  // snapshot queues behind any that are waiting.
  RunLoop::main().async([completion = std::move(completion), image = std::move(image)] { completion(image); });
}

FakeWebEngines::FakeWebEngines() {
  // The web view owns the returned engine; last_ only points at it.
  WebView::setEngineFactory([this](WebView& view) {
    auto engine = std::make_unique<FakeWebEngine>(view, log_);
    last_ = engine.get();
    ++made_;
    return engine;
  });
}

// An empty factory stops web views made afterwards from calling into this destroyed object.
FakeWebEngines::~FakeWebEngines() { WebView::setEngineFactory({}); }

}  // namespace lv::test
