#pragma once
// The list of other apps ("Other Apps"): seven rows, each with the app's icon
// (rounded), its name and a line about it, and a share button on the right. A
// tap on a row opens the app's page in the software centre (its web page where
// there is none); the share button shares a text about that app through the
// share sheet. "Done" closes the whole modally shown stack the screen is in.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableViewController.h"
#include "settings/OtherApps.h"

namespace lv {

class Button;
class ShareSheetController;

class MoreAppsViewController : public TableViewController {
 public:
  static constexpr const char* kCellIdentifier = "Cell";
  static constexpr int kEntryCount = 7;

  MoreAppsViewController();

  const std::vector<OtherAppEntry>& otherAppsData() const { return otherAppsData_; }
  void onClickDone();
  // Shares the text of the entry at the button's tag.
  void share(Button& sender);
  // The share sheet this screen showed last, while it lives.
  ShareSheetController* shareSheet() const { return shareSheet_.lock().get(); }

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  // ---- Table ----
  int tableViewNumberOfRowsInSection(TableView& tableView, int section) override;
  std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
  void tableViewWillDisplayCellForRowAtIndexPath(TableView& tableView, TableViewCell& cell,
                                                 IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

 private:
  std::vector<OtherAppEntry> otherAppsData_;
  // Why the list could not be read, told once the screen shows.
  std::string loadError_;
  std::weak_ptr<ShareSheetController> shareSheet_;
};

}  // namespace lv
