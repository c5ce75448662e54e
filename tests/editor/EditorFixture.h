#pragma once
// The app in the headless host on fresh preferences, a fresh photo library folder
// and a share folder, with helpers to open a picture in the editor, press what a
// user presses and look at the editor that shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editor/EditorViewController.h"
#include "editor/SharedModel.h"
#include "host/common/LorvaneApp.h"
#include "host/headless/HeadlessHost.h"
#include "host/headless/ScriptRunner.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/runtime/BackgroundQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "support/FreshApp.h"
#include "support/TempDir.h"

namespace lv::test {

// Remembers how the editor ended its session.
class RecordingOwner : public EditorViewControllerDelegate {
 public:
  void editImageDoneActionResultImage(EditorViewController* sender, const Image& resultImage) override {
    ++done;
    doneSender = sender;
    doneImage = resultImage;
  }
  void editImageCancelAction(EditorViewController* sender) override {
    ++cancelled;
    cancelSender = sender;
  }
  int done = 0;
  int cancelled = 0;
  EditorViewController* doneSender = reinterpret_cast<EditorViewController*>(1);
  EditorViewController* cancelSender = reinterpret_cast<EditorViewController*>(1);
  Image doneImage;
};

class EditorTest : public ::testing::Test {
 protected:
  // The app on `device` ("phone" unless a test names another).
  explicit EditorTest(const std::string& device = "phone");
  ~EditorTest() override;

  void launch();
  // Writes `picture` as a PNG file and opens it as the script command `open`
  // does, then waits for the editor to slide in.
  void open(const Image& picture);
  // Presents `editor` over the root screen in its own navigation controller, as
  // the home screen does, and waits for it to slide in.
  void present(const std::shared_ptr<EditorViewController>& editor);
  void press(const std::string& label);
  void tool(const std::string& toolName);
  // Lets time pass and lets background saves finish and report.
  void settle(double seconds = 1.0);

  // The editor on screen, or nullptr.
  EditorViewController* editor() const;
  std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) const;
  std::filesystem::path libraryFolder() const { return dir_ / "library"; }
  std::filesystem::path shareFolder() const { return dir_ / "share"; }
  // The titles of the navigation bar's buttons: left, then right from the edge inwards.
  std::vector<std::string> navigationTitles() const;
  // The one picture in the photo library folder; fails when there is none or more.
  Result<Image> onlySavedPicture() const;
  // Runs the end-to-end script `name` of tests/e2e with the test's folder as its
  // input and output folders, `picture` saved there as picture.png first.
  Status runE2eScript(const std::string& name, const Image& picture);

  std::ostringstream scriptOutput_;

  TempDir dir_;
  HeadlessHost host_;
};

// ---- Implementation ----

inline EditorTest::EditorTest(const std::string& device) : host_([] { return createLorvaneApp(); }) {
  freshApp(device);
  host_.setPreferencesFolder(dir_ / "prefs");
  host_.setPhotoLibraryFolder(libraryFolder());
  host_.setShareFolder(shareFolder());
}

inline EditorTest::~EditorTest() { BackgroundQueue::global().waitUntilIdle(); }

inline void EditorTest::launch() { ASSERT_TRUE(host_.launch()); }

inline void EditorTest::open(const Image& picture) {
  const std::filesystem::path file = dir_ / "picture.png";
  ASSERT_TRUE(ImageCodec::savePng(picture, file.string()));
  const Status opened = host_.app()->openPictureFile(file);
  ASSERT_TRUE(opened) << opened.reason();
  host_.wait(0.5);
  ASSERT_NE(editor(), nullptr);
}

inline void EditorTest::present(const std::shared_ptr<EditorViewController>& editor) {
  ViewController* root = Application::shared().rootViewController();
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(root->presentViewController(NavigationController::create(editor), true));
  host_.wait(0.5);
}

inline void EditorTest::press(const std::string& label) {
  const Status pressed = host_.press(label);
  ASSERT_TRUE(pressed) << pressed.reason();
  host_.wait(0.1);
}

inline void EditorTest::tool(const std::string& toolName) {
  const Status tapped = host_.tool(toolName);
  ASSERT_TRUE(tapped) << tapped.reason();
  host_.wait(0.1);
}

inline void EditorTest::settle(double seconds) {
  host_.wait(seconds / 2);
  BackgroundQueue::global().waitUntilIdle();
  host_.wait(seconds / 2);
}

inline EditorViewController* EditorTest::editor() const {
  for (ViewController* c = Application::shared().rootViewController(); c; c = c->presentedViewController()) {
    auto* nav = dynamic_cast<NavigationController*>(c);
    if (auto* e = dynamic_cast<EditorViewController*>(nav ? nav->topViewController() : c)) return e;
  }
  return nullptr;
}

inline std::vector<std::filesystem::path> EditorTest::filesIn(const std::filesystem::path& folder) const {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

inline std::vector<std::string> EditorTest::navigationTitles() const {
  std::vector<std::string> titles;
  EditorViewController* e = editor();
  if (!e) return titles;
  auto name = [](BarButtonItem* item) -> std::string {
    if (!item) return "-";
    if (item->isSpace()) return "space";
    View* v = item->customView();
    return v ? v->accessibilityLabel() : item->title();
  };
  titles.push_back(name(e->navigationItem().leftBarButtonItem()));
  for (const auto& item : e->navigationItem().rightBarButtonItems()) titles.push_back(name(item.get()));
  return titles;
}

inline Result<Image> EditorTest::onlySavedPicture() const {
  const auto files = filesIn(libraryFolder());
  if (files.size() != 1) return Error{std::to_string(files.size()) + " pictures in the library, not one"};
  return ImageCodec::loadFile(files[0].string());
}

inline Status EditorTest::runE2eScript(const std::string& name, const Image& picture) {
  if (Status s = ImageCodec::savePng(picture, (dir_ / "picture.png").string()); !s) return s;
  ScriptRunner runner(host_, {dir_.path(), dir_.path()}, scriptOutput_);
  return runner.runFile(std::filesystem::path(LV_TEST_DATA) / ".." / "e2e" / name);
}

}  // namespace lv::test
