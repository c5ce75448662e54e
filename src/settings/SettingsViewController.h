#pragma once
// The settings screen: nine rows in three sections. "General" reaches the tool
// order screen and the other apps and holds the auto-save switch; "App store"
// recommends the app by mail and goes to its page in the software centre to
// rate it; "About" writes to support, opens the help, asks for the SDK and shows
// the app's version. Mail opens in the desktop's mail program (MailComposer);
// without one the screen says "Please configure your email first.".

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Translate.h"
#include "platform/services/MailComposer.h"
#include "platform/ui/TableViewController.h"

namespace lv {

class Switch;

class SettingsViewController : public TableViewController {
 public:
  static constexpr double kHeaderHeight = 44;
  static constexpr const char* kCellIdentifier = "SettngsIdentifier";
  // What the auto-save switch is called for assistive tools and scripts.
  static constexpr const char* kSwitchLabel = N_("Auto-Save");

  static constexpr const char* kRecommendationSubject = N_("Have you tried this app?");
  static constexpr const char* kFeedbackSubject = "Feedback for iOS Lorvane 2.4";
  static constexpr const char* kSdkSubject = "Inquiry for getting the Lorvane iOS SDK";
  static constexpr const char* kMailAlertMessage = N_("Please configure your email first.");

  // A section's header and its rows' texts.
  using Section = std::pair<std::string, std::vector<std::string>>;

  SettingsViewController();

  const std::vector<Section>& settings() const { return settings_; }
  void onClickDone();
  // The auto-save switch changed: stores its value at once.
  void switchChanged(Switch& sender);

  // The three mails: the recommendation, and the two to support that differ only
  // in their subject.
  static MailMessage recommendationMail();
  static MailMessage feedbackMail();
  static MailMessage sdkMail();

  void viewDidLoad() override;

  // ---- Table ----
  std::optional<int> numberOfSectionsInTableView(TableView& tableView) override;
  int tableViewNumberOfRowsInSection(TableView& tableView, int section) override;
  std::optional<double> tableViewHeightForHeaderInSection(TableView& tableView, int section) override;
  std::optional<std::string> tableViewTitleForHeaderInSection(TableView& tableView, int section) override;
  std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

 private:
  void pushScreen(std::shared_ptr<ViewController> screen);
  // Opens the message in the mail program, or shows the mail alert.
  void sendMail(const MailMessage& message);
  void rateApp();
  void openHelp();
  void showAlert(const std::string& title, const std::string& message);

  std::vector<Section> settings_;
};

}  // namespace lv
