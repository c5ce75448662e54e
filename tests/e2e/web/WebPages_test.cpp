// Real pages from a web server the tests start on 127.0.0.1, through the app's
// web capture screen on WebKit: typing, redirects and the remembered address,
// history, stopping and reloading, the failures a local server can show, and a
// script that browses, captures and opens the help page.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "e2e/web/WebFixture.h"
#include "editor/EditorViewController.h"
#include "host/headless/ScriptRunner.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

// One web server serves the whole suite. A failed start is recorded rather than failing here, so
// each test's SetUp can report the reason.
class WebPagesTest : public test::WebAppTest {
 protected:
  static void SetUpTestSuite() {
    auto server = test::HelperProcess::start(test::webTestFolder() / "serve.py");
    if (server)
      server_ = std::move(*server);
    else
      serverError_ = server.reason();
  }
  // Dropping the HelperProcess stops and reaps the server.
  static void TearDownTestSuite() { server_.reset(); }

  // WebKit is checked first, so where it cannot start every test skips, even if the server also
  // failed.
  void SetUp() override {
    if (!test::webEngineOutcome().usable)
      GTEST_SKIP() << "WebKit cannot start here: " << test::webEngineOutcome().reason;
    ASSERT_TRUE(server_) << serverError_;
  }

  // The address of a page of the test server, as a user types it.
  static std::string typed(const std::string& path) { return "127.0.0.1:" + std::to_string(server_->port()) + path; }
  static std::string loaded(const std::string& path) { return "http://" + typed(path); }

  // Empties the address field with its clear button and types another address.
  void replaceAddress(const std::string& text) {
    ASSERT_TRUE(host().press("Address"));
    // The field is emptied through the text field itself rather than by key presses, then the new
    // text is typed and Return is pressed.
    web()->webAddressTextField()->clearText();
    ASSERT_TRUE(host().type(text));
    ASSERT_TRUE(host().key("return"));
  }
  std::string field() const { return web()->webAddressTextField()->text(); }

  static std::unique_ptr<test::HelperProcess> server_;
  static std::string serverError_;
};

std::unique_ptr<test::HelperProcess> WebPagesTest::server_;
std::string WebPagesTest::serverError_;

// The server's /redirect ends on /b.html. Both the field and the stored address must hold the
// redirected address, not the typed one.
TEST_F(WebPagesTest, TypedAddressGetsHttpAndTheRedirectedOneIsLoadedAtTheNextOpening) {
  openWebScreen();
  typeAddress(typed("/redirect"));
  ASSERT_TRUE(waitLoad());
  EXPECT_EQ(alert(), nullptr);
  EXPECT_EQ(field(), loaded("/b.html"));
  EXPECT_EQ(storedAddress(), loaded("/b.html"));
  EXPECT_EQ(web()->reloadButton()->tag(), WebViewController::kIdleTag);

  // Deleting a character hides the reload button, typing one shows it again.
  ASSERT_TRUE(host().press("Address"));
  ASSERT_TRUE(host().key("backspace"));
  EXPECT_TRUE(web()->reloadButton()->isHidden());
  ASSERT_TRUE(host().type("l"));
  EXPECT_FALSE(web()->reloadButton()->isHidden());
  ASSERT_TRUE(host().key("escape"));

  // Cancel leaves the web screen. Opening it again loads the stored address by itself, with no
  // typing.
  ASSERT_TRUE(host().press("Cancel"));
  host().wait(0.5);
  ASSERT_TRUE(host().press("Web"));
  host().wait(0.5);
  ASSERT_NE(web(), nullptr);
  ASSERT_TRUE(waitLoad());
  EXPECT_EQ(web()->webView()->url(), loaded("/b.html"));
  EXPECT_EQ(alert(), nullptr);
}

TEST_F(WebPagesTest, BackAndForwardMoveThroughTheVisitedPages) {
  openWebScreen();
  typeAddress(typed("/a.html"));
  ASSERT_TRUE(waitLoad());
  // Back becomes enabled only after a second page is in history; Forward only after going Back.
  EXPECT_FALSE(web()->previousItem()->isEnabled());
  replaceAddress(typed("/b.html"));
  ASSERT_TRUE(waitLoad());
  EXPECT_TRUE(web()->previousItem()->isEnabled());
  EXPECT_FALSE(web()->nextItem()->isEnabled());

  ASSERT_TRUE(host().press("Back"));
  ASSERT_TRUE(waitLoad());
  EXPECT_EQ(field(), loaded("/a.html"));
  EXPECT_FALSE(web()->previousItem()->isEnabled());
  EXPECT_TRUE(web()->nextItem()->isEnabled());

  ASSERT_TRUE(host().press("Forward"));
  ASSERT_TRUE(waitLoad());
  EXPECT_EQ(field(), loaded("/b.html"));
  EXPECT_TRUE(web()->previousItem()->isEnabled());
  EXPECT_FALSE(web()->nextItem()->isEnabled());
}

TEST_F(WebPagesTest, ReloadWhileLoadingStopsWithoutAnAlertAndTheNextPressReloads) {
  openWebScreen();
  typeAddress(typed("/slow.html?seconds=20"));
  // The server holds /slow.html for 20 seconds, so after 1.5 seconds the load is still running and
  // the button carries the loading tag.
  EXPECT_FALSE(host().waitLoad(1.5)) << "the server holds its answer back";
  EXPECT_EQ(web()->reloadButton()->tag(), WebViewController::kLoadingTag);
  EXPECT_FALSE(web()->loadingIndicator()->isHidden());

  // A load stopped by the user must end like an idle screen, with no error alert, no spinner and
  // no network activity indicator.
  ASSERT_TRUE(host().press("Stop Loading"));
  ASSERT_TRUE(waitLoad(5)) << "the stopped load has ended";
  EXPECT_EQ(alert(), nullptr);
  EXPECT_EQ(web()->reloadButton()->tag(), WebViewController::kIdleTag);
  EXPECT_TRUE(web()->loadingIndicator()->isHidden());
  EXPECT_FALSE(Application::shared().isNetworkActivityIndicatorVisible());

  // Pressing again reloads the slow page, which is loading again 1.5 seconds later. Stopping it
  // once more ends the test with no load running.
  ASSERT_TRUE(host().press("Reload"));
  EXPECT_FALSE(host().waitLoad(1.5));
  EXPECT_EQ(web()->reloadButton()->tag(), WebViewController::kLoadingTag);
  EXPECT_TRUE(Application::shared().isNetworkActivityIndicatorVisible());
  ASSERT_TRUE(host().press("Stop Loading"));
  EXPECT_TRUE(waitLoad(5));
}

// A port nothing listens on: one that was free a moment ago.
int closedPort() {
  // Binding to port 0 on loopback lets the kernel pick a free port, and getsockname reads which
  // one. Closing the socket leaves that port with nothing listening.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

TEST_F(WebPagesTest, FailuresBeforeThePageArrivesSayWhy) {
  // A refused connection and an address with a space in its host name each must give their own
  // alert message.
  const std::pair<std::string, const char*> cases[] = {
      {"127.0.0.1:" + std::to_string(closedPort()) + "/a.html", WebViewController::kCannotConnectMessage},
      {"http://exa mple.test/", WebViewController::kInvalidUrlMessage},
  };
  openWebScreen();
  for (const auto& [address, message] : cases) {
    SCOPED_TRACE(address);
    replaceAddress(address);
    ASSERT_TRUE(waitLoad());
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), message);
    // The alert is presented by the web screen, which must already be idle with its spinner hidden
    // when the alert shows.
    auto* screen = dynamic_cast<WebViewController*>(alert()->presentingViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->reloadButton()->tag(), WebViewController::kIdleTag);
    EXPECT_TRUE(screen->loadingIndicator()->isHidden());
    ASSERT_TRUE(host().press("OK"));
    host().wait(0.5);
  }
  // No load succeeded, so no address has been stored.
  EXPECT_EQ(storedAddress(), "");
}

TEST_F(WebPagesTest, ScriptBrowsesCapturesAtTheScreensScaleAndShowsTheHelpPage) {
  std::ifstream in(test::webTestFolder() / "browse_and_capture.lvs");
  std::stringstream text;
  text << in.rdbuf();
  std::string script = text.str();
  const std::string port = std::to_string(server_->port());
  // Each "@PORT@" (6 characters) is replaced by the server's port, and the search starts again
  // from the beginning.
  for (size_t at; (at = script.find("@PORT@")) != std::string::npos;) script.replace(at, 6, port);

  // The script runs on a host of its own, built after the shared application is reset.
  Application::shared().reset();
  HeadlessHost host([] { return createLorvaneApp(); });
  std::ostringstream out;
  ScriptRunner runner(host, {dir_.path(), dir_.path()}, out);
  const Status ran = runner.run(script);
  ASSERT_TRUE(ran) << ran.reason();

  // The capture: the web view's 375 x 559 points at scale 2, the four blocks
  // meeting exactly at its middle.
  auto capture = ImageCodec::loadFile((dir_ / "shots/capture.png").string());
  ASSERT_TRUE(capture) << capture.reason();
  // 375 x 559 points at scale 2 gives 750 x 1118 pixels.
  ASSERT_EQ(capture->pixelWidth(), 750);
  ASSERT_EQ(capture->pixelHeight(), 1118);
  const struct {
    int x, y;
    test::Rgba colour;
  } blocks[] = {
      {40, 40, {255, 0, 0, 255}},     {373, 557, {255, 0, 0, 255}},    {376, 40, {0, 255, 0, 255}},
      {709, 557, {0, 255, 0, 255}},   {40, 560, {0, 0, 255, 255}},     {373, 1077, {0, 0, 255, 255}},
      {376, 560, {255, 255, 0, 255}}, {709, 1077, {255, 255, 0, 255}},
  };
  // Each colour is checked near two opposite corners of its block. The middle is at x 375, y 559,
  // so x 373 and 376 sit on either side of it. Each pixel must be within 8 of the expected colour.
  for (const auto& b : blocks)
    EXPECT_TRUE(test::pixelNear(test::shownPixelAt(*capture, b.x, b.y), b.colour, 8)) << b.x << "," << b.y;

  // Screenshots show the page where the web view lies (here the red block).
  auto web = ImageCodec::loadFile((dir_ / "shots/web.png").string());
  ASSERT_TRUE(web) << web.reason();
  EXPECT_TRUE(test::pixelNear(test::shownPixelAt(*web, 100, 200), {255, 0, 0, 255}, 8));

  // The help page came from the app's own files, with its dark style sheet.
  auto help = ImageCodec::loadFile((dir_ / "shots/help.png").string());
  ASSERT_TRUE(help) << help.reason();
  // A pixel near the bottom of the help shot must be the dark background; the network indicator
  // must be off once the script ends.
  EXPECT_TRUE(test::pixelNear(test::shownPixelAt(*help, 8, 1300), {28, 28, 28, 255}, 4));
  EXPECT_FALSE(Application::shared().isNetworkActivityIndicatorVisible());
}

}  // namespace
}  // namespace lv
