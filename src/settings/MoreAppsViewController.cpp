/*
 * Lists the other apps from OtherApps::load in a plain table, one subtitle row per entry, with a
 * share button as each row's accessory. A load failure is kept in loadError_ during viewDidLoad
 * and shown as an alert at the next viewDidAppear, and the list then stays empty. Selecting a row
 * opens the app's address, or its web address when that cannot be opened. A share button finds its
 * entry through its tag and presents a share sheet, as a popover on a pad.
 */
#include "settings/MoreAppsViewController.h"

#include "platform/core/Translate.h"
#include "platform/graphics/Artwork.h"
#include "platform/runtime/Device.h"
#include "platform/screens/ShareSheetController.h"
#include "platform/services/AddressOpener.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverPresentationController.h"

namespace lv {

MoreAppsViewController::MoreAppsViewController() : TableViewController(TableViewStyle::Plain) {}

void MoreAppsViewController::viewDidLoad() {
  TableViewController::viewDidLoad();
  setTitle(_("Other Apps"));
  Result<std::vector<OtherAppEntry>> entries = OtherApps::load();
  if (entries)
    otherAppsData_ = std::move(entries.value());
  else
    loadError_ = entries.reason();
  // The Done and share callbacks hold only a weak reference, so they never keep this screen alive
  // and do nothing once it is gone.
  std::weak_ptr<ViewController> weak = weak_from_this();
  navigationItem().setRightBarButtonItem(
      BarButtonItem::withTitle(_("Done"), BarButtonItemStyle::Done, [weak](BarButtonItem&) {
        if (auto self = std::static_pointer_cast<MoreAppsViewController>(weak.lock())) self->onClickDone();
      }));
  // Shows the bar, animated, when the screen sits in a navigation controller; without one nothing
  // changes.
  if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false, true);
}

void MoreAppsViewController::viewDidAppear(bool animated) {
  TableViewController::viewDidAppear(animated);
  if (loadError_.empty()) return;
  auto alert = AlertController::create(_("Alert"), loadError_);
  alert->addAction({_("OK"), AlertActionStyle::Default, nullptr});
  // Cleared before presenting, so later appearances, including the one after the alert closes, do
  // not show it again.
  loadError_.clear();
  presentViewController(alert, true);
}

void MoreAppsViewController::onClickDone() {
  // Dismissing from inside a presented stack closes the stack, with the
  // settings screen below this one when it was pushed from there.
  dismissViewController(true);
}

// ---- Table ----

int MoreAppsViewController::tableViewNumberOfRowsInSection(TableView&, int) {
  // The section is not consulted; the row count equals the entries loaded, zero after a failed
  // load.
  return static_cast<int>(otherAppsData_.size());
}

std::shared_ptr<TableViewCell> MoreAppsViewController::tableViewCellForRowAtIndexPath(TableView& table,
                                                                                      IndexPath indexPath) {
  std::shared_ptr<TableViewCell> cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) cell = TableViewCell::create(TableViewCellStyle::Subtitle, kCellIdentifier);
  // at() throws for a row past the loaded entries instead of reading beyond them.
  const OtherAppEntry& entry = otherAppsData_.at(static_cast<std::size_t>(indexPath.row));

  // A new share button for every cell handed out, tagged with its row.
  const Image shareImage = Artwork::named("share.png");
  // Falls back to a 26×28 frame when the artwork is missing.
  auto share = Button::create(ButtonType::Custom, Rect({}, shareImage ? shareImage.size() : Size(26, 28)));
  for (ControlState state : {ControlState::Normal, ControlState::Highlighted, ControlState::Selected})
    share->setImage(shareImage, state);
  // The row is stored as the tag so share() can find the entry. A reused cell gets a fresh button,
  // so the tag always matches the row being shown.
  share->setTag(static_cast<int>(indexPath.row));
  share->setContentMode(ContentMode::ScaleToFill);
  share->setAccessibilityLabel(substitute(_("Share %s"), entry.appName));
  std::weak_ptr<ViewController> weak = weak_from_this();
  share->addTarget(ControlEvent::TouchUpInside, [weak](Control& sender) {
    if (auto self = std::static_pointer_cast<MoreAppsViewController>(weak.lock()))
      self->share(static_cast<Button&>(sender));
  });
  cell->setAccessoryView(share);

  cell->imageView()->setImage(Artwork::named(entry.appImg));
  cell->imageView()->setCornerRadius(8);
  cell->imageView()->setClipsToBounds(true);
  cell->textLabel()->setFont(Font::named("Helvetica", 17));
  cell->textLabel()->setText(entry.appName);
  cell->detailTextLabel()->setNumberOfLines(0);
  cell->detailTextLabel()->setFont(Font::named("Helvetica", 14));
  cell->detailTextLabel()->setText(entry.appDesc);
  return cell;
}

// Runs every time a cell appears, so reused cells also end up with no separator inset and no
// margins.
void MoreAppsViewController::tableViewWillDisplayCellForRowAtIndexPath(TableView&, TableViewCell& cell, IndexPath) {
  cell.setSeparatorInset({});
  cell.setLayoutMargins({});
}

void MoreAppsViewController::tableViewDidSelectRowAtIndexPath(TableView&, IndexPath indexPath) {
  // The row stays selected.
  const OtherAppEntry& entry = otherAppsData_.at(static_cast<std::size_t>(indexPath.row));
  // The app's own address is preferred; when neither address can be opened, selecting does
  // nothing.
  if (AddressOpener::canOpenURL(entry.appUrl))
    AddressOpener::openURL(entry.appUrl);
  else if (AddressOpener::canOpenURL(entry.appWebUrl))
    AddressOpener::openURL(entry.appWebUrl);
}

void MoreAppsViewController::share(Button& sender) {
  const auto row = static_cast<std::size_t>(sender.tag());
  // A tag beyond the loaded entries shares nothing.
  if (row >= otherAppsData_.size()) return;
  auto sheet = ShareSheetController::createWithText(otherAppsData_[row].appShareUrl);
  if (Device::current().isPad()) {
    // A quarter of the way down the middle of this screen.
    View& screen = *view();
    sheet->setModalPresentationStyle(ModalPresentationStyle::Popover);
    PopoverPresentationController* popover = sheet->popoverPresentationController();
    popover->setSourceView(&screen);
    // Example: for bounds of 768×1024 the zero-size source rect sits at (384, 256).
    popover->setSourceRect(Rect(screen.bounds().width() * 0.5, screen.bounds().height() * 0.25, 0, 0));
  }
  // The sheet is kept in shareSheet_, so this screen keeps a reference to it after presenting.
  shareSheet_ = sheet;
  presentViewController(sheet, true);
}

}  // namespace lv
