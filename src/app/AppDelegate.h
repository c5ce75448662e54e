#pragma once
// Starts the app: brings the stored preferences up to date, styles the navigation
// bars, and shows the root screen in the key window inside a navigation
// controller. It owns the window and the root screen, the home screen
// (HomeViewController), for the app's whole life.

#include <memory>

#include "base/BaseViewController.h"

namespace lv {

class NavigationController;
class Window;

class AppDelegate {
 public:
  AppDelegate();
  ~AppDelegate();
  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;

  // The launch sequence; answers true.
  bool applicationDidFinishLaunchingWithOptions();
  void applicationWillResignActive() {}
  void applicationDidEnterBackground() {}
  void applicationWillEnterForeground() {}
  void applicationDidBecomeActive() {}
  void applicationWillTerminate() {}

  const std::shared_ptr<Window>& window() const { return window_; }
  // The root screen: the home screen.
  const std::shared_ptr<BaseViewController>& viewController() const { return viewController_; }
  NavigationController* navigationController() const { return navigationController_.get(); }

  // The dark bars of the whole app: an opaque 28/255 grey bar, white titles and
  // white bar buttons.
  static void styleNavigationBars();

  // Takes every screen down and lets go of the window, so nothing the app made
  // outlives it (hosts call it before they drop the app).
  void shutdown();

 private:
  std::shared_ptr<Window> window_;
  std::shared_ptr<BaseViewController> viewController_;
  std::shared_ptr<NavigationController> navigationController_;
};

}  // namespace lv
