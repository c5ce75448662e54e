#include "platform/services/WebView.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/RunLoop.h"
#include "platform/runtime/VirtualRunLoop.h"

namespace lv {
namespace {

struct Recorder : WebViewNavigationDelegate {
  std::vector<std::string> calls;
  void webViewDidStartNavigation(WebView& w) override { calls.push_back("start " + w.url()); }
  void webViewDidFinishNavigation(WebView& w) override { calls.push_back("finish " + w.url()); }
  void webViewDidFailNavigation(WebView&, const WebLoadError& e) override {
    calls.push_back("fail " + std::to_string(static_cast<int>(e.code)) + " " + e.reason);
  }
};

// An engine that records what the view asks of it.
struct FakeEngine : WebView::Engine {
  explicit FakeEngine(std::vector<std::string>& log) : log(log) {}
  void loadUrl(const std::string& url) override { log.push_back("load " + url); }
  void loadHtmlString(const std::string& html, const std::string& base) override {
    log.push_back("html " + html + " " + base);
  }
  void reload() override { log.push_back("reload"); }
  void stopLoading() override { log.push_back("stop"); }
  void goBack() override { log.push_back("back"); }
  void goForward() override { log.push_back("forward"); }
  void takeSnapshot(std::function<void(Result<Image>)>) override { log.push_back("snapshot"); }
  std::vector<std::string>& log;
};

class WebViewTest : public ::testing::Test {
 protected:
  WebViewTest() { RunLoop::install(std::make_unique<VirtualRunLoop>()); }
  ~WebViewTest() override { WebView::setEngineFactory({}); }
  Recorder delegate_;
};

TEST_F(WebViewTest, WithoutAnEngineEveryLoadFailsLater) {
  auto web = WebView::create(Rect(0, 0, 100, 100));
  web->setNavigationDelegate(&delegate_);
  web->loadUrl("https://example.org/");
  EXPECT_TRUE(delegate_.calls.empty());  // never inside the call
  RunLoop::main().runDue();
  ASSERT_EQ(delegate_.calls.size(), 1u);
  EXPECT_EQ(delegate_.calls[0], "fail -1 this host shows no web pages");
  EXPECT_FALSE(web->isLoading());

  bool snapshotFailed = false;
  web->takeSnapshot([&](Result<Image> r) { snapshotFailed = !r; });
  RunLoop::main().runDue();
  EXPECT_TRUE(snapshotFailed);

  // A view gone before the report is not called back.
  web->loadUrl("https://example.org/");
  web.reset();
  RunLoop::main().runDue();
  EXPECT_EQ(delegate_.calls.size(), 1u);
}

TEST_F(WebViewTest, EngineDoesTheWorkAndItsReportsReachTheDelegate) {
  std::vector<std::string> log;
  WebView::setEngineFactory([&log](WebView&) { return std::make_unique<FakeEngine>(log); });
  auto web = WebView::create(Rect(0, 0, 100, 100));
  web->setNavigationDelegate(&delegate_);

  web->loadUrl("http://a.test/");
  web->goBack();  // no history yet: not passed on
  web->engineDidStart({"http://a.test/", false, false});
  EXPECT_TRUE(web->isLoading());
  web->engineDidFinish({"http://a.test/home", true, false});
  EXPECT_FALSE(web->isLoading());
  EXPECT_EQ(web->url(), "http://a.test/home");
  EXPECT_TRUE(web->canGoBack());
  web->goBack();
  web->goForward();  // cannot go forward: not passed on
  web->reload();
  web->stopLoading();
  web->loadHtmlString("", "");
  web->engineDidFail({"http://a.test/home", true, false}, {WebLoadError::cancelled, "stopped"});

  EXPECT_EQ(log, (std::vector<std::string>{"load http://a.test/", "back", "reload", "stop", "html  "}));
  EXPECT_EQ(delegate_.calls,
            (std::vector<std::string>{"start http://a.test/", "finish http://a.test/home", "fail -999 stopped"}));
}

}  // namespace
}  // namespace lv
