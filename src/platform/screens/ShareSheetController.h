#pragma once
// The share sheet: offers the shared pictures, or a shared text, to the
// activities that can take them (ShareSheetActivities) and reports how it ended. On a phone it is a panel
// at the bottom of the dimmed screen that shares (presented over it) with a
// "Cancel" button under it; presented as a popover on a pad, it shows at the
// share button (a tap outside closes it).
//
// Choosing an activity runs it; when it completes, the sheet goes away and the
// handler hears the activity's type with completed = true. A cancelled activity
// (a file chooser closed) leaves the sheet open; a failed one shows an alert with
// the reason over the sheet, which stays open. "Cancel", a tap on the dimmed
// screen or outside the popover closes the sheet; the handler then hears an empty
// type and completed = false. The handler runs once, on the main thread, after
// the sheet has gone.
//
//   auto sheet = ShareSheetController::create({picture}, {});
//   sheet->setCompletionWithItemsHandler([](const std::string& type, bool completed) { ... });
//   editor->presentViewController(sheet, true);

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ShareSheetActivity.h"
#include "platform/ui/ViewController.h"

namespace lv {

class ActivityIndicator;
class Button;

class ShareSheetController : public ViewController {
 public:
  using CompletionWithItemsHandler = std::function<void(const std::string& activityType, bool completed)>;

  static constexpr double kMargin = 8;
  static constexpr double kCornerRadius = 13;
  static constexpr double kHeaderHeight = 72;
  static constexpr double kActivityRowHeight = 112;
  static constexpr double kTileWidth = 84;
  static constexpr double kCancelHeight = 56;
  static constexpr double kPopoverWidth = 360;
  // How long the panels take to rise into place.
  static constexpr double kSlideDuration = 0.3;

  // The built-in activities that can take the items, then `applicationActivities`.
  ShareSheetController(std::vector<Image> activityItems,
                       std::vector<std::shared_ptr<ShareSheetActivity>> applicationActivities);
  // A sheet that shares one text (a message about an app) instead of pictures.
  ShareSheetController(std::string text, std::vector<std::shared_ptr<ShareSheetActivity>> applicationActivities);
  ~ShareSheetController() override;

  static std::shared_ptr<ShareSheetController> createWithText(
      std::string text, std::vector<std::shared_ptr<ShareSheetActivity>> applicationActivities = {}) {
    return std::make_shared<ShareSheetController>(std::move(text), std::move(applicationActivities));
  }
  static std::shared_ptr<ShareSheetController> create(
      std::vector<Image> activityItems, std::vector<std::shared_ptr<ShareSheetActivity>> applicationActivities = {}) {
    return std::make_shared<ShareSheetController>(std::move(activityItems), std::move(applicationActivities));
  }

  const std::vector<Image>& activityItems() const { return items_; }
  // The shared text of a sheet made with one.
  const std::optional<std::string>& activityText() const { return text_; }
  // What the sheet offers, in the order shown.
  const std::vector<std::shared_ptr<ShareSheetActivity>>& activities() const { return activities_; }
  void setCompletionWithItemsHandler(CompletionWithItemsHandler handler) { handler_ = std::move(handler); }

  // What a tap on an activity or on "Cancel" does.
  void performActivity(ShareSheetActivity& activity);
  void cancel();
  // An activity is at work (the sheet takes no taps meanwhile).
  bool isPerforming() const { return performing_ != nullptr; }

  Size preferredContentSize() const override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 private:
  void buildPanels();
  std::shared_ptr<View> makeHeader(double width);
  std::shared_ptr<Button> makeTile(ShareSheetActivity& activity, double x);
  void activityFinished(ShareSheetActivity& activity, const Result<ShareActivityOutcome>& outcome);
  void setPerforming(ShareSheetActivity* activity);
  // The panel's height: header, hairline and the activity row.
  static double panelHeight();

  std::vector<Image> items_;
  std::optional<std::string> text_;
  std::vector<std::shared_ptr<ShareSheetActivity>> activities_;
  CompletionWithItemsHandler handler_;
  std::shared_ptr<View> panel_;
  std::shared_ptr<View> cancelPanel_;
  std::vector<std::shared_ptr<Button>> tiles_;
  std::shared_ptr<ActivityIndicator> spinner_;
  ShareSheetActivity* performing_ = nullptr;
  std::string completedType_;
  bool completed_ = false;
  bool reported_ = false;
};

}  // namespace lv
