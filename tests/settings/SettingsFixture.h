#pragma once
// The Lorvane app in the headless host on fresh preferences, past the intro, with
// a stand-in for the desktop's programs: it says which address schemes have a
// program and records every argument vector the app would start. Helpers reach
// the settings screens as a user does and read the stored tool order back from
// the preferences file.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/InitialSetupHelper.h"
#include "editor/SharedModel.h"
#include "host/common/LorvaneApp.h"
#include "host/headless/HeadlessHost.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/PreferencesStore.h"
#include "platform/runtime/RunLoop.h"
#include "platform/services/DesktopLauncher.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewController.h"
#include "support/FreshApp.h"
#include "support/TempDir.h"

namespace lv::test {

class RecordingLauncher : public DesktopLauncher::Backend {
 public:
  std::set<std::string> schemes = {"mailto", "https", "appstream"};
  std::vector<std::vector<std::string>> launched;

  bool hasHandlerForScheme(const std::string& scheme) override { return schemes.count(scheme) > 0; }
  bool hasProgram(const std::string&) override { return true; }
  void launch(const std::vector<std::string>& argv, DesktopLauncher::Completion done) override {
    launched.push_back(argv);
    RunLoop::main().async([done] {
      if (done) done(ok());
    });
  }
};

class SettingsTest : public ::testing::Test {
 public:  // the steps of table-driven cases call the helpers
  SettingsTest() : launcher_(std::make_shared<RecordingLauncher>()) {
    freshApp();
    DesktopLauncher::setBackend(launcher_);
  }
  ~SettingsTest() override {
    host_.reset();
    freshApp();
  }

  // Starts the app afresh on `device` with the intro already done.
  void launch(const std::string& device = "phone") {
    host_.reset();
    host_ = std::make_unique<HeadlessHost>([] { return createLorvaneApp(); });
    freshApp(device);
    // Pages and mail go to the recording launcher, as before the restart.
    DesktopLauncher::setBackend(launcher_);
    prefsFolder_ = dir_ / ("prefs" + std::to_string(++launches_));
    host_->setPreferencesFolder(prefsFolder_);
    host_->setPhotoLibraryFolder(dir_ / "library");
    PreferencesStore::standard().setBoolForKey(true, "ISSECONDRUN");
    ASSERT_TRUE(host_->launch());
  }

  void press(const std::string& label) {
    const Status pressed = host_->press(label);
    ASSERT_TRUE(pressed) << pressed.reason();
    host_->wait(0.5);
  }
  bool canPress(const std::string& label) const { return host_->findByLabel(label) != nullptr; }
  void wait(double seconds) { host_->wait(seconds); }

  // The screen on top of the stack the home screen presented, if any.
  ViewController* shown() const {
    ViewController* top = Application::shared().topViewController();
    if (auto* nav = dynamic_cast<NavigationController*>(top)) return nav->topViewController();
    return top;
  }
  template <class T>
  T* screen() const {
    return dynamic_cast<T*>(shown());
  }
  AlertController* alert() const { return Application::shared().visibleAlert(); }
  TableView& table() const {
    auto* controller = dynamic_cast<TableViewController*>(shown());
    EXPECT_NE(controller, nullptr);
    return *controller->tableView();
  }
  // Scrolls the table until the row shows whole, and gives its cell.
  TableViewCell& row(IndexPath indexPath) {
    table().scrollToRowAtIndexPath(indexPath, TableViewScrollPosition::None, false);
    TableViewCell* cell = table().cellForRowAtIndexPath(indexPath);
    EXPECT_NE(cell, nullptr) << indexPath;
    return *cell;
  }
  Point centerInWindow(const View& v) const { return v.convertRectToView(v.bounds(), nullptr).center(); }

  // The tool order as stored in the preferences file.
  ToolOrder storedToolOrder() const {
    ToolOrder order;
    const auto outer = PreferencesStore(prefsFolder_).arrayForKey("TOOLORDERS");
    if (!outer || outer->size() != 2) return order;
    const auto names = [](const PropertyValue& dict, const char* key) {
      std::vector<std::string> out;
      const auto* d = dict.dictionary();
      if (!d || !d->count(key) || !d->at(key).array()) return out;
      for (const PropertyValue& v : *d->at(key).array())
        if (v.string()) out.push_back(*v.string());
      return out;
    };
    order.activeTools = names((*outer)[0], "Active Tools");
    order.disabledTools = names((*outer)[1], "Disabled Tools");
    return order;
  }
  bool storedAutoSave() const { return PreferencesStore(prefsFolder_).boolForKey("SaveImageAutomatically"); }

  TempDir dir_;
  std::shared_ptr<RecordingLauncher> launcher_;
  std::unique_ptr<HeadlessHost> host_;
  std::filesystem::path prefsFolder_;
  int launches_ = 0;
};

}  // namespace lv::test
