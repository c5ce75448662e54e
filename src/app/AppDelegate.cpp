#include "app/AppDelegate.h"

#include "app/LaunchPreferences.h"
#include "editor/EditorViewController.h"
#include "editor/SharedModel.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlStyle.h"
#include "platform/ui/NavigationController.h"
#include "sources/HomeViewController.h"

namespace lv {

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() { shutdown(); }

void AppDelegate::styleNavigationBars() {
  NavigationBarAppearance look = NavigationBar::standardAppearance();
  look.backgroundColor = Color(28 / 255.0, 28 / 255.0, 28 / 255.0, 1);
  look.titleColor = Color::whiteColor();
  look.tintColor = Color(1, 1, 1, 1);
  NavigationBar::setStandardAppearance(look);
}

bool AppDelegate::applicationDidFinishLaunchingWithOptions() {
  runLaunchPreferenceSteps();
  Application& app = Application::shared();
  window_ = app.keyWindowShared();
  viewController_ = HomeViewController::create();
  styleNavigationBars();
  navigationController_ = NavigationController::create(viewController_);
  app.setRootViewController(navigationController_);
  return true;
}

Status AppDelegate::openEditorWithImage(const Image& image) {
  if (!viewController_) return Error{"the app has not been launched"};
  if (!image) return Error{"there is no picture to edit"};
  if (navigationController_->presentedViewController()) return Error{"a screen is already open over the root screen"};
  auto owner = std::dynamic_pointer_cast<EditorViewControllerDelegate>(viewController_);
  auto editor = EditorViewController::create(image, owner);
  auto navigation = NavigationController::create(editor);
  navigation->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
  if (!viewController_->presentViewController(navigation, true)) {
    // The editor never showed: take its picture off the undo stack again.
    auto& stack = SharedModel::sharedInstance().tempImages();
    if (!stack.empty() && stack.back().isSame(editor->originalImage())) stack.pop_back();
    return Error{"the editor cannot be shown now"};
  }
  return ok();
}

void AppDelegate::shutdown() {
  if (!viewController_) return;
  // The root screen and a presented editor hold each other; dismissing the
  // editor lets it go.
  if (navigationController_ && navigationController_->presentedViewController())
    navigationController_->dismissViewController(false);
  Application::shared().reset();
  navigationController_.reset();
  viewController_.reset();
  window_.reset();
}

}  // namespace lv
