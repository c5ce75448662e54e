/*
 * Checks the simulated device: the named screen profiles, the current device picked from them, and
 * how turning it or resizing a desktop window changes its bounds, orientations and safe-area
 * insets. The fixture can subscribe to the default notification center's orientation-change notice
 * and records the screen bounds at each post. A test can then check both how many posts happened
 * and what the screen was at each one. The current device is shared global state, so
 * test::freshApp() is called after every test.
 */
#include "platform/runtime/Device.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/ImageContext.h"
#include "platform/runtime/NotificationCenter.h"
#include "support/FreshApp.h"

namespace lv {
namespace {

class DeviceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The observer is removed first, so no callback that captures this fixture can run after the
    // test or while the app is being reset.
    NotificationCenter::defaultCenter().removeObserver(this);
    test::freshApp();
  }
  void countTurns() {
    NotificationCenter::defaultCenter().addObserver(this, Notification::deviceOrientationDidChange,
                                                    [this](const Notification& n) {
                                                      EXPECT_EQ(n.object, &Device::current());
                                                      // Observers already see the new screen.
                                                      boundsSeen.push_back(Device::current().screenBounds());
                                                    });
  }
  // Holds one entry per orientation-change post, in order; an empty vector means nothing was
  // posted.
  std::vector<Rect> boundsSeen;
};

TEST_F(DeviceTest, ProfilesAreListedAndThePlainPhoneIsTheDefault) {
  // The order of the list matters; a name not in it, such as "watch", gives an empty result from
  // named().
  EXPECT_EQ((std::vector<std::string>{"phone", "phone-small", "phone-notched", "ipad", "desktop"}),
            DeviceProfile::names());
  EXPECT_FALSE(DeviceProfile::named("watch"));
  const Device& device = Device::current();
  EXPECT_EQ(device.profile().name, "phone");
  EXPECT_EQ(device.screenBounds(), Rect(0, 0, 375, 667));
  EXPECT_EQ(device.screenScale(), 2);
  EXPECT_EQ(device.safeAreaInsets(), EdgeInsets());
  EXPECT_EQ(device.userInterfaceIdiom(), DeviceIdiom::phone);
}

TEST_F(DeviceTest, SettingAProfileSetsTheScreenScaleForImageContexts) {
  // Choosing a profile also sets the scale ImageContext uses: 3 here and 2 after the next switch,
  // without any call to ImageContext.
  Device::setCurrent(*DeviceProfile::named("phone-notched"));
  EXPECT_EQ(ImageContext::screenScale(), 3);
  EXPECT_EQ(Device::current().safeAreaInsets(), (EdgeInsets{44, 0, 34, 0}));
  Device::setCurrent(*DeviceProfile::named("ipad"));
  EXPECT_EQ(ImageContext::screenScale(), 2);
  EXPECT_EQ(static_cast<int>(Device::current().userInterfaceIdiom()), 1);
  EXPECT_EQ(Device::current().screenBounds(), Rect(0, 0, 768, 1024));
}

TEST_F(DeviceTest, RotatingSwapsTheBoundsUpdatesOrientationsAndPosts) {
  Device::setCurrent(*DeviceProfile::named("phone-notched"));
  countTurns();
  Device& device = Device::current();

  // Device and interface orientation are opposite in landscape: turning the device left gives a
  // landscapeRight interface, and the notched 375 by 812 screen becomes 812 by 375.
  device.rotateLeft();
  EXPECT_EQ(device.orientation(), DeviceOrientation::landscapeLeft);
  EXPECT_EQ(device.interfaceOrientation(), InterfaceOrientation::landscapeRight);
  EXPECT_EQ(static_cast<int>(device.statusBarOrientation()), 3);
  EXPECT_EQ(device.screenBounds(), Rect(0, 0, 812, 375));
  EXPECT_EQ(device.safeAreaInsets(), (EdgeInsets{0, 44, 21, 44}));

  device.rotateRight();  // back to portrait
  device.rotateRight();  // landscape the other way
  EXPECT_EQ(device.orientation(), DeviceOrientation::landscapeRight);
  EXPECT_EQ(static_cast<int>(device.interfaceOrientation()), 4);
  EXPECT_EQ(device.screenBounds(), Rect(0, 0, 812, 375));

  // Setting the orientation already in force posts nothing. The three recorded bounds therefore
  // come from the three turns above, and each was already swapped when observers ran.
  device.setOrientation(DeviceOrientation::landscapeRight);  // no change, no post
  EXPECT_EQ((std::vector<Rect>{{0, 0, 812, 375}, {0, 0, 375, 812}, {0, 0, 812, 375}}), boundsSeen);
}

TEST_F(DeviceTest, TheDesktopWindowIsResizedNotTurnedAndIsLandscapeWhenWide) {
  Device::setCurrent(*DeviceProfile::named("desktop"));
  countTurns();
  Device& desktop = Device::current();
  EXPECT_TRUE(desktop.isPad());
  EXPECT_TRUE(desktop.screenIsWindow());
  EXPECT_EQ(desktop.screenBounds(), Rect(0, 0, 1280, 800));
  EXPECT_TRUE(isLandscape(desktop.interfaceOrientation()));

  // Neither the turn nor a resize to the current 1280 by 800 posts anything.
  desktop.rotateLeft();                // a window does not turn
  desktop.setScreenSize({1280, 800});  // the same size: nothing to lay out
  EXPECT_TRUE(boundsSeen.empty());

  // A window taller than it is wide counts as portrait. This resize is the test's only post,
  // because the zero width below is ignored and a scale change does not post.
  desktop.setScreenSize({700, 900});
  EXPECT_EQ(desktop.screenBounds(), Rect(0, 0, 700, 900));
  EXPECT_FALSE(isLandscape(desktop.interfaceOrientation()));
  desktop.setScreenSize({0, 900});  // not a size
  desktop.setScreenScale(2);
  EXPECT_EQ(ImageContext::screenScale(), 2);
  EXPECT_EQ((std::vector<Rect>{{0, 0, 700, 900}}), boundsSeen);

  Device::setCurrent(*DeviceProfile::named("phone"));
  // Only a screen that is a window takes setScreenSize.
  Device::current().setScreenSize({500, 500});  // a phone's screen keeps its size
  EXPECT_EQ(Device::current().screenBounds(), Rect(0, 0, 375, 667));
}

TEST_F(DeviceTest, APhoneHeldUpsideDownKeepsItsInterfaceAPadTurns) {
  countTurns();
  Device& phone = Device::current();
  // A phone's interface stays portrait when the phone is upside down, yet the device orientation
  // changes and one notice is still posted.
  phone.setOrientation(DeviceOrientation::portraitUpsideDown);
  EXPECT_EQ(phone.orientation(), DeviceOrientation::portraitUpsideDown);
  EXPECT_EQ(phone.interfaceOrientation(), InterfaceOrientation::portrait);
  EXPECT_EQ(boundsSeen.size(), 1u);

  Device::setCurrent(*DeviceProfile::named("ipad"));
  Device& pad = Device::current();
  // Two left turns from portrait bring this profile's interface upside down, and its bounds go
  // back to the portrait 768 by 1024.
  pad.rotateLeft();
  pad.rotateLeft();
  EXPECT_EQ(pad.interfaceOrientation(), InterfaceOrientation::portraitUpsideDown);
  EXPECT_EQ(pad.screenBounds(), Rect(0, 0, 768, 1024));
}

}  // namespace
}  // namespace lv
