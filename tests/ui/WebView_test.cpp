/*
 * Exercises WebView's loading and history calls, its delegate reports, its lazily made engines,
 * waiting on engines through a pump, its unavailable notice, pages drawn from snapshots, and file
 * URL building. FakeEngine stands in for the engine a view drives: it appends each request to the
 * fixture's log_ and keeps snapshot completions for the test to answer. Tests play the engine's
 * side by calling engineDidStart, engineDidFinish and engineDidFail on the view directly. Recorder
 * turns every delegate callback into a string so whole sequences can be compared. The fixture
 * gives each test a fresh app and clears the engine factory and pump afterwards.
 */
#include "platform/services/WebView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/graphics/ImageContext.h"
#include "platform/runtime/RunLoop.h"
#include "platform/runtime/VirtualRunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "support/FreshApp.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

// Each failure line carries the error code as an integer and the reason, so cancelled and host
// errors can be told apart in the expected lists.
struct Recorder : WebViewNavigationDelegate {
  std::vector<std::string> calls;
  void webViewDidStartNavigation(WebView& w) override { calls.push_back("start " + w.url()); }
  void webViewDidFinishNavigation(WebView& w) override { calls.push_back("finish " + w.url()); }
  void webViewDidFailProvisionalNavigation(WebView&, const WebLoadError& e) override {
    calls.push_back("early fail " + std::to_string(static_cast<int>(e.code)) + " " + e.reason);
  }
  void webViewDidFailNavigation(WebView&, const WebLoadError& e) override {
    calls.push_back("fail " + std::to_string(static_cast<int>(e.code)) + " " + e.reason);
  }
};

// An engine that records what the view asks of it and keeps snapshot requests
// for the test to answer.
struct FakeEngine : WebView::Engine {
  // log is held by reference and points at the fixture's log_, so the fixture must outlive every
  // engine it makes.
  explicit FakeEngine(std::vector<std::string>& log) : log(log) {}
  void loadUrl(const std::string& url) override { log.push_back("load " + url); }
  void loadHtmlString(const std::string& html, const std::string& base) override {
    log.push_back("html " + html + " " + base);
  }
  void reload() override { log.push_back("reload"); }
  void stopLoading() override { log.push_back("stop"); }
  void goBack() override { log.push_back("back"); }
  void goForward() override { log.push_back("forward"); }
  // The snapshot is not answered here. The completion is queued, and the test later calls it from
  // the front of the queue with an image or an Error.
  void takeSnapshot(std::function<void(Result<Image>)> completion) override {
    log.push_back("snapshot");
    snapshots.push_back(std::move(completion));
  }
  // When true, the view is expected to paint the page itself from snapshots; see the last fixture
  // test.
  bool pageIsDrawnByView() const override { return drawnByView; }
  std::vector<std::string>& log;
  std::deque<std::function<void(Result<Image>)>> snapshots;
  bool drawnByView = false;
};

class WebViewTest : public ::testing::Test {
 protected:
  WebViewTest() { test::freshApp(); }
  // The factory and pump are set through WebView itself, not per view. The factory lambda captures
  // this fixture, so it must be cleared before the fixture goes away or a later test would call
  // into a destroyed object.
  ~WebViewTest() override {
    WebView::setEngineFactory({});
    WebView::setEnginePump({});
  }
  // Web views made from now on get fake engines; the last one made is `engine_`.
  void useFakeEngines() {
    // Ownership of the engine passes to the view through the returned unique_ptr. engine_ keeps
    // only a raw pointer to the newest one and is valid while that view lives.
    WebView::setEngineFactory([this](WebView&) {
      ++enginesMade_;
      auto engine = std::make_unique<FakeEngine>(log_);
      engine_ = engine.get();
      return engine;
    });
  }
  Recorder delegate_;
  std::vector<std::string> log_;
  FakeEngine* engine_ = nullptr;
  int enginesMade_ = 0;
};

// No factory is installed here, so the view has no engine to load with.
TEST_F(WebViewTest, WithoutAnEngineEveryLoadFailsLater) {
  auto web = WebView::create(Rect(0, 0, 100, 100));
  web->setNavigationDelegate(&delegate_);
  web->loadUrl("https://example.org/");
  EXPECT_TRUE(delegate_.calls.empty());  // never inside the call
  // The failure report is queued on the main loop and only reaches the delegate when due work
  // runs.
  RunLoop::main().runDue();
  ASSERT_EQ(delegate_.calls.size(), 1u);
  EXPECT_EQ(delegate_.calls[0], "early fail -1 this host shows no web pages");
  EXPECT_FALSE(web->isLoading());
  EXPECT_FALSE(web->isAwaiting(WebView::Awaiting::pageLoads));

  bool snapshotFailed = false;
  // A Result holding an error tests false, so snapshotFailed becomes true only for a failed
  // snapshot.
  web->takeSnapshot([&](Result<Image> r) { snapshotFailed = !r; });
  RunLoop::main().runDue();
  EXPECT_TRUE(snapshotFailed);

  // A view gone before the report is not called back.
  web->loadUrl("https://example.org/");
  // Dropping the view before the queued report runs means the delegate count must stay at 1.
  web.reset();
  RunLoop::main().runDue();
  EXPECT_EQ(delegate_.calls.size(), 1u);
}

TEST_F(WebViewTest, EngineDoesTheWorkAndItsReportsReachTheDelegate) {
  useFakeEngines();
  auto web = WebView::create(Rect(0, 0, 100, 100));
  web->setNavigationDelegate(&delegate_);

  web->loadUrl("http://a.test/");
  web->goBack();  // no history yet: not passed on
  // The second value in the page state becomes what canGoBack reports: the finish below carries
  // true, and canGoBack is then true.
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
  // The trailing true reports the failure as provisional, which reaches the delegate as "early
  // fail" rather than "fail".
  web->engineDidFail({"http://b.test/", true, false}, {WebLoadError::cannotFindHost, "no such host"}, true);

  // The first goBack and the goForward are absent, because the view had no history to move
  // through. Empty html and base strings leave two spaces after "html".
  EXPECT_EQ(log_, (std::vector<std::string>{"load http://a.test/", "back", "reload", "stop", "html  "}));
  EXPECT_EQ(delegate_.calls, (std::vector<std::string>{"start http://a.test/", "finish http://a.test/home",
                                                       "fail -999 stopped", "early fail -1003 no such host"}));
}

TEST_F(WebViewTest, EngineStartsWhenTheViewFirstShowsOrIsFirstAskedAndOnlyOnce) {
  useFakeEngines();
  auto window = Window::create({0, 0, 200, 200});
  auto shown = WebView::create(Rect(0, 0, 100, 100));
  auto asked = WebView::create(Rect(0, 0, 100, 100));
  EXPECT_EQ(enginesMade_, 0) << "making a web view starts no engine";
  // Calls that need a page already do nothing without one.
  asked->stopLoading();
  asked->reload();
  EXPECT_EQ(enginesMade_, 0);

  window->addSubview(shown);
  // Putting the view in a window makes its engine.
  EXPECT_EQ(enginesMade_, 1);
  EXPECT_NE(shown->engine(), nullptr);
  asked->loadUrl("http://a.test/");
  // A first load on a view that is in no window also makes one.
  EXPECT_EQ(enginesMade_, 2);
  shown->removeFromSuperview();
  window->addSubview(shown);
  asked->loadUrl("http://b.test/");
  // Removing and re-adding a view, or loading again, reuses the engine the view already has.
  EXPECT_EQ(enginesMade_, 2);
}

TEST_F(WebViewTest, HostsWaitForLoadsAndAnswersThroughThePump) {
  useFakeEngines();
  auto web = WebView::create(Rect(0, 0, 100, 100));
  // Without a pump nothing can move: the wait ends at once.
  web->loadUrl("http://a.test/");
  EXPECT_TRUE(web->isAwaiting(WebView::Awaiting::pageLoads));
  // runEngines returns false when the wait cannot end. Here no pump is set, so it returns at once.
  EXPECT_FALSE(WebView::runEngines(WebView::Awaiting::pageLoads, 5, {}));

  // The pump plays the engine: its first turn starts the load, the second ends it.
  int turns = 0, afterEach = 0;
  WebView::setEnginePump([&](double) {
    if (++turns == 1)
      web->engineDidStart({"http://a.test/", false, false});
    else if (turns == 2)
      web->engineDidFinish({"http://a.test/", false, false});
  });
  // Each pump turn is followed by one afterEach call. The wait returns true after the second turn,
  // when the finish clears pageLoads.
  EXPECT_TRUE(WebView::runEngines(WebView::Awaiting::pageLoads, 5, [&] { ++afterEach; }));
  EXPECT_EQ(turns, 2);
  EXPECT_EQ(afterEach, 2);

  // A snapshot nobody answers: the wait gives up at its limit.
  bool delivered = false;
  web->takeSnapshot([&](Result<Image>) { delivered = true; });
  EXPECT_TRUE(web->isAwaiting(WebView::Awaiting::answers));
  EXPECT_FALSE(web->isAwaiting(WebView::Awaiting::pageLoads));
  EXPECT_FALSE(WebView::runEngines(WebView::Awaiting::answers, 0.05, {}));
  ASSERT_EQ(engine_->snapshots.size(), 1u);
  // The view must forward the stored answer to the caller's completion and then stop awaiting
  // answers, even when the answer is an Error.
  engine_->snapshots.front()(Error{"no picture"});
  EXPECT_TRUE(delivered);
  EXPECT_FALSE(web->isAwaiting(WebView::Awaiting::answers));

  // A load stopped before it began has nothing left to report.
  web->loadUrl("http://b.test/");
  web->stopLoading();
  EXPECT_FALSE(web->isAwaiting(WebView::Awaiting::pageLoads));
}

TEST_F(WebViewTest, AnEngineThatCannotStartIsSaidInTheViewsArea) {
  useFakeEngines();
  auto web = WebView::create(Rect(0, 0, 300, 200));
  web->loadUrl("http://a.test/");
  // The message is empty until engineUnavailable is called.
  EXPECT_EQ(web->unavailableMessage(), "");
  web->engineUnavailable("Web pages cannot be shown here.");
  EXPECT_EQ(web->unavailableMessage(), "Web pages cannot be shown here.");
  // The notice appears as a single Label inside the view's bounds, readable through its
  // accessibility label.
  ASSERT_EQ(web->subviews().size(), 1u);
  auto* label = dynamic_cast<Label*>(web->subviews()[0].get());
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(web->bounds().contains(label->frame()));
  EXPECT_EQ(label->accessibilityLabel(), "Web pages cannot be shown here.");
}

TEST_F(WebViewTest, PagesThatNoNativeViewShowsAreDrawnFromTheirSnapshots) {
  useFakeEngines();
  auto window = Window::create({0, 0, 100, 100});
  auto web = WebView::create(Rect(0, 0, 20, 10));
  window->addSubview(web);
  // This must come before hidden is made, because engine_ then still points at web's engine.
  engine_->drawnByView = true;
  auto hidden = WebView::create(Rect(0, 0, 20, 10));  // in no window: not asked
  hidden->loadUrl("http://a.test/");

  // Only web asks for a picture, so the log holds exactly one "snapshot".
  WebView::refreshDrawnPages();
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "snapshot"), 1);
  ImageContext page = ImageContext::unit({20, 10});
  page.context().setFillColor(Color(0, 0, 1, 1));
  page.context().fillRect({0, 0, 20, 10});
  // engine_ now points at hidden's engine, so web's own engine is fetched from the view.
  auto* shownEngine = static_cast<FakeEngine*>(web->engine());
  ASSERT_EQ(shownEngine->snapshots.size(), 1u);
  // Answering with a solid blue 20×10 page must make the view's own snapshot show that blue.
  shownEngine->snapshots.front()(page.takeImage());
  const Image drawn = web->snapshotImage(1);
  EXPECT_TRUE(test::pixelNear(test::shownPixelAt(drawn, 10, 5), {0, 0, 255, 255}, 0));
}

TEST(WebViewFileUrl, EncodesEverythingButPlainCharacters) {
  EXPECT_EQ(WebView::fileUrl("/usr/share/lorvane/help/index.html"), "file:///usr/share/lorvane/help/index.html");
  EXPECT_EQ(WebView::fileUrl("/tmp/my pictures/ü#1.html"), "file:///tmp/my%20pictures/%C3%BC%231.html");
  EXPECT_EQ(WebView::fileUrl("/a/./b/../c.html"), "file:///a/c.html");
}

}  // namespace
}  // namespace lv
