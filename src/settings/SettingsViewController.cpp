/*
 * Builds the settings table from settings_, a list of sections that each pair a header with its
 * row texts; viewDidLoad fills it and every table callback reads from it. A tap is matched against
 * fixed index paths and becomes a pushed screen, a mail, the rating alert or the help screen, and
 * the row is then deselected. Cells are reused under one identifier, so the cell method resets the
 * accessory and sets alignment and selection style for each kind of row: the auto-save switch, the
 * version and the rest.
 */
#include "settings/SettingsViewController.h"

#include "base/AppInfo.h"
#include "base/InitialSetupHelper.h"
#include "platform/core/Translate.h"
#include "platform/runtime/Device.h"
#include "platform/services/AddressOpener.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "settings/DeploymentValues.h"
#include "settings/HelpWebViewController.h"
#include "settings/MoreAppsViewController.h"
#include "settings/ToolOrderViewController.h"

namespace lv {

namespace {

// These positions must match the order of the rows built in viewDidLoad: General holds rows 0–2,
// the store section rows 0–1 and About rows 0–3. Moving a row there means changing its constant
// here.
const IndexPath kToolOrders{0, 0};
const IndexPath kMoreApps{0, 1};
const IndexPath kAutoSave{0, 2};
const IndexPath kShareApp{1, 0};
const IndexPath kRateApp{1, 1};
const IndexPath kSupport{2, 0};
const IndexPath kHelp{2, 1};
const IndexPath kSdk{2, 2};
const IndexPath kVersion{2, 3};

}  // namespace

SettingsViewController::SettingsViewController() : TableViewController(TableViewStyle::Grouped) {}

void SettingsViewController::viewDidLoad() {
  TableViewController::viewDidLoad();
  setTitle(_("Settings"));
  // Both variants of the middle section have two rows, so kShareApp and kRateApp point at the same
  // rows whichever header is shown.
  settings_ = {
      {_("General"), {_("Tool Orders"), _("More Apps"), _("Save image automatically to photo gallery")}},
      // On the desktop the app comes from the software centre.
      Device::current().screenIsWindow()
          ? Section{_("Software centre"), {_("Share this app"), _("Rate us in the software centre")}}
          : Section{_("App store"), {_("Share this app"), _("Rate us in the app store")}},
      {_("About"),
       {_("Help / Support"), _("How to use Lorvane?"), _("Get this SDK"),
        substitute(_("Lorvane %s"), appBundleVersion())}},
  };
  // The button holds the controller only weakly, so it does not keep the screen alive; a tap after
  // the screen is gone does nothing.
  std::weak_ptr<ViewController> weak = weak_from_this();
  navigationItem().setRightBarButtonItem(
      BarButtonItem::withTitle(_("Done"), BarButtonItemStyle::Done, [weak](BarButtonItem&) {
        if (auto self = std::static_pointer_cast<SettingsViewController>(weak.lock())) self->onClickDone();
      }));
  setClearsSelectionOnViewWillAppear(false);
}

void SettingsViewController::onClickDone() { dismissViewController(true); }

void SettingsViewController::switchChanged(Switch& sender) {
  // The switch state is stored as 1 for on and 0 for off.
  InitialSetupHelper::setSaveImageAutomaticallyValue(sender.isOn() ? 1 : 0);
}

// ---- Mails ----

MailMessage SettingsViewController::recommendationMail() {
  // The two store pages fill the two %s in order: the first after "for iOS:", the second after
  // "Play Store".
  const std::string body =
      substitute(_("If you need mark up your photos with various option like Draw, Arrow, Circle, Rectangle, Line, "
                   "Triangle, Numbers, Rotation, Blur effect, Focus, Curve, Text and Crop then use an app called "
                   "Lorvane. It's fast, simple and makes every photo magic. Check it out here for iOS: %s and for "
                   "Play Store %s"),
                 {DeploymentValues::kStorePage, DeploymentValues::kOtherStorePage});
  // The recommendation has no recipient and a translated subject. The two support mails below go
  // to the support address with an untranslated subject and an empty body.
  return {{}, _(kRecommendationSubject), body};
}

MailMessage SettingsViewController::feedbackMail() {
  return {{DeploymentValues::kSupportAddress}, kFeedbackSubject, ""};
}

MailMessage SettingsViewController::sdkMail() { return {{DeploymentValues::kSupportAddress}, kSdkSubject, ""}; }

void SettingsViewController::sendMail(const MailMessage& message) {
  // Without a usable mail program the alert shows and compose is never called.
  if (!MailComposer::canSendMail()) return showAlert(_("Alert"), _(kMailAlertMessage));
  std::weak_ptr<ViewController> weak = weak_from_this();
  // The completion may run after the screen has closed, so it holds the controller weakly and does
  // nothing once the controller is gone.
  MailComposer::compose(message, [weak](Status opened) {
    // What becomes of the message is not looked at; a program that did not
    // start is said so.
    auto self = std::static_pointer_cast<SettingsViewController>(weak.lock());
    if (self && !opened) self->showAlert(_("Alert"), opened.reason());
  });
}

// ---- Rows ----

void SettingsViewController::rateApp() {
  auto alert =
      AlertController::create(_("Leave App?"), _("You will now be taken to safari. Would you like to continue?"));
  // With a null handler the button only closes the alert.
  alert->addAction({_("Cancel"), AlertActionStyle::Destructive, nullptr});
  alert->addAction({_("Open"), AlertActionStyle::Default, [](const AlertAction&) {
                      // When the address cannot be opened, Open just closes the alert.
                      if (AddressOpener::canOpenURL(DeploymentValues::kStorePage))
                        AddressOpener::openURL(DeploymentValues::kStorePage);
                    }});
  presentViewController(alert, true);
}

void SettingsViewController::openHelp() {
  // The manual that ships with the app, in a navigation stack of its own, full
  // screen; its "Done" closes it.
  auto help = HelpWebViewController::create();
  help->setWebPageUrl(DeploymentValues::helpPageAddress());
  auto nav = NavigationController::create(help);
  nav->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
  presentViewController(nav, true);
}

void SettingsViewController::showAlert(const std::string& title, const std::string& message) {
  auto alert = AlertController::create(title, message);
  alert->addAction({_("OK"), AlertActionStyle::Default, nullptr});
  presentViewController(alert, true);
}

void SettingsViewController::pushScreen(std::shared_ptr<ViewController> screen) {
  // Outside a navigation controller the screen is dropped without being shown.
  if (NavigationController* nav = navigationController()) nav->pushViewController(std::move(screen), true);
}

void SettingsViewController::tableViewDidSelectRowAtIndexPath(TableView& table, IndexPath indexPath) {
  // The strong reference keeps the controller alive until the method returns, even if an action
  // below releases its last other owner.
  auto keep = shared_from_this();
  if (indexPath == kToolOrders)
    pushScreen(std::make_shared<ToolOrderViewController>());
  else if (indexPath == kMoreApps)
    pushScreen(std::make_shared<MoreAppsViewController>());
  else if (indexPath == kShareApp)
    sendMail(recommendationMail());
  else if (indexPath == kRateApp)
    rateApp();
  else if (indexPath == kSupport)
    sendMail(feedbackMail());
  else if (indexPath == kHelp)
    openHelp();
  else if (indexPath == kSdk)
    sendMail(sdkMail());
  // The auto-save row (its switch acts) and the version row do nothing.
  table.deselectRowAtIndexPath(indexPath, true);
}

// ---- Table ----

std::optional<int> SettingsViewController::numberOfSectionsInTableView(TableView&) {
  return static_cast<int>(settings_.size());
}

int SettingsViewController::tableViewNumberOfRowsInSection(TableView&, int section) {
  // at() throws std::out_of_range for a section or row past the built lists instead of reading
  // past the vector.
  return static_cast<int>(settings_.at(static_cast<std::size_t>(section)).second.size());
}

std::optional<double> SettingsViewController::tableViewHeightForHeaderInSection(TableView&, int) {
  return kHeaderHeight;
}

std::optional<std::string> SettingsViewController::tableViewTitleForHeaderInSection(TableView&, int section) {
  return settings_.at(static_cast<std::size_t>(section)).first;
}

std::shared_ptr<TableViewCell> SettingsViewController::tableViewCellForRowAtIndexPath(TableView& table,
                                                                                      IndexPath indexPath) {
  std::shared_ptr<TableViewCell> cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
  // A fresh cell is made only when the table has none to reuse under this identifier.
  if (!cell) cell = TableViewCell::create(TableViewCellStyle::Default, kCellIdentifier);
  Label& label = *cell->textLabel();
  label.setText(
      settings_.at(static_cast<std::size_t>(indexPath.section)).second.at(static_cast<std::size_t>(indexPath.row)));
  label.setNumberOfLines(0);
  // A reused cell may come from any row: set everything that differs.
  cell->setAccessoryView(nullptr);
  // The switch is made anew each time this row is configured and shows the stored value. The old
  // accessory was cleared above, so a reused cell never carries a switch onto another row.
  if (indexPath == kAutoSave) {
    auto toggle = Switch::create();
    toggle->setAccessibilityLabel(_(kSwitchLabel));
    toggle->setOn(InitialSetupHelper::getSaveImageAutomaticallyValue(), true);
    std::weak_ptr<ViewController> weak = weak_from_this();
    // This is a weak capture, as for the Done button, so the switch does not keep the controller
    // alive.
    toggle->addTarget(ControlEvent::ValueChanged, [weak](Control& sender) {
      if (auto self = std::static_pointer_cast<SettingsViewController>(weak.lock()))
        self->switchChanged(static_cast<Switch&>(sender));
    });
    cell->setAccessoryView(toggle);
    cell->setAccessoryType(TableViewCellAccessoryType::None);
    cell->setSelectionStyle(TableViewCellSelectionStyle::Default);
    label.setTextAlignment(TextAlignment::Left);
  } else if (indexPath == kVersion) {
    cell->setAccessoryType(TableViewCellAccessoryType::None);
    // The version row shows no highlight when tapped, and its text is aligned right.
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    label.setTextAlignment(TextAlignment::Right);
  } else {
    // Every other row shows a disclosure indicator and a gray highlight.
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(TableViewCellSelectionStyle::Gray);
    label.setTextAlignment(TextAlignment::Left);
  }
  return cell;
}

}  // namespace lv
