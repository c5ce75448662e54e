#pragma once
// The app object: one key window covering the device's screen, the root view
// controller shown in it, and the way hosts find what is on top. When the device
// turns, the window takes the new screen bounds: the controllers hear
// viewWillTransitionToSize first, then the window, the screens (by their
// autoresizing), the keyboard and any popover take the new size inside one
// animation of 0.3 seconds, with the controllers' alongside work.
//
//   Application& app = Application::shared();
//   app.setRootViewController(NavigationController::create(home));
//   app.keyWindow().touchDown(0, {100, 200});

#include <memory>

#include "platform/ui/Window.h"

namespace lv {

class AlertController;
class ViewController;

class Application {
 public:
  static constexpr double kRotationDuration = 0.3;

  static Application& shared();

  // The key window, made on first use with the screen's bounds.
  Window& keyWindow();
  const std::shared_ptr<Window>& keyWindowShared();
  bool hasKeyWindow() const { return window_ != nullptr; }

  // Shows `controller`'s view as the window's root view.
  void setRootViewController(std::shared_ptr<ViewController> controller);
  ViewController* rootViewController() const { return root_.get(); }
  // The controller at the top of the presentation chain from the root (the root
  // itself when it presents nothing).
  ViewController* topViewController() const;
  // The alert on top of the screen, if one shows.
  AlertController* visibleAlert() const;

  // The status bar's network activity indicator: screens switch it on while they
  // load from the network; hosts show it in the status bar's corner.
  bool isNetworkActivityIndicatorVisible() const { return networkActivity_; }
  void setNetworkActivityIndicatorVisible(bool visible);

  // Follows the device's screen: called on each orientation notification; hosts
  // and tests may call it after changing the device themselves.
  void screenDidChange();

  // Drops the window, the controllers and the keyboard state (tests start from
  // nothing). Stops observing the device.
  void reset();

 private:
  Application() = default;
  void observeDevice();

  std::shared_ptr<Window> window_;
  std::shared_ptr<ViewController> root_;
  bool observing_ = false;
  bool networkActivity_ = false;
};

}  // namespace lv
