// The help screen over a fake engine (title, "Done", the network activity
// indicator, the teardown) and the manual that ships with the app: every
// picture and link it names is there, and every tool has its section.

#include "settings/HelpWebViewController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/graphics/Resources.h"
#include "platform/ui/BarButtonItem.h"
#include "settings/DeploymentValues.h"
#include "sources/HomeFixture.h"
#include "support/FakeWebEngine.h"
#include "tools/ToolCatalogRows.h"

namespace lv {
namespace {

// Runs the help screen on the home fixture; engines_ gathers the fake web engines' shared log and
// gives the last engine made.
class HelpScreenTest : public test::HomeTest {
 protected:
  // Launches on a phone and waits half a second for the presentation to settle before looking for
  // the screen.
  void openHelp() {
    launch("phone", true);
    ASSERT_TRUE(host().app()->showHelp());
    host().wait(0.5);
    ASSERT_NE(help(), nullptr);
  }
  // The help screen is the top controller of the presented navigation controller; null when
  // anything else is on top.
  HelpWebViewController* help() const {
    auto* nav = dynamic_cast<NavigationController*>(top());
    return nav ? dynamic_cast<HelpWebViewController*>(nav->topViewController()) : nullptr;
  }
  bool networkActivity() const { return Application::shared().isNetworkActivityIndicatorVisible(); }
  test::FakeWebEngines engines_;
};

TEST_F(HelpScreenTest, ShowsTheBundledManualUntilDone) {
  openHelp();
  EXPECT_EQ(help()->title(), "Help");
  ASSERT_NE(help()->navigationItem().rightBarButtonItem(), nullptr);
  EXPECT_EQ(help()->navigationItem().rightBarButtonItem()->title(), "Done");
  EXPECT_EQ(help()->navigationItem().rightBarButtonItem()->style(), BarButtonItemStyle::Done);
  // The web view fills the screen below the navigation bar.
  EXPECT_EQ(help()->webView()->frame(), Rect(0, 64, 375, 603));

  // The screen opens the deployment value's page, the manual in the resources.
  const std::string manual = DeploymentValues::helpPageAddress();
  EXPECT_EQ(manual, WebView::fileUrl(Resources::path("help/index.html")));
  EXPECT_TRUE(std::filesystem::exists(Resources::path(DeploymentValues::kHelpPage)));
  EXPECT_EQ(help()->webPageUrl(), manual);
  EXPECT_EQ(engines_.log(), (test::FakeWebEngine::Log{"load " + manual}));

  // The fake engine reports the load starting and then finishing; each step gets a moment to reach
  // the indicator.
  engines_.last()->start(manual);
  host().wait(0.1);
  EXPECT_TRUE(networkActivity());
  engines_.last()->finish(manual);
  host().wait(0.1);
  EXPECT_FALSE(networkActivity());

  ASSERT_TRUE(host().press("Done"));
  host().wait(0.5);
  EXPECT_EQ(top(), rootNavigation());
  EXPECT_EQ(engines_.log().back(), "stop");
}

TEST_F(HelpScreenTest, ClosingOrFailingMidLoadLeavesNoNetworkActivityBehind) {
  openHelp();
  const std::string manual = DeploymentValues::helpPageAddress();
  engines_.last()->start(manual);
  host().wait(0.1);
  // A failure mid-load must clear the indicator and present nothing over the screen.
  engines_.last()->fail(WebLoadError::other, true);
  host().wait(0.1);
  EXPECT_FALSE(networkActivity()) << "a failed load is not reported, but it has ended";
  EXPECT_EQ(help()->presentedViewController(), nullptr) << "no alert";

  engines_.last()->start(manual);
  host().wait(0.1);
  ASSERT_TRUE(networkActivity());
  // Done while a load is still running must stop the engine and clear the indicator.
  ASSERT_TRUE(host().press("Done"));
  host().wait(0.5);
  EXPECT_EQ(engines_.log().back(), "stop");
  EXPECT_FALSE(networkActivity());
}

// ---- The manual ----

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Collects the first capture group of each match, e.g. the value inside id="...".
std::vector<std::string> matches(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}

TEST(HelpManual, EveryPictureAndLinkItNamesIsThere) {
  const std::filesystem::path page = Resources::path("help/index.html");
  const std::string html = readFile(page);
  ASSERT_FALSE(html.empty()) << page;
  const auto ids = matches(html, std::regex(R"re(\bid="([^"]+)")re"));
  const std::set<std::string> anchors(ids.begin(), ids.end());
  int local = 0;
  for (const std::string& ref : matches(html, std::regex(R"re(\b(?:src|href)="([^"]+)")re"))) {
    // A reference starting with # must name an id in the same page.
    if (ref.rfind("#", 0) == 0) {
      EXPECT_TRUE(anchors.count(ref.substr(1))) << "no section " << ref;
      continue;
    }
    // Any colon marks a scheme such as http: or file:, which would lead outside the bundled
    // folder.
    EXPECT_EQ(ref.find(':'), std::string::npos) << "the manual works offline: " << ref;
    // Other references are resolved against the page's own folder and must be files there.
    EXPECT_TRUE(std::filesystem::is_regular_file(page.parent_path() / ref)) << ref;
    ++local;
  }
  EXPECT_GE(local, 5) << "the style sheet and the pictures";
}

TEST(HelpManual, EveryToolHasItsSection) {
  const std::string html = readFile(Resources::path("help/index.html"));
  // Each catalog entry needs an element whose id is "tool-" followed by its tool name.
  for (const ToolCatalogEntry& tool : toolCatalogRows())
    EXPECT_NE(html.find("id=\"tool-" + std::string(tool.toolName) + "\""), std::string::npos) << tool.toolName;
}

}  // namespace
}  // namespace lv
