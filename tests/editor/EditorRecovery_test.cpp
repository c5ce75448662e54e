// No work lost to a crash on the desktop: while the editor holds unsaved edits
// its picture is kept in the cache folder, a normal end removes it, and the
// next start offers it back. Each "start" here is a new headless host on the
// same folders, the one before taken down without a normal end, as a crash or
// a signal leaves them.

#include "editor/EditorRecovery.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "app/RecoveryOffer.h"
#include "editor/EditorViewController.h"
#include "host/common/LorvaneApp.h"
#include "host/headless/HeadlessHost.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/runtime/BackgroundQueue.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "support/FreshApp.h"
#include "support/PixelAssert.h"
#include "support/TempDir.h"

namespace lv::test {
namespace {

namespace fs = std::filesystem;

// A kept picture is a PNG of an opaque picture: it comes back pixel for pixel.
constexpr int kTolerance = 0;

class EditorRecoveryTest : public ::testing::Test {
 protected:
  ~EditorRecoveryTest() override {
    host_.reset();
    BackgroundQueue::global().waitUntilIdle();
  }

  // A new run of the app on the test's folders; the run before (if any) goes
  // without a normal end.
  void start(const std::string& device = "desktop") {
    host_.reset();
    host_.emplace([] { return createLorvaneApp(); });
    freshApp(device);
    host_->setPreferencesFolder(dir_ / "prefs");
    host_->setPhotoLibraryFolder(dir_ / "library");
    host_->setShareFolder(dir_ / "share");
    host_->setCacheFolder(dir_ / "cache");
    ASSERT_TRUE(host_->launch());
    host_->wait(0.5);
  }
  void openForDrawing() {
    ASSERT_TRUE(ImageCodec::savePng(original_, picturePath().string()));
    ASSERT_TRUE(host_->app()->openPictureFile(picturePath()));
    host_->wait(0.5);
    ASSERT_NE(editor(), nullptr);
    press("Line");
  }
  // A line across the shown picture at `share` of its height; the target
  // picture after it.
  Image drawLine(double share) {
    ImageView* picture = editor()->imageView();
    const Rect shown = picture->convertRectToView(picture->bounds(), nullptr);
    const double y = shown.minY() + shown.height() * share;
    host_->drag({shown.minX() + 20, y}, {shown.maxX() - 20, y});
    settle();
    // The picture is kept after a pause in the edits.
    host_->wait(EditorViewController::kKeepDelay);
    return editor()->getTargetImage();
  }
  void press(const std::string& label) {
    const Status pressed = label == "Line" ? host_->tool(label) : host_->press(label);
    ASSERT_TRUE(pressed) << pressed.reason();
    host_->wait(0.5);
  }
  void settle() {
    host_->wait(0.25);
    BackgroundQueue::global().waitUntilIdle();
    host_->wait(0.25);
  }
  static EditorViewController* editor() {
    for (ViewController* c = Application::shared().rootViewController(); c; c = c->presentedViewController()) {
      auto* nav = dynamic_cast<NavigationController*>(c);
      if (auto* e = dynamic_cast<EditorViewController*>(nav ? nav->topViewController() : c)) return e;
    }
    return nullptr;
  }
  static std::string alertTitle() {
    auto* alert = dynamic_cast<AlertController*>(Application::shared().topViewController());
    return alert ? alert->alertTitle() : "(no alert)";
  }
  // The files of the recovery folder, by name.
  std::vector<std::string> keptFiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir_ / "cache" / "recovery", ec))
      if (entry.path().extension() != ".lock") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static fs::path ownKept(const std::string& extension) {
    return EditorRecovery::folder() / (std::to_string(::getpid()) + extension);
  }
  fs::path picturePath() const { return dir_ / "picture.png"; }

  TempDir dir_;
  std::optional<HeadlessHost> host_;
  const Image original_ = solidImage(400, 300, Color::fromBytes(40, 120, 200));
};

TEST_F(EditorRecoveryTest, EditsAreKeptUntilTheSessionEndsNormally) {
  struct End {
    const char* name;
    std::function<void()> act;
  };
  const std::vector<End> ends = {
      {"saved",
       [this] {
         host_->answerFileChooser(dir_ / "kept.png");
         ASSERT_TRUE(host_->key("ctrl+s"));
       }},
      {"shared",
       [this] {
         press("Apply");
         press("Share");
         press("Copy");
       }},
      {"cancelled",
       [this] {
         press("Apply");
         press("Cancel");
       }},
      {"closed after the question",
       [this] {
         ASSERT_FALSE(host_->app()->requestClose([] {}));
         host_->wait(0.5);
         press("Discard");
       }},
      {"undone back to the opened picture", [this] { ASSERT_TRUE(host_->key("ctrl+z")); }},
  };
  for (const End& end : ends) {
    SCOPED_TRACE(end.name);
    start();
    openForDrawing();
    EXPECT_TRUE(keptFiles().empty()) << "nothing is kept before an edit";
    const Image drawn = drawLine(0.5);
    auto kept = ImageCodec::loadFile(ownKept(".png").string());
    ASSERT_TRUE(kept) << kept.reason();
    EXPECT_TRUE(imagesNear(*kept, drawn, kTolerance));
    std::ifstream note(ownKept(".txt"));
    std::stringstream text;
    text << note.rdbuf();
    EXPECT_EQ(text.str(), "original=" + picturePath().string() + "\n");

    end.act();
    settle();
    EXPECT_TRUE(keptFiles().empty()) << keptFiles().front();
  }
}

TEST_F(EditorRecoveryTest, TheNextStartOffersTheKeptPictureBack) {
  start();
  openForDrawing();
  drawLine(0.3);
  const Image drawn = drawLine(0.6);

  // Restore: the same pixels, in the editor, as unsaved edits that stay kept.
  start();
  ASSERT_EQ(alertTitle(), RecoveryOffer::kTitle);
  press(RecoveryOffer::kRestore);
  ASSERT_NE(editor(), nullptr);
  EXPECT_TRUE(imagesNear(editor()->getTargetImage(), drawn, kTolerance));
  EXPECT_TRUE(editor()->hasUnkeptEdits());
  EXPECT_EQ(editor()->session().sourceFile(), picturePath());
  EXPECT_EQ(keptFiles(),
            (std::vector<std::string>{std::to_string(::getpid()) + ".png", std::to_string(::getpid()) + ".txt"}));

  // Restored and ended without saving again: offered once more; Discard removes it.
  start();
  ASSERT_EQ(alertTitle(), RecoveryOffer::kTitle);
  press(RecoveryOffer::kDiscard);
  EXPECT_EQ(editor(), nullptr);
  EXPECT_TRUE(keptFiles().empty());
  start();
  EXPECT_EQ(alertTitle(), "(no alert)");
}

TEST_F(EditorRecoveryTest, OnlyFilesOfRunsThatAreOverAreOfferedAndADamagedOneIsSetAside) {
  const fs::path folder = dir_ / "cache" / "recovery";
  fs::create_directories(folder);
  // Another window's run, alive: it holds its lock.
  ASSERT_TRUE(ImageCodec::savePng(original_, (folder / "1.png").string()));
  const int lock = ::open((folder / "1.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  start();
  EXPECT_EQ(alertTitle(), "(no alert)");

  // A damaged file of a run that is over: told, set aside, never offered again.
  std::ofstream(folder / "2.png") << "not a picture";
  start();
  EXPECT_EQ(alertTitle(), "We're Sorry");
  EXPECT_FALSE(fs::exists(folder / "2.png"));
  EXPECT_EQ(keptFiles().size(), 2u) << "the other run's file and the damaged one set aside";
  start();
  EXPECT_EQ(alertTitle(), "(no alert)");
  ::close(lock);
}

TEST_F(EditorRecoveryTest, PhoneAndTabletKeepNothing) {
  for (const char* device : {"phone", "ipad"}) {
    SCOPED_TRACE(device);
    start(device);
    openForDrawing();
    drawLine(0.5);
    EXPECT_TRUE(keptFiles().empty());
  }
}

}  // namespace
}  // namespace lv::test
