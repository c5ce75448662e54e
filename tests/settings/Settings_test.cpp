// The settings screen as a user meets it: its rows, the auto-save switch, the
// inert version row, the mails handed to the desktop's mail program (checked by
// the argument vector it would be started with), the alert without one, and
// "Rate us".

#include <cstdlib>
#include <filesystem>

#include "base/AppInfo.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "settings/DeploymentValues.h"
#include "settings/HelpWebViewController.h"
#include "settings/MoreAppsViewController.h"
#include "settings/SettingsFixture.h"
#include "settings/SettingsViewController.h"
#include "settings/ToolOrderViewController.h"

namespace lv::test {
namespace {

using Args = std::vector<std::string>;

// Each test starts on the settings screen pushed from the home screen of a fresh launch. launch()
// gives every launch its own preferences folder, so stored values never carry over from one case
// to the next.
class SettingsScreenTest : public SettingsTest {
 public:
  void openSettings(bool autoSave = false) {
    launch();
    // The stored value is set after launch and before the screen opens, so the switch must show it
    // when the screen is built; true stores 1 and false stores 0.
    InitialSetupHelper::setSaveImageAutomaticallyValue(autoSave ? 1 : 0);
    press("Settings");
    ASSERT_NE(screen<SettingsViewController>(), nullptr);
  }
  // Finds the switch by its accessibility label rather than by row, so it works wherever the row
  // sits.
  Switch& autoSaveSwitch() { return *dynamic_cast<Switch*>(host_->findByLabel(SettingsViewController::kSwitchLabel)); }
};

TEST_F(SettingsScreenTest, NineRowsInThreeSections) {
  openSettings();
  TableView& t = table();
  ASSERT_EQ(t.numberOfSections(), 3);
  std::vector<std::string> headers, rows;
  for (int s = 0; s < 3; ++s) {
    headers.push_back(t.headerViewForSection(s)->accessibilityLabel());
    // Every section header is expected at a fixed height of 44 points.
    EXPECT_EQ(t.rectForHeaderInSection(s).height(), 44);
    // row() scrolls each row into view first, so rows below the visible part still give a cell and
    // its title.
    for (int r = 0; r < t.numberOfRowsInSection(s); ++r) rows.push_back(row({s, r}).textLabel()->text());
  }
  EXPECT_EQ(headers, (Args{"General", "App store", "About"}));
  EXPECT_EQ(rows, (Args{"Tool Orders", "More Apps", "Save image automatically to photo gallery", "Share this app",
                        "Rate us in the app store", "Help / Support", "How to use Lorvane?", "Get this SDK",
                        "Lorvane " + appBundleVersion()}));
  // The version is pinned so that the literal "Lorvane 2.4" pressed in the version-row test names
  // the last row.
  EXPECT_EQ(appBundleVersion(), "2.4");
  // The long row wraps instead of being cut short.
  EXPECT_GT(t.rectForRowAtIndexPath({0, 2}).height(), TableViewCell::kMinimumHeight);
  EXPECT_EQ(row({0, 0}).accessoryType(), TableViewCellAccessoryType::DisclosureIndicator);
  // Row 3 of section 2 is the version row, the ninth in the list above; it leads nowhere, so it
  // shows no disclosure arrow.
  EXPECT_EQ(row({2, 3}).accessoryType(), TableViewCellAccessoryType::None);
}

TEST_F(SettingsScreenTest, TheSwitchShowsTheStoredValueAndStoresAChangeAtOnce) {
  openSettings(true);
  EXPECT_TRUE(autoSaveSwitch().isOn());
  // A tap on the row itself leaves the switch alone.
  press("Save image automatically to photo gallery");
  EXPECT_TRUE(autoSaveSwitch().isOn());
  EXPECT_TRUE(storedAutoSave());
  EXPECT_FALSE(table().indexPathForSelectedRow()) << "every tap ends with the row deselected";

  // Pressing the switch's own label toggles it. The stored value is read straight from the
  // preferences file, so the change must already be on disk after the press and its half-second
  // wait.
  press(SettingsViewController::kSwitchLabel);
  EXPECT_FALSE(autoSaveSwitch().isOn());
  EXPECT_FALSE(storedAutoSave()) << "stored and flushed before the screen closes";
  press(SettingsViewController::kSwitchLabel);
  EXPECT_TRUE(storedAutoSave());
}

TEST_F(SettingsScreenTest, TheVersionRowIsRightAlignedAndDoesNothing) {
  openSettings();
  TableViewCell& version = row({2, 3});
  EXPECT_EQ(version.textLabel()->textAlignment(), TextAlignment::Right);
  EXPECT_EQ(version.selectionStyle(), TableViewCellSelectionStyle::None);
  // The label is the version row's title, as pinned above.
  press("Lorvane 2.4");
  EXPECT_NE(screen<SettingsViewController>(), nullptr);
  EXPECT_EQ(alert(), nullptr);
  // Nothing may reach the launcher: no page or mail is started.
  EXPECT_TRUE(launcher_->launched.empty());
  EXPECT_FALSE(table().indexPathForSelectedRow());
}

TEST_F(SettingsScreenTest, MailsGoToTheMailProgramWithTheirRecipientSubjectAndBody) {
  openSettings();
  // The rows are pressed in this order, so the launcher's records are expected in the same order
  // below.
  for (const char* label : {"Help / Support", "Get this SDK", "Share this app"}) press(label);
  ASSERT_EQ(launcher_->launched.size(), 3u);
  const std::string support = DeploymentValues::kSupportAddress;
  EXPECT_EQ(launcher_->launched[0],
            (Args{"xdg-email", "--utf8", "--subject", SettingsViewController::kFeedbackSubject, support}));
  EXPECT_EQ(launcher_->launched[1],
            (Args{"xdg-email", "--utf8", "--subject", "Inquiry for getting the Lorvane iOS SDK", support}));

  // The recommendation: no recipient, the text with both store addresses.
  const Args& recommend = launcher_->launched[2];
  // The recommendation has no recipient, so its six arguments end with --body and the body instead
  // of an address.
  ASSERT_EQ(recommend.size(), 6u);
  EXPECT_EQ((Args{recommend.begin(), recommend.begin() + 4}),
            (Args{"xdg-email", "--utf8", "--subject", "Have you tried this app?"}));
  EXPECT_EQ(recommend[4], "--body");
  const std::string& body = recommend[5];
  // rfind at position 0 returning 0 means the body starts with this text.
  EXPECT_EQ(body.rfind("If you need mark up your photos", 0), 0u);
  EXPECT_NE(body.find(std::string("for iOS: ") + DeploymentValues::kStorePage + " and for Play Store " +
                      DeploymentValues::kOtherStorePage),
            std::string::npos);
  EXPECT_EQ(alert(), nullptr);
  EXPECT_NE(screen<SettingsViewController>(), nullptr);
}

TEST_F(SettingsScreenTest, WithoutAMailProgramEachMailRowAsksToConfigureMail) {
  // Without a mailto handler the app must not start the mail program. The scheme set lives in the
  // shared launcher that launch() installs again, so the change survives the relaunch.
  launcher_->schemes.erase("mailto");
  openSettings();
  // Each of the three mail rows must raise the same alert, and OK must close it before the next
  // row is tried.
  for (const char* label : {"Share this app", "Help / Support", "Get this SDK"}) {
    SCOPED_TRACE(label);
    press(label);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->alertTitle(), "Alert");
    EXPECT_EQ(alert()->message(), "Please configure your email first.");
    EXPECT_EQ(alert()->actionTitles(), (Args{"OK"}));
    press("OK");
    EXPECT_EQ(alert(), nullptr);
  }
  EXPECT_TRUE(launcher_->launched.empty());
}

TEST_F(SettingsScreenTest, RateUsAsksFirstThenOpensTheStorePageWhereItCan) {
  struct Case {
    const char* name;
    bool softwareCentre;
    const char* answer;
    std::vector<Args> launched;
  };
  // Each case sets whether the appstream scheme has a handler, then answers the alert, and lists
  // the argument vectors it expects. Only Open with a software centre starts xdg-open on the store
  // page.
  const std::vector<Case> cases = {
      {"open", true, "Open", {{"xdg-open", DeploymentValues::kStorePage}}},
      {"cancel", true, "Cancel", {}},
      {"no software centre", false, "Open", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The launcher outlives relaunches, so its records and schemes are reset by hand for each
    // case; openSettings then launches afresh.
    launcher_->launched.clear();
    if (c.softwareCentre)
      launcher_->schemes.insert("appstream");
    else
      launcher_->schemes.erase("appstream");
    openSettings();
    press("Rate us in the app store");
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->alertTitle(), "Leave App?");
    EXPECT_EQ(alert()->message(), "You will now be taken to safari. Would you like to continue?");
    // The first action, Cancel, carries the destructive style.
    EXPECT_EQ(alert()->actions()[0].style, AlertActionStyle::Destructive);
    EXPECT_EQ(alert()->actionTitles(), (Args{"Cancel", "Open"}));
    press(c.answer);
    EXPECT_EQ(launcher_->launched, c.launched);
    EXPECT_EQ(alert(), nullptr);
  }
}

TEST_F(SettingsScreenTest, RowsReachTheirScreensAndDoneClosesSettings) {
  openSettings();
  press("Tool Orders");
  EXPECT_NE(screen<ToolOrderViewController>(), nullptr);
  // Back returns to settings, which must not keep the tapped row selected.
  press("Back");
  EXPECT_FALSE(table().indexPathForSelectedRow());
  press("More Apps");
  EXPECT_NE(screen<MoreAppsViewController>(), nullptr);
  press("Back");

  press("How to use Lorvane?");
  // The help page is presented in its own navigation controller rather than pushed onto the
  // settings stack, so it is looked up from the application's top controller.
  auto* helpStack = dynamic_cast<NavigationController*>(Application::shared().topViewController());
  ASSERT_NE(helpStack, nullptr);
  auto* help = dynamic_cast<HelpWebViewController*>(helpStack->topViewController());
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->webPageUrl(), DeploymentValues::helpPageAddress()) << "the deployment value's page";
  // This first Done dismisses the help page. The second Done below closes settings and leaves the
  // root controller on top.
  press("Done");
  EXPECT_EQ(dynamic_cast<HelpWebViewController*>(Application::shared().topViewController()), nullptr);

  press("Done");
  EXPECT_EQ(Application::shared().topViewController(), Application::shared().rootViewController());
}

TEST_F(SettingsScreenTest, MailMessagesRefuseRecipientsThatAreNotPlainAddresses) {
  // Each of these is refused: a leading dash, a mailto address with a query, a space, no at sign,
  // and two at signs.
  for (const char* bad : {"-x@example.org", "mailto:a@b.org?attach=/etc/passwd", "a b@c.org", "nobody", "a@b@c"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(MailComposer::arguments({{bad}, "s", "b"}));
  }
  // The screen's own feedback mail passes the same check.
  EXPECT_TRUE(MailComposer::arguments(SettingsViewController::feedbackMail()));
}

TEST_F(SettingsScreenTest, TheHelpPageIsAFileAddressInTheResources) {
  // Resources in a folder whose name needs escaping in an address.
  const std::filesystem::path folder = dir_ / "my resources #1";
  std::filesystem::create_directories(folder);
  // The variable is saved and then restored straight after the single call, so later tests see its
  // earlier value, or its absence, whatever the checks find.
  const char* before = std::getenv("LORVANE_RESOURCES");
  const std::string saved = before ? before : "";
  setenv("LORVANE_RESOURCES", folder.c_str(), 1);
  const std::string address = DeploymentValues::helpPageAddress();
  if (before)
    setenv("LORVANE_RESOURCES", saved.c_str(), 1);
  else
    unsetenv("LORVANE_RESOURCES");
  EXPECT_EQ(address.rfind("file:///", 0), 0u) << address;
  EXPECT_NE(address.find("/my%20resources%20%231/help/index.html"), std::string::npos) << address;
}

}  // namespace
}  // namespace lv::test
