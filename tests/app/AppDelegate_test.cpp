// Launching the app: the preference steps, the dark bars, the window and its
// root screen (the home screen, a screen of the app's grey).

#include <gtest/gtest.h>

#include "base/AppInfo.h"
#include "base/BaseViewController.h"
#include "base/PreferencesHelper.h"
#include "host/common/LorvaneApp.h"
#include "host/headless/HeadlessHost.h"
#include "platform/runtime/PreferencesStore.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "support/TempDir.h"

namespace lv {
namespace {

TEST(AppDelegateTest, FirstLaunchStoresTheDefaultsAndShowsTheRootScreen) {
  test::TempDir dir;
  HeadlessHost host([] { return createLorvaneApp(); });
  host.setPreferencesFolder(dir.path());
  ASSERT_TRUE(host.launch());

  // Only the keys of the launch sequence, and they are on disk.
  PreferencesStore stored(dir.path());
  EXPECT_EQ(stored.keys(), (std::vector<std::string>{"ISANOTHERRUN", "SaveImageAutomatically",
                                                     "SavedImageAutomaticallyVal", "TOOLORDERS", "deviceinfo"}));
  EXPECT_EQ(PreferencesHelper::getAppVersionPreference(), appBundleVersion());

  Application& app = Application::shared();
  EXPECT_EQ(host.window(), &app.keyWindow());
  auto* nav = dynamic_cast<NavigationController*>(app.rootViewController());
  ASSERT_NE(nav, nullptr);
  auto* root = dynamic_cast<BaseViewController*>(nav->topViewController());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->view()->backgroundColor(), Color(46 / 255.0, 46 / 255.0, 46 / 255.0, 1));
  EXPECT_TRUE(root->shouldAutorotate());

  const NavigationBarAppearance& look = NavigationBar::standardAppearance();
  EXPECT_EQ(look.backgroundColor, Color(28 / 255.0, 28 / 255.0, 28 / 255.0, 1));
  EXPECT_EQ(look.titleColor, Color::whiteColor());
  EXPECT_EQ(look.tintColor, Color::whiteColor());
  EXPECT_EQ(nav->navigationBar()->frame(), Rect(0, 20, 375, 44));
  EXPECT_EQ(nav->navigationBar()->barTintColor(), look.backgroundColor);
}

}  // namespace
}  // namespace lv
