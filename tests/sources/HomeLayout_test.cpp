// The home screen's source buttons, intro overlay, navigation bar and sliding
// controls, on the phone and the pad, as a user meets them.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "HomeFixture.h"
#include "platform/graphics/Artwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace lv {
namespace {

using test::HomeTest;

struct LayoutCase {
  const char* device;
  DeviceOrientation orientation;
  bool introDone;
  Rect camera, gallery, web;
};

std::string describe(const LayoutCase& c) {
  return std::string(c.device) + (isLandscape(c.orientation) ? " landscape" : " portrait") +
         (c.introDone ? " normal" : " intro");
}

TEST_F(HomeTest, SourceButtonsTakeTheRowOfTheirStateAndDevice) {
  const auto landscape = DeviceOrientation::landscapeLeft;
  const auto portrait = DeviceOrientation::portrait;
  const LayoutCase cases[] = {
      // 375 x 667: side 60; normal x W-240, W-160, W-80, y H-80; intro centred on
      // 187.5, 100 apart, top at H-210.
      {"phone", portrait, true, {135, 587, 60, 60}, {215, 587, 60, 60}, {295, 587, 60, 60}},
      {"phone", portrait, false, {57.5, 457, 60, 60}, {157.5, 457, 60, 60}, {257.5, 457, 60, 60}},
      // 768 x 1024 upright, 1024 x 768 sideways: side 100; normal x W-280, W-200,
      // W-120, y H-120; intro 185 apart, top at H-400 upright and H-300 sideways.
      {"ipad", portrait, true, {488, 904, 100, 100}, {568, 904, 100, 100}, {648, 904, 100, 100}},
      {"ipad", landscape, true, {744, 648, 100, 100}, {824, 648, 100, 100}, {904, 648, 100, 100}},
      {"ipad", portrait, false, {149, 624, 100, 100}, {334, 624, 100, 100}, {519, 624, 100, 100}},
      {"ipad", landscape, false, {277, 468, 100, 100}, {462, 468, 100, 100}, {647, 468, 100, 100}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(describe(c));
    launch(c.device, c.introDone, c.orientation);

    HomeViewController& screen = home();
    EXPECT_EQ(screen.btnCamera()->frame(), c.camera);
    EXPECT_EQ(screen.btnGallery()->frame(), c.gallery);
    EXPECT_EQ(screen.btnWeb()->frame(), c.web);
    EXPECT_EQ(screen.btnGallery()->tag(), HomeViewController::kGalleryTag);
    EXPECT_EQ(screen.btnWeb()->tag(), HomeViewController::kWebTag);
    EXPECT_EQ(rootNavigation()->isNavigationBarHidden(), !c.introDone);
    EXPECT_EQ(screen.viewIntro() != nullptr, !c.introDone);
    // The buttons lie above the intro overlay, camera, library, web in that order.
    const auto& subs = screen.view()->subviews();
    ASSERT_GE(subs.size(), 3u);
    EXPECT_EQ(subs[subs.size() - 3].get(), screen.btnCamera());
    EXPECT_EQ(subs[subs.size() - 2].get(), screen.btnGallery());
    EXPECT_EQ(subs[subs.size() - 1].get(), screen.btnWeb());
    EXPECT_EQ(screen.numberOfColumns(), std::string(c.device) == "phone" ? 4 : isLandscape(c.orientation) ? 6 : 5);
  }
}

TEST_F(HomeTest, FirstLaunchShowsTheIntroPictureAndTheIntroButtons) {
  launch("phone");
  HomeViewController& screen = home();
  ASSERT_NE(screen.viewIntro(), nullptr);
  EXPECT_EQ(screen.viewIntro()->frame(), (Rect{0, 0, 375, 667}));
  ASSERT_NE(screen.imgViewIntro(), nullptr);
  EXPECT_TRUE(screen.imgViewIntro()->image().isSame(Artwork::named("intro.jpg")));
  EXPECT_TRUE(screen.btnCamera()->imageForState(ControlState::Normal).isSame(Artwork::named("IntroCamera")));
  EXPECT_TRUE(screen.btnGallery()->imageForState(ControlState::Normal).isSame(Artwork::named("IntroGallery")));
  EXPECT_TRUE(screen.btnWeb()->imageForState(ControlState::Normal).isSame(Artwork::named("IntroWeb")));
  EXPECT_FALSE(storedSecondRun());

  // The navigation bar of the normal state: settings, more apps, the logo.
  NavigationItem& item = screen.navigationItem();
  ASSERT_NE(item.leftBarButtonItem(), nullptr);
  EXPECT_EQ(item.leftBarButtonItem()->accessibilityLabel(), "Settings");
  ASSERT_NE(item.rightBarButtonItem(), nullptr);
  EXPECT_EQ(item.rightBarButtonItem()->accessibilityLabel(), "More Apps");
  auto* logo = dynamic_cast<ImageView*>(item.titleView());
  ASSERT_NE(logo, nullptr);
  EXPECT_TRUE(logo->image().isSame(Artwork::named("applogo")));
}

// The artwork a host renders ahead of the launch is all the first screen shows,
// with the intro and after it: each picture on the screen is one of the list's.
TEST_F(HomeTest, LaunchArtworkCoversEveryPictureOfTheFirstScreen) {
  for (const bool introDone : {false, true}) {
    SCOPED_TRACE(introDone ? "after the intro" : "with the intro");
    launch("phone", introDone);
    const std::vector<std::string> names = HomeViewController::launchArtworkNames();
    std::vector<Image> listed;
    for (const std::string& name : names) {
      listed.push_back(Artwork::named(name));
      EXPECT_FALSE(listed.back().isNull()) << name << " is no artwork";
    }
    int shown = 0;
    const std::function<void(View&)> visit = [&](View& v) {
      Image picture;
      if (auto* image = dynamic_cast<ImageView*>(&v)) picture = image->image();
      if (auto* button = dynamic_cast<Button*>(&v)) picture = button->imageForState(ControlState::Normal);
      if (!picture.isNull() && !v.isHidden()) {
        ++shown;
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const Image& i) { return i.isSame(picture); }))
            << v.kindName() << " \"" << v.accessibilityLabel() << "\" shows a picture the list lacks";
      }
      for (const auto& sub : v.subviews()) visit(*sub);
    };
    visit(*host().window());
    EXPECT_GE(shown, introDone ? 6 : 7);  // the bar's three and the source buttons (and the intro picture)
  }
}

TEST_F(HomeTest, WebButtonLeavesTheIntroForGood) {
  launch("phone");
  ASSERT_TRUE(host().press("Web"));
  HomeViewController& screen = home();
  EXPECT_EQ(screen.viewIntro(), nullptr);
  EXPECT_EQ(host().findByLabel("Photo Library"), screen.btnGallery());
  EXPECT_TRUE(storedSecondRun());
  EXPECT_FALSE(rootNavigation()->isNavigationBarHidden());
  EXPECT_EQ(screen.btnCamera()->frame(), (Rect{135, 587, 60, 60}));
  EXPECT_EQ(screen.btnWeb()->frame(), (Rect{295, 587, 60, 60}));
  EXPECT_TRUE(screen.btnCamera()->imageForState(ControlState::Normal).isSame(Artwork::named("camera.png")));
  EXPECT_TRUE(hasFlag(screen.btnCamera()->autoresizingMask(), Autoresizing::FlexibleLeftMargin));
  EXPECT_TRUE(hasFlag(screen.btnCamera()->autoresizingMask(), Autoresizing::FlexibleTopMargin));

  // Leaving again changes nothing; a relaunch starts without the intro.
  screen.leaveIntro();
  EXPECT_EQ(screen.btnWeb()->frame(), (Rect{295, 587, 60, 60}));
  // Nothing but the photo grid covers the screen any more.
  for (const auto& v : screen.view()->subviews()) {
    if (v->kindName() != "CollectionView") {
      EXPECT_NE(v->frame(), (Rect{0, 0, 375, 667})) << v->kindName();
    }
  }
}

TEST_F(HomeTest, IntroFollowsThePadAroundAndNormalButtonsKeepTheirCorner) {
  launch("ipad");
  host().rotate(true);
  host().wait(0.5);
  HomeViewController& screen = home();
  EXPECT_EQ(screen.btnGallery()->frame(), (Rect{462, 468, 100, 100}));
  EXPECT_TRUE(screen.imgViewIntro()->image().isSame(Artwork::named("intro-landscape.jpg")));
  EXPECT_EQ(screen.viewIntro()->frame(), (Rect{0, 0, 1024, 768}));
  EXPECT_EQ(screen.numberOfColumns(), 6);

  screen.leaveIntro();
  host().rotate(false);
  host().wait(0.5);
  EXPECT_EQ(screen.btnCamera()->frame(), (Rect{488, 904, 100, 100}));
  EXPECT_EQ(screen.btnWeb()->frame(), (Rect{648, 904, 100, 100}));
  EXPECT_EQ(screen.numberOfColumns(), 5);
}

struct SlideCase {
  const char* device;
  double shownButtonsY, hiddenButtonsY, shownBarY, hiddenBarY;
};

TEST_F(HomeTest, ShowHideControlsSlidesTheButtonsAndMovesTheBar) {
  // Plain phone: no insets, the bar under the 20-point status bar. Notched phone:
  // insets 44 at the top and 34 at the bottom.
  const SlideCase cases[] = {{"phone", 587, 667, 20, -44}, {"phone-notched", 732, 812, 44, -88}};
  for (const SlideCase& c : cases) {
    SCOPED_TRACE(c.device);
    launch(c.device, true);
    HomeViewController& screen = home();
    NavigationBar& bar = *rootNavigation()->navigationBar();
    const Rect camera = screen.btnCamera()->frame();

    screen.showHideControls(false);
    // The model values change at once; only the buttons animate.
    EXPECT_EQ(screen.btnCamera()->frame(), (Rect{camera.x(), c.hiddenButtonsY, 60, 60}));
    EXPECT_EQ(screen.btnWeb()->frame().y(), c.hiddenButtonsY);
    EXPECT_EQ(bar.frame().y(), c.hiddenBarY);
    EXPECT_TRUE(screen.btnGallery()->hasRunningAnimations());
    EXPECT_FALSE(bar.hasRunningAnimations());
    host().wait(0.15);
    const double midway = screen.btnGallery()->presentation().center.y;
    EXPECT_GT(midway, c.shownButtonsY + 30);
    EXPECT_LT(midway, c.hiddenButtonsY + 30);
    host().wait(0.2);
    EXPECT_FALSE(screen.btnGallery()->hasRunningAnimations());

    screen.showHideControls(true);
    EXPECT_EQ(screen.btnCamera()->frame(), camera);
    EXPECT_EQ(bar.frame().y(), c.shownBarY);
    EXPECT_EQ(bar.frame().height(), 44);
  }
}

}  // namespace
}  // namespace lv
