// Launching the app: the preference steps, the dark bars, the window and its
// root screen (the home screen, a screen of the app's grey); and the app going
// with a finger still down.

#include <gtest/gtest.h>

#include <sstream>

#include "base/AppInfo.h"
#include "base/BaseViewController.h"
#include "base/PreferencesHelper.h"
#include "host/common/LorvaneApp.h"
#include "host/headless/HeadlessHost.h"
#include "host/headless/ScriptRunner.h"
#include "platform/runtime/PreferencesStore.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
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

// A finger still down when the app goes (a script or session ending mid-touch)
// is cancelled: the window and the views whose recognisers saw the finger are
// released, not kept by the touch they hold.
TEST(AppDelegateTest, AFingerStillDownAtTheEndLeavesNoViewBehind) {
  test::TempDir dir;
  std::weak_ptr<View> window;
  std::weak_ptr<View> touched;
  {
    HeadlessHost host([] { return createLorvaneApp(); });
    std::ostringstream out;
    ScriptRunner runner(host, {dir.path(), dir.path()}, out);
    ASSERT_TRUE(
        runner.run("device desktop\nwindow 1587 1076\nprefs prefs\nphotos-access denied\nlaunch\n"
                   "press \"Camera\"\ntouch-down 2 726 650\n"));
    ASSERT_EQ(host.window()->activeTouchCount(), 1);
    window = host.window()->weak_from_this();
    for (View* v = host.window()->hitTest({726, 650}, nullptr); v; v = v->superview())
      if (!v->gestureRecognizers().empty()) touched = v->weak_from_this();
    ASSERT_FALSE(touched.expired()) << "no recogniser sees the finger";
  }
  EXPECT_TRUE(window.expired());
  EXPECT_TRUE(touched.expired());
}

}  // namespace
}  // namespace lv
