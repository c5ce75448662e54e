/*
 * Launches the app in a fixed order. The tool catalogue is installed first because the preference
 * steps read it. The home screen is then wrapped in a navigation controller that becomes the root,
 * and on devices whose screen is a window the recovery offer is started. shutdown() can run more
 * than once: the host may call it, and the destructor calls it again.
 */
#include "app/AppDelegate.h"

#include "app/LaunchPreferences.h"
#include "app/RecoveryOffer.h"
#include "platform/runtime/Device.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlStyle.h"
#include "platform/ui/NavigationController.h"
#include "sources/HomeViewController.h"
#include "tools/ToolCatalogRows.h"

namespace lv {

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() { shutdown(); }

void AppDelegate::styleNavigationBars() {
  NavigationBarAppearance look = NavigationBar::standardAppearance();
  // An opaque 28/255 grey for every channel.
  look.backgroundColor = Color(28 / 255.0, 28 / 255.0, 28 / 255.0, 1);
  look.titleColor = Color::whiteColor();
  look.tintColor = Color(1, 1, 1, 1);
  NavigationBar::setStandardAppearance(look);
}

bool AppDelegate::applicationDidFinishLaunchingWithOptions() {
  installToolCatalog();
  runLaunchPreferenceSteps();
  Application& app = Application::shared();
  window_ = app.keyWindowShared();
  viewController_ = HomeViewController::create();
  styleNavigationBars();
  navigationController_ = NavigationController::create(viewController_);
  app.setRootViewController(navigationController_);
  // On the desktop an earlier run's unsaved picture may wait to be restored.
  if (Device::current().screenIsWindow())
    RecoveryOffer::offerAtLaunch(std::static_pointer_cast<HomeViewController>(viewController_));
  return true;
}

void AppDelegate::shutdown() {
  // After the first shutdown viewController_ is empty, so the destructor's call returns here.
  if (!viewController_) return;
  // The root screen and a presented editor hold each other; dismissing the
  // editor lets it go.
  if (navigationController_ && navigationController_->presentedViewController())
    navigationController_->dismissViewController(false);
  // The application lets go of its root before the delegate drops its own references.
  Application::shared().reset();
  navigationController_.reset();
  viewController_.reset();
  window_.reset();
}

}  // namespace lv
