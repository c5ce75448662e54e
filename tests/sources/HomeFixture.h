#pragma once
// The Lorvane app in the headless host on fresh preferences, library and rating-prompt
// folders, with helpers to reach the home screen and what it presents.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/SharedModel.h"
#include "host/common/LorvaneApp.h"
#include "host/headless/HeadlessHost.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/PreferencesStore.h"
#include "platform/services/ReviewPrompt.h"
#include "platform/services/ReviewPromptRecord.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "sources/HomeViewController.h"
#include "support/FreshApp.h"
#include "support/TempDir.h"

namespace lv::test {

class HomeTest : public ::testing::Test {
 protected:
  HomeTest() { freshApp(); }
  ~HomeTest() override {
    host_.reset();
    freshApp();
  }

  // Starts the app afresh on `device`, held as given, on a new preferences
  // folder; with the intro already done when `introDone` (as after an earlier
  // run); with the answer on photo library access `photosAccess` when one is
  // given (as the script command `photos-access` takes it).
  void launch(const std::string& device = "phone", bool introDone = false,
              DeviceOrientation orientation = DeviceOrientation::portrait, const std::string& photosAccess = "") {
    host_.reset();
    host_ = std::make_unique<HeadlessHost>([] { return createLorvaneApp(); });
    freshApp(device);
    // What outlives the app: its rating-prompt record and the clock it is read by.
    ReviewPromptRecord::setDirectory(dir_ / "state");
    if (reviewClock_) ReviewPrompt::setClock(reviewClock_);
    prefsFolder_ = dir_ / ("prefs" + std::to_string(++launches_));
    host_->setPreferencesFolder(prefsFolder_);
    host_->setPhotoLibraryFolder(dir_ / "library");
    if (!photosAccess.empty()) {
      ASSERT_TRUE(host_->setPhotosAccess(photosAccess));
    }
    if (orientation != DeviceOrientation::portrait) {
      Device::current().setOrientation(orientation);
      SharedModel::sharedInstance().resetForCurrentDevice();
    }
    if (introDone) PreferencesStore::standard().setBoolForKey(true, "ISSECONDRUN");
    ASSERT_TRUE(host_->launch());
  }

  HeadlessHost& host() { return *host_; }
  NavigationController* rootNavigation() const {
    return dynamic_cast<NavigationController*>(Application::shared().rootViewController());
  }
  HomeViewController& home() const {
    auto* home = dynamic_cast<HomeViewController*>(rootNavigation()->viewControllers().front().get());
    EXPECT_NE(home, nullptr);
    return *home;
  }
  ViewController* top() const { return Application::shared().topViewController(); }
  // The preference as stored on disk (read back through a store of its own).
  bool storedSecondRun() const { return PreferencesStore(prefsFolder_).boolForKey("ISSECONDRUN"); }

  TempDir dir_;
  std::unique_ptr<HeadlessHost> host_;
  std::filesystem::path prefsFolder_;
  int launches_ = 0;
  // The rating prompt's clock from the next launch on (empty: the real clock).
  ReviewPrompt::Clock reviewClock_;
};

}  // namespace lv::test
