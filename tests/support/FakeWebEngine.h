#pragma once
// Web engines for tests of the screens that show pages: each records what its
// WebView asks of it, keeps snapshot requests for the test to answer, and plays
// the reports a real engine sends (start, finish, failure), delivered through
// the main run loop as a real engine delivers them.
//
//   FakeWebEngines engines;          // web views made from now on use them
//   ... open the screen ...
//   FakeWebEngine& page = *engines.last();
//   page.finish("http://127.0.0.1:8000/b.html", /*canGoBack=*/true);
//   EXPECT_EQ(engines.log().back(), "load http://127.0.0.1:8000/b.html");
//
// The log outlives the engines, so a screen's teardown can be checked after its
// web view has gone.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/WebView.h"

namespace lv::test {

class FakeWebEngine : public WebView::Engine {
 public:
  using Log = std::vector<std::string>;
  FakeWebEngine(WebView& view, std::shared_ptr<Log> log) : view_(view), log_(std::move(log)) {}

  void loadUrl(const std::string& url) override { log_->push_back("load " + url); }
  void loadHtmlString(const std::string& html, const std::string& baseUrl) override {
    log_->push_back("html \"" + html + "\" " + baseUrl);
  }
  void reload() override { log_->push_back("reload"); }
  void stopLoading() override { log_->push_back("stop"); }
  void goBack() override { log_->push_back("back"); }
  void goForward() override { log_->push_back("forward"); }
  void takeSnapshot(std::function<void(Result<Image>)> completion) override {
    log_->push_back("snapshot");
    snapshots.push_back(std::move(completion));
  }

  // Reports as an engine would, through the run loop.
  void start(const std::string& url);
  void finish(const std::string& url, bool canGoBack = false, bool canGoForward = false);
  void fail(WebLoadError::Code code, bool provisional, const std::string& reason = "what the engine said");
  // Answers the oldest snapshot request.
  void answerSnapshot(Result<Image> image);

  WebView& view() const { return view_; }
  std::deque<std::function<void(Result<Image>)>> snapshots;

 private:
  WebView& view_;
  std::shared_ptr<Log> log_;
};

// Installs fake engines for the web views made while it lives.
class FakeWebEngines {
 public:
  FakeWebEngines();
  ~FakeWebEngines();
  FakeWebEngines(const FakeWebEngines&) = delete;
  FakeWebEngines& operator=(const FakeWebEngines&) = delete;

  // The engine made last (engines live as long as their web views).
  FakeWebEngine* last() const { return last_; }
  int made() const { return made_; }
  // What every engine was asked, in order.
  const FakeWebEngine::Log& log() const { return *log_; }
  void clearLog() { log_->clear(); }

 private:
  std::shared_ptr<FakeWebEngine::Log> log_ = std::make_shared<FakeWebEngine::Log>();
  FakeWebEngine* last_ = nullptr;
  int made_ = 0;
};

}  // namespace lv::test
