// Failures that need a world of their own, made with namespaces around a second
// run of the same test: no such host (a network with a default route whose name
// server knows no names), no network at all (only loopback), and a web engine
// whose sandbox cannot start, which must leave the rest of the app working.
// Each first run starts the second one and checks its outcome; the second run
// (insideRole() set) is the user's side.

#include <gtest/gtest.h>

#include <fstream>

#include "e2e/web/WebFixture.h"
#include "editor/EditorViewController.h"
#include "host/desktop/WebKitEngine.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageContext.h"
#include "settings/HelpWebViewController.h"
#include "support/TempDir.h"

namespace lv {
namespace {

class WebFailuresTest : public test::WebAppTest {
 protected:
  // The first run: starts the test again inside `unshare FLAGS` after `setup`,
  // and expects it to pass there.
  void runInside(const std::string& flags, const std::string& setup, const std::string& role) {
    if (!test::canMakeNamespaces(flags)) GTEST_SKIP() << "making namespaces (unshare " << flags << ") needs root";
    const test::InsideRun run = test::runInsideNamespaces(flags, setup, role);
    if (run.status == 0 && run.output.find("[  SKIPPED ]") != std::string::npos)
      GTEST_SKIP() << "skipped inside the namespaces:\n" << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
    EXPECT_NE(run.output.find(std::string("[       OK ] ") + self->test_suite_name() + "." + self->name()),
              std::string::npos)
        << "the test did not run inside:\n"
        << run.output;
  }

  // The user's side: an address typed and loaded, answered by an alert.
  std::string messageForLoading(const std::string& address) {
    openWebScreen();
    typeAddress(address);
    EXPECT_TRUE(waitLoad(30));
    return alert() ? alert()->message() : "(no alert)";
  }
};

TEST_F(WebFailuresTest, UnknownHostSaysTheHostCannotBeFound) {
  if (test::insideRole().empty()) {
    test::TempDir dir;
    const auto resolver = dir / "resolv.conf";
    std::ofstream(resolver) << "nameserver 127.0.0.1\noptions timeout:2 attempts:1\n";
    runInside(
        "--net --mount",
        "ip link set lo up && ip route add default dev lo && mount --bind '" + resolver.string() + "' /etc/resolv.conf",
        "unknown-host");
    return;
  }
  if (!test::webEngineOutcome().usable) GTEST_SKIP() << "WebKit cannot start here: " << test::webEngineOutcome().reason;
  auto dns = test::HelperProcess::start(test::webTestFolder() / "dns.py");
  ASSERT_TRUE(dns) << dns.reason();
  EXPECT_EQ(messageForLoading("nosuchhost.test/"), WebViewController::kCannotFindHostMessage);
}

TEST_F(WebFailuresTest, NoNetworkSaysTheInternetCannotBeReached) {
  if (test::insideRole().empty()) {
    runInside("--net --mount", "ip link set lo up", "offline");
    return;
  }
  if (!test::webEngineOutcome().usable) GTEST_SKIP() << "WebKit cannot start here: " << test::webEngineOutcome().reason;
  EXPECT_EQ(messageForLoading("somewhere.test/"), WebViewController::kNoInternetMessage);
}

TEST_F(WebFailuresTest, AnEngineThatCannotStartLeavesTheRestOfTheAppWorking) {
  if (test::insideRole().empty()) {
    // WebKit starts its web process through bubblewrap: make that fail.
    runInside("--mount", "mount --bind /bin/false /usr/bin/bwrap", "no-sandbox");
    return;
  }
  EXPECT_FALSE(test::webEngineOutcome().usable);
  // The web screen says so, in the page's place and when a load is asked for.
  EXPECT_EQ(messageForLoading("127.0.0.1:9/a.html"), WebKitEngine::kUnavailableMessage);
  ASSERT_TRUE(host().press("OK"));
  host().wait(0.5);
  EXPECT_EQ(web()->webView()->unavailableMessage(), WebKitEngine::kUnavailableMessage);
  ASSERT_TRUE(host().press("Cancel"));
  host().wait(0.5);

  // So does the help screen.
  ASSERT_TRUE(host().app()->showHelp());
  host().wait(0.5);
  EXPECT_TRUE(waitLoad());
  auto* nav = dynamic_cast<NavigationController*>(top());
  auto* help = nav ? dynamic_cast<HelpWebViewController*>(nav->topViewController()) : nullptr;
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->webView()->unavailableMessage(), WebKitEngine::kUnavailableMessage);
  ASSERT_TRUE(host().press("Done"));
  host().wait(0.5);

  // Everything else goes on: a picture opens in the editor.
  ImageContext picture = ImageContext::unit({40, 30});
  picture.context().setFillColor(Color(0, 0.5, 1, 1));
  picture.context().fillRect({0, 0, 40, 30});
  const auto file = dir_ / "picture.png";
  ASSERT_TRUE(ImageCodec::savePng(picture.takeImage(), file.string()));
  ASSERT_TRUE(host().app()->openPictureFile(file));
  host().wait(1);
  auto* editorNav = dynamic_cast<NavigationController*>(top());
  ASSERT_NE(editorNav, nullptr);
  EXPECT_NE(dynamic_cast<EditorViewController*>(editorNav->topViewController()), nullptr);
}

}  // namespace
}  // namespace lv
