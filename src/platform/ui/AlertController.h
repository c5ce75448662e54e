#pragma once
// An alert: a title, a message and buttons for its actions, in a panel in the
// middle of a dimmed screen. It is presented like any screen (over the current
// one, fading in); a tap on an action dismisses the alert and, once it has gone,
// runs the action's handler.
//
//   auto alert = AlertController::create("Alert", "Please type URL");
//   alert->addAction({"OK", AlertActionStyle::Default, nullptr});
//   presentViewController(alert, true);
//
// Two actions stand side by side (a cancel action on the left); one, or three and
// more, stand one above the other (cancel actions last).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace lv {

class Button;

enum class AlertActionStyle { Default = 0, Cancel = 1, Destructive = 2 };

struct AlertAction {
  using Handler = std::function<void(const AlertAction& action)>;
  std::string title;
  AlertActionStyle style = AlertActionStyle::Default;
  Handler handler;
};

class AlertController : public ViewController {
 public:
  static constexpr double kPanelWidth = 270;
  static constexpr double kButtonHeight = 44;

  AlertController(std::string title, std::string message);

  static std::shared_ptr<AlertController> create(std::string title, std::string message) {
    return std::make_shared<AlertController>(std::move(title), std::move(message));
  }

  const std::string& alertTitle() const { return alertTitle_; }
  const std::string& message() const { return message_; }
  void addAction(AlertAction action);
  const std::vector<AlertAction>& actions() const { return actions_; }
  std::vector<std::string> actionTitles() const;

  // What a tap on the action's button does: dismiss, then run the handler. False
  // when there is no such action or the alert is already leaving.
  bool performActionAtIndex(std::size_t index);
  bool performActionWithTitle(const std::string& title);

  // The button of each action, in the order the actions were added (after the
  // view has loaded).
  std::vector<Button*> actionButtons() const;
  View* panel() const { return panel_.get(); }

  void viewDidLoad() override;

 private:
  // The actions in the order they are shown.
  std::vector<std::size_t> displayOrder() const;

  std::string alertTitle_;
  std::string message_;
  std::vector<AlertAction> actions_;
  std::shared_ptr<View> panel_;
  std::vector<std::shared_ptr<Button>> buttons_;
  bool acting_ = false;
};

}  // namespace lv
