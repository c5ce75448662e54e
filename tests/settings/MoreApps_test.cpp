// The list of other apps: its seven rows, the share button of each row sharing
// that row's text, a tap on a row opening the app's page, "Done" from either
// opener, and the pad's popovers.

#include <fstream>

#include "platform/screens/ShareSheetController.h"
#include "platform/services/Clipboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopoverPresentationController.h"
#include "settings/DeploymentValues.h"
#include "settings/MoreAppsViewController.h"
#include "settings/SettingsFixture.h"
#include "settings/SettingsViewController.h"

namespace lv::test {
namespace {

using Args = std::vector<std::string>;

// Opens screens from home on the settings fixture; entries_ caches the list as OtherApps::load
// reads it, so expected names and links come from the same file the screen reads.
class MoreAppsTest : public SettingsTest {
 public:
  void openFromHome(const std::string& device = "phone") {
    launch(device);
    press("More Apps");
    ASSERT_NE(moreApps(), nullptr);
  }
  MoreAppsViewController* moreApps() const { return screen<MoreAppsViewController>(); }
  // The entries of the app's list, as the screen read them.
  const OtherAppEntry& entry(int k) {
    // Loaded on first use; value() assumes the list file loads.
    if (entries_.empty()) entries_ = OtherApps::load().value();
    // at throws on an index past the list rather than reading beyond it.
    return entries_.at(static_cast<std::size_t>(k));
  }
  std::vector<OtherAppEntry> entries_;
  // The share sheet on top, if one shows.
  ShareSheetController* sheet() const {
    // The share sheet is found as the application's top view controller; null when anything else
    // is on top.
    return dynamic_cast<ShareSheetController*>(Application::shared().topViewController());
  }
};

TEST_F(MoreAppsTest, SevenAppsWithThisAppFifth) {
  openFromHome();
  EXPECT_EQ(moreApps()->title(), "Other Apps");
  ASSERT_EQ(table().numberOfRowsInSection(0), 7);
  ASSERT_EQ(moreApps()->otherAppsData().size(), 7u);
  // Index 4 is the fifth row.
  EXPECT_EQ(entry(4).appName, "Lorvane");
  EXPECT_EQ(entry(4).appUrl, DeploymentValues::kStorePage) << "the app's own entry follows the deployment values";
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    TableViewCell& cell = row({0, k});
    EXPECT_EQ(cell.textLabel()->text(), entry(k).appName);
    EXPECT_EQ(cell.detailTextLabel()->text(), entry(k).appDesc);
    EXPECT_EQ(cell.textLabel()->font(), Font::named("Helvetica", 17));
    EXPECT_EQ(cell.detailTextLabel()->font(), Font::named("Helvetica", 14));
    // Our own icon, rounded; the description wraps instead of being cut short.
    EXPECT_TRUE(cell.imageView()->image()) << entry(k).appImg;
    EXPECT_EQ(cell.imageView()->cornerRadius(), 8);
    Label& detail = *cell.detailTextLabel();
    // The label is at least as tall as its text needs at its width, so no line is cut off.
    EXPECT_GE(detail.frame().height(), detail.sizeThatFits(detail.frame().width()).height);
    // rfind from 0 tests for a prefix: every store link uses the appstream scheme.
    EXPECT_EQ(entry(k).appUrl.rfind("appstream://", 0), 0u);
    // The shared text holds the store link and a blank line.
    EXPECT_NE(entry(k).appShareUrl.find(entry(k).appUrl), std::string::npos);
    EXPECT_NE(entry(k).appShareUrl.find("\n\n"), std::string::npos);
    // Separators and content run from the edge.
    EXPECT_EQ(cell.separatorInset(), EdgeInsets{});
  }
}

TEST_F(MoreAppsTest, EachShareButtonSharesItsOwnRowsTextWhateverRowIsSelected) {
  openFromHome();
  // Pressing a row's name selects it and opens the app's page, so the launcher log is cleared
  // before the shares.
  press("Krita");  // selects row 2, which stays selected
  launcher_->launched.clear();
  TableView& list = table();
  // The order ends on the selected row 2, showing each share button uses its own row and never the
  // selection.
  for (int k : {0, 4, 6, 2}) {
    SCOPED_TRACE(k);
    press("Share " + entry(k).appName);
    ASSERT_NE(sheet(), nullptr);
    ASSERT_TRUE(sheet()->activityText());
    EXPECT_EQ(*sheet()->activityText(), entry(k).appShareUrl);
    EXPECT_EQ(list.indexPathForSelectedRow(), (IndexPath{0, 2}));
    press("Cancel");
    EXPECT_EQ(sheet(), nullptr);
  }
  // The text itself goes where the user sends it.
  press("Share " + entry(5).appName);
  // Copy puts exactly the shared text on the clipboard.
  press("Copy");
  EXPECT_EQ(Clipboard::general().string(), entry(5).appShareUrl);
  press("Share " + entry(1).appName);
  press("Mail");
  ASSERT_EQ(launcher_->launched.size(), 1u);
  // Mail passes the text to xdg-email as the body, the one launch since the log was cleared.
  EXPECT_EQ(launcher_->launched[0], (Args{"xdg-email", "--utf8", "--body", entry(1).appShareUrl}));
}

TEST_F(MoreAppsTest, ARowOpensTheSoftwareCentreElseTheWebPage) {
  struct Case {
    const char* name;
    std::set<std::string> schemes;
    int row;
    const char* expected;  // "app", "web" or nothing
  };
  const std::vector<Case> cases = {
      {"software centre", {"appstream", "https"}, 0, "app"},
      {"browser only", {"https"}, 3, "web"},
      {"neither", {}, 6, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // schemes sets what the launcher can open: the appstream link when it can, else the web page,
    // else nothing is launched.
    launcher_->schemes = c.schemes;
    launcher_->launched.clear();
    openFromHome();
    press(entry(c.row).appName);
    std::vector<Args> expected;
    if (c.expected)
      expected.push_back({"xdg-open", std::string(c.expected) == "app" ? entry(c.row).appUrl : entry(c.row).appWebUrl});
    EXPECT_EQ(launcher_->launched, expected);
    EXPECT_EQ(table().indexPathForSelectedRow(), (IndexPath{0, c.row})) << "the row stays selected";
  }
}

TEST_F(MoreAppsTest, DoneClosesTheWholeStackItIsIn) {
  openFromHome();
  press("Done");
  // Opened from home, Done returns straight to the root.
  EXPECT_EQ(Application::shared().topViewController(), Application::shared().rootViewController());

  // Pushed from the settings screen: "Done" closes the settings screen with it.
  press("Settings");
  press("More Apps");
  ASSERT_NE(moreApps(), nullptr);
  // Done on the screen pushed inside settings dismisses the whole settings stack, back to the
  // root.
  press("Done");
  EXPECT_EQ(Application::shared().topViewController(), Application::shared().rootViewController());
}

TEST_F(MoreAppsTest, OnAPadTheScreensArePopoversAndTheShareSheetPointsAQuarterDown) {
  struct Case {
    const char* button;
    Size size;
  };
  // Each case relaunches on the pad; the screen left open after the loop is the More Apps popover.
  for (const Case& c : {Case{"Settings", {400, 600}}, Case{"More Apps", {400, 700}}}) {
    SCOPED_TRACE(c.button);
    launch("ipad");
    press(c.button);
    ViewController* nav = Application::shared().topViewController();
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->modalPresentationStyle(), ModalPresentationStyle::Popover);
    EXPECT_EQ(nav->preferredContentSize(), c.size);
  }
  ASSERT_NE(moreApps(), nullptr);
  View& screenView = *moreApps()->view();
  press("Share " + entry(3).appName);
  ASSERT_NE(sheet(), nullptr);
  PopoverPresentationController* popover = sheet()->popoverPresentationController();
  EXPECT_EQ(popover->sourceView(), &screenView);
  // The share sheet's popover points at the middle of the screen's width, a quarter of the way
  // down, with a zero-size rectangle.
  EXPECT_EQ(popover->sourceRect(), Rect(screenView.bounds().width() * 0.5, screenView.bounds().height() * 0.25, 0, 0));
}

TEST_F(MoreAppsTest, TheListFileIsCheckedEntryByEntry) {
  const auto write = [&](const std::string& body) {
    const std::filesystem::path file = dir_ / "apps.plist";
    // Each call overwrites the file with body inside a plist array and parses it.
    std::ofstream(file) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>" << body << "</array></plist>";
    return OtherApps::loadFile(file);
  };
  // One entry with all six keys; {storePage} and {otherStorePage} are replaced from the deployment
  // values on load.
  const std::string complete =
      "<dict><key>appName</key><string>A</string><key>appImg</key><string>i</string>"
      "<key>appDesc</key><string>d</string><key>appUrl</key><string>{storePage}</string>"
      "<key>appWebUrl</key><string>{otherStorePage}</string><key>appShareUrl</key><string>s "
      "{storePage}</string></dict>";
  auto good = write(complete);
  ASSERT_TRUE(good) << good.reason();
  EXPECT_EQ(good->at(0).appShareUrl, std::string("s ") + DeploymentValues::kStorePage);
  EXPECT_EQ(good->at(0).appWebUrl, DeploymentValues::kOtherStorePage);

  std::string missing = complete;
  // 36 is the length of the appDesc key and string pair, so the whole pair goes.
  missing.replace(missing.find("<key>appDesc</key><string>d</string>"), 36, "");
  auto bad = write(missing);
  ASSERT_FALSE(bad);
  // The failure reason names the missing key.
  EXPECT_NE(bad.reason().find("appDesc"), std::string::npos);
  // A file that does not exist also fails to load.
  EXPECT_FALSE(OtherApps::loadFile(dir_ / "none.plist"));
}

}  // namespace
}  // namespace lv::test
