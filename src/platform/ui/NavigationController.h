#pragma once
// A stack of screens under a navigation bar. The top screen's view fills the
// navigation controller's view (the bar lies over it, so the screens' layout
// numbers count from the top of the screen); the bar shows the top screen's
// navigation item, with a back button when there is a screen below. Pushing
// slides the new screen in from the right, popping slides it out, each over 0.3
// seconds when animated.
//
// The bar sits below the status bar: on the default phone at y 20, 44 high, so it
// ends at y 64. Its frame is the app's to move afterwards (screens slide it away);
// the controller places it only when the screen first appears.

#include <memory>
#include <vector>

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

namespace lv {

class NavigationController : public ViewController {
 public:
  static constexpr double kPushDuration = 0.3;

  explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);
  ~NavigationController() override;

  static std::shared_ptr<NavigationController> create(std::shared_ptr<ViewController> root) {
    return std::make_shared<NavigationController>(std::move(root));
  }

  NavigationBar* navigationBar() const { return bar_.get(); }
  bool isNavigationBarHidden() const { return bar_->isHidden(); }
  void setNavigationBarHidden(bool hidden, bool animated = false);

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
  ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }
  // The controller the top one presents, else the top one.
  ViewController* visibleViewController() const;

  void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
  // The popped controller; nothing pops the root.
  std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
  std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);

  // Its own, else the top screen's.
  Size preferredContentSize() const override;

  // Where the bar goes: below the status bar (or the top safe-area inset) when
  // the navigation controller's view starts at the top of the screen.
  Rect navigationBarFrame() const;

  void loadView() override;

 protected:
  std::vector<ViewController*> appearanceChildren() const override;
  void viewWillAppear(bool animated) override;

 private:
  void updateBar();
  // Puts `controller`'s view under the bar, filling the view.
  void installView(ViewController& controller);

  std::vector<std::shared_ptr<ViewController>> stack_;
  std::shared_ptr<NavigationBar> bar_;
  bool barPlaced_ = false;
};

}  // namespace lv
