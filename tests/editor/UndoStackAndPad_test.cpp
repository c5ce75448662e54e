/*
 * Checks the editor's temporary picture stack, the device-dependent metrics and image names, the
 * emptiness and dictionary helpers, and the picture pad's layout and turn observer. Each test sets
 * its device through useDevice, which starts a fresh app. Tests that switch to the iPad switch
 * back to the phone before they end.
 */
#include <gtest/gtest.h>

#include "editor/CommonMethodsHelper.h"
#include "editor/ImagePadView.h"
#include "editor/SharedModel.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/NotificationCenter.h"
#include "support/FreshApp.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

// Puts the named device in place and gives the shared metrics its values.
void useDevice(const char* name) { test::freshApp(name); }

class UndoStack : public ::testing::Test {
 protected:
  void SetUp() override { useDevice("phone"); }
  Image p1 = test::solidImage(2, 2, Color(1, 0, 0, 1));
  Image p2 = test::solidImage(2, 2, Color(0, 1, 0, 1));
  Image p3 = test::solidImage(2, 2, Color(0, 0, 1, 1));
};

// Pushing p1, p2 and p3 and then reading gives p2, because reading drops the newest and returns
// the one beneath it. The count goes 3 to 2 to 1. Once only p1 is left, each read returns p1 and
// the count stays at 1.
TEST_F(UndoStack, StepsBackButKeepsTheBottomPicture) {
  CommonMethodsHelper::saveImageTempraryInArray(p1);
  EXPECT_TRUE(CommonMethodsHelper::getLastSavedImage().isSame(p1));
  EXPECT_EQ(CommonMethodsHelper::getTempImageCount(), 1u);

  CommonMethodsHelper::saveImageTempraryInArray(p2);
  CommonMethodsHelper::saveImageTempraryInArray(p3);
  EXPECT_TRUE(CommonMethodsHelper::getLastSavedImage().isSame(p2));
  EXPECT_EQ(CommonMethodsHelper::getTempImageCount(), 2u);
  EXPECT_TRUE(CommonMethodsHelper::getLastSavedImage().isSame(p1));
  EXPECT_TRUE(CommonMethodsHelper::getLastSavedImage().isSame(p1));
  EXPECT_EQ(CommonMethodsHelper::getTempImageCount(), 1u);
}

// With nothing saved, a read returns an empty image and leaves the count at 0.
TEST_F(UndoStack, EmptyStackGivesNothingAndStaysEmpty) {
  EXPECT_FALSE(CommonMethodsHelper::getLastSavedImage());
  EXPECT_EQ(CommonMethodsHelper::getTempImageCount(), 0u);
}

// The bottom strip is 88 points on the iPad and 72 on the phone. The doubled gap is twice the gap:
// 7 gives 14.
TEST(SharedModelMetrics, FollowTheDeviceIdiom) {
  useDevice("ipad");
  EXPECT_EQ(SharedModel::sharedInstance().bottomViewHeight(), 88.0f);
  useDevice("phone");
  EXPECT_EQ(SharedModel::sharedInstance().bottomViewHeight(), 72.0f);
  EXPECT_EQ(SharedModel::sharedInstance().gapForMainImage(), 7);
  EXPECT_EQ(SharedModel::sharedInstance().doubleTheGapForMainImage(), 14);
}

// The phone gets the plain .jpg name. The iPad adds "-portrait" or "-landscape", depending on the
// current turn of the device.
TEST(DeviceImageNames, IntroByDevice) {
  useDevice("phone");
  EXPECT_EQ(CommonMethodsHelper::getImageNameAccordingToDevice("intro"), "intro.jpg");
  useDevice("ipad");
  EXPECT_EQ(CommonMethodsHelper::getImageNameAccordingToDevice("intro"), "intro-portrait.jpg");
  Device::current().rotateLeft();
  EXPECT_EQ(CommonMethodsHelper::getImageNameAccordingToDevice("intro"), "intro-landscape.jpg");
  useDevice("phone");
}

// A null pointer, an unset value and an empty text all count as empty. A missing key or a null
// dictionary reads as "", the same as a key stored with "".
TEST(Emptiness, ObjectsAndDictionaries) {
  PropertyValue empty(std::string{}), none, text("x");
  EXPECT_TRUE(CommonMethodsHelper::isObjectEmpty(nullptr));
  EXPECT_TRUE(CommonMethodsHelper::isObjectEmpty(&none));
  EXPECT_TRUE(CommonMethodsHelper::isObjectEmpty(&empty));
  EXPECT_FALSE(CommonMethodsHelper::isObjectEmpty(&text));
  PropertyValue::Dictionary d{{"a", "x"}, {"b", ""}};
  EXPECT_EQ(CommonMethodsHelper::getValueFromDictionaryKey(&d, "a"), PropertyValue("x"));
  EXPECT_EQ(CommonMethodsHelper::getValueFromDictionaryKey(&d, "b"), PropertyValue(""));
  EXPECT_EQ(CommonMethodsHelper::getValueFromDictionaryKey(&d, "c"), PropertyValue(""));
  EXPECT_EQ(CommonMethodsHelper::getValueFromDictionaryKey(nullptr, "a"), PropertyValue(""));
}

// In the 375 x 603 pad, the 72-point strip sits at y 531. The 1000 x 750 picture, fitted to a
// width of 375, becomes 281 high and is centred in the 531 points above the strip: 531 / 2 =
// 265.5. The result image is the original until a modified image is set.
TEST(ImagePad, FitsThePictureAboveTheBottomStrip) {
  useDevice("phone");
  auto pad = ImagePadView::create<ImagePadView>(Rect(0, 64, 375, 603), test::solidImage(1000, 750, Color(1, 0, 0, 1)));
  EXPECT_EQ(pad->resizeFactor(), 86.0f);
  EXPECT_EQ(pad->imgView()->frame().size, Size(375, 281));
  EXPECT_EQ(pad->imgView()->center(), (Point{187.5, 265.5}));
  EXPECT_EQ(pad->viewBottomBack()->frame(), Rect(0, 531, 375, 72));
  EXPECT_EQ(pad->imgView()->image().scale(), 2);  // the display copy is at the screen's scale
  EXPECT_TRUE(pad->getResultImage().isSame(pad->imgOrignal()));
  pad->setImgModified(test::solidImage(10, 10, Color(0, 1, 0, 1)));
  EXPECT_TRUE(pad->getResultImage().isSame(pad->imgModified()));
}

// On the iPad, adding the pad to a parent registers exactly one orientation observer, and removing
// it takes that observer away again.
TEST(ImagePad, OnTheIPadFollowsTurnsUntilRemoved) {
  useDevice("ipad");
  const size_t before = NotificationCenter::defaultCenter().observerCount(Notification::deviceOrientationDidChange);
  auto parent = View::create(Rect(0, 0, 768, 1024));
  auto pad = ImagePadView::create<ImagePadView>(Rect(0, 64, 768, 960), test::solidImage(1000, 750, Color(1, 0, 0, 1)));
  parent->addSubview(pad);
  EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(Notification::deviceOrientationDidChange), before + 1);
  pad->removeFromSuperview();
  EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(Notification::deviceOrientationDidChange), before);
  useDevice("phone");
}

}  // namespace
}  // namespace lv
