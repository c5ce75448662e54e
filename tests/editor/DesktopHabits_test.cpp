// The desktop window's editing habits, driven through the headless host with
// the keys the window takes: redo, copy and save that keep the session going,
// failures told in the window, and no rating prompt of its own on the desktop.

#include <gtest/gtest.h>

#include "editor/EditorFixture.h"
#include "platform/screens/ReviewPrompt.h"
#include "platform/screens/ReviewPromptSheet.h"
#include "platform/services/Clipboard.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Toast.h"
#include "settings/SettingsViewController.h"
#include "support/PixelAssert.h"

namespace lv::test {
namespace {

class DesktopHabitsTest : public EditorTest {
 protected:
  DesktopHabitsTest() : EditorTest("desktop") {}

  // Opens a plain picture and the line tool.
  void openForDrawing() {
    launch();
    open(original_);
    tool("Line");
  }
  // A line across the shown picture at `share` of its height; returns the
  // target picture after it.
  Image drawLine(double share) {
    ImageView* picture = editor()->imageView();
    const Rect shown = picture->convertRectToView(picture->bounds(), nullptr);
    const double y = shown.minY() + shown.height() * share;
    host_.drag({shown.minX() + 20, y}, {shown.maxX() - 20, y});
    host_.wait(0.2);
    return editor()->getTargetImage();
  }
  Status key(const std::string& name) {
    const Status s = host_.key(name);
    host_.wait(0.1);
    return s;
  }
  static std::string toastText() { return Toast::showing() ? Toast::showing()->text() : "(none)"; }
  static AlertController* alertShowing() {
    return dynamic_cast<AlertController*>(Application::shared().topViewController());
  }

  const Image original_ = solidImage(400, 300, Color::fromBytes(40, 120, 200));
};

TEST_F(DesktopHabitsTest, RedoBringsBackWhatUndoTookUntilANewStroke) {
  openForDrawing();
  const Image first = drawLine(0.3);
  const Image second = drawLine(0.6);
  ASSERT_FALSE(imagesNear(first, second, 0));

  ASSERT_TRUE(key("ctrl+z"));
  ASSERT_TRUE(key("ctrl+z"));
  EXPECT_TRUE(imagesNear(editor()->getTargetImage(), original_, 0));

  // Both keys redo, one step each, and nothing is left after the last.
  ASSERT_TRUE(key("ctrl+shift+z"));
  EXPECT_TRUE(imagesNear(editor()->getTargetImage(), first, 0));
  ASSERT_TRUE(key("ctrl+y"));
  EXPECT_TRUE(imagesNear(editor()->getTargetImage(), second, 0));
  EXPECT_FALSE(key("ctrl+y"));
  EXPECT_TRUE(imagesNear(editor()->getTargetImage(), second, 0));

  // A new stroke after an undo starts a new branch: the undone line is gone.
  ASSERT_TRUE(key("ctrl+z"));
  const Image third = drawLine(0.8);
  EXPECT_FALSE(key("ctrl+shift+z"));
  EXPECT_TRUE(imagesNear(editor()->getTargetImage(), third, 0));

  // "Apply" also starts a new step that has nothing to redo.
  ASSERT_TRUE(key("ctrl+z"));
  press("Apply");
  EXPECT_FALSE(key("ctrl+y"));
  EXPECT_TRUE(imagesNear(editor()->getTargetImage(), first, 0));
}

TEST_F(DesktopHabitsTest, CopyThenSaveTwiceKeepsTheSessionAndTheFile) {
  openForDrawing();
  const Image first = drawLine(0.3);

  ASSERT_TRUE(key("ctrl+c"));
  EXPECT_EQ(toastText(), "Copied");
  EXPECT_TRUE(imagesNear(Clipboard::general().image(), first, 0));

  // The first Ctrl+S asks where; the second writes there again without asking
  // (the stand-in chooser has no second answer, so asking would write nothing).
  const std::filesystem::path file = dir_ / "kept.png";
  host_.answerFileChooser(file);
  ASSERT_TRUE(key("ctrl+s"));
  settle(0.2);
  EXPECT_EQ(toastText(), "Saved to kept.png");
  auto saved = ImageCodec::loadFile(file.string());
  ASSERT_TRUE(saved) << saved.reason();
  EXPECT_TRUE(imagesNear(*saved, first, 0));

  ASSERT_NE(editor(), nullptr);
  EXPECT_TRUE(editor()->isInEditingMode()) << "the open tool stays open";
  const Image second = drawLine(0.6);
  ASSERT_TRUE(key("ctrl+s"));
  settle(0.2);
  saved = ImageCodec::loadFile(file.string());
  ASSERT_TRUE(saved) << saved.reason();
  EXPECT_TRUE(imagesNear(*saved, second, 0));
  EXPECT_TRUE(imagesNear(Clipboard::general().image(), first, 0)) << "the clipboard keeps what was copied";

  // Ctrl+Shift+S always asks; a .jpg name writes a JPEG; a closed chooser
  // writes nothing and says nothing.
  const std::filesystem::path other = dir_ / "other.jpg";
  host_.answerFileChooser(other);
  host_.answerFileChooser(std::nullopt);
  ASSERT_TRUE(key("ctrl+shift+s"));
  settle(0.2);
  auto jpeg = ImageCodec::loadFile(other.string());
  ASSERT_TRUE(jpeg) << jpeg.reason();
  // JPEG rings by the lines' edges; the lines themselves are far from the blue.
  constexpr int kJpegTolerance = 48;
  EXPECT_TRUE(imagesNear(*jpeg, second, kJpegTolerance));
  EXPECT_FALSE(imagesNear(*jpeg, first, kJpegTolerance));
  const auto before = filesIn(dir_.path());
  ASSERT_TRUE(key("ctrl+shift+s"));
  settle(0.2);
  EXPECT_EQ(alertShowing(), nullptr);
  EXPECT_EQ(filesIn(dir_.path()), before);

  // The session goes on, and Ctrl+S writes where the last save wrote.
  ASSERT_TRUE(key("ctrl+z"));
  EXPECT_TRUE(imagesNear(editor()->getTargetImage(), first, 0));
  ASSERT_TRUE(key("ctrl+s"));
  settle(0.2);
  jpeg = ImageCodec::loadFile(other.string());
  ASSERT_TRUE(jpeg);
  EXPECT_TRUE(imagesNear(*jpeg, first, kJpegTolerance)) << "Ctrl+S now writes the file Ctrl+Shift+S chose";
}

TEST_F(DesktopHabitsTest, AFailedSaveIsToldInTheWindowAndTheSessionGoesOn) {
  openForDrawing();
  const Image drawn = drawLine(0.5);
  host_.answerFileChooser(dir_ / "no-such-folder" / "kept.png");
  ASSERT_TRUE(key("ctrl+s"));
  settle(0.5);
  AlertController* alert = alertShowing();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->alertTitle(), "We're Sorry");
  EXPECT_NE(alert->message().find("kept.png"), std::string::npos) << alert->message();
  press("OK");
  host_.wait(0.5);
  ASSERT_NE(editor(), nullptr);
  EXPECT_TRUE(imagesNear(editor()->getTargetImage(), drawn, 0));
}

TEST_F(DesktopHabitsTest, TheKeysActOnlyOnTheEditorWithNothingOverIt) {
  launch();
  for (const char* k : {"ctrl+c", "ctrl+s", "ctrl+y"}) EXPECT_FALSE(key(k)) << k << " on the home screen";
  open(original_);
  press("Share");
  host_.wait(0.5);
  const unsigned copies = Clipboard::general().changeCount();
  for (const char* k : {"ctrl+c", "ctrl+s", "ctrl+shift+s"}) EXPECT_FALSE(key(k)) << k << " under the share sheet";
  EXPECT_EQ(Clipboard::general().changeCount(), copies);
}

TEST_F(DesktopHabitsTest, ClosingWithEditsNeitherSavedNorCopiedAsksFirst) {
  openForDrawing();
  int closed = 0;
  auto close = [&closed] { ++closed; };
  EXPECT_TRUE(host_.app()->requestClose(close)) << "nothing edited yet";

  drawLine(0.5);
  EXPECT_FALSE(host_.app()->requestClose(close));
  host_.wait(0.5);
  ASSERT_NE(alertShowing(), nullptr);
  EXPECT_EQ(alertShowing()->alertTitle(), "Discard changes?");
  EXPECT_FALSE(host_.app()->requestClose(close)) << "a second close waits for the same question";
  press("Cancel");
  host_.wait(0.5);
  EXPECT_EQ(closed, 0);
  ASSERT_NE(editor(), nullptr);

  // A copy counts while the clipboard still holds it.
  ASSERT_TRUE(key("ctrl+c"));
  EXPECT_TRUE(host_.app()->requestClose(close));
  ASSERT_TRUE(Clipboard::general().setString("another program's text"));
  EXPECT_FALSE(host_.app()->requestClose(close));
  host_.wait(0.5);
  press("Discard");
  host_.wait(0.5);
  EXPECT_EQ(closed, 1);

  // Undoing back to the opened picture leaves nothing to lose.
  ASSERT_TRUE(key("ctrl+z"));
  EXPECT_TRUE(host_.app()->requestClose(close));
}

TEST_F(DesktopHabitsTest, SaveFromTheCloseQuestionClosesOnceWritten) {
  openForDrawing();
  const Image drawn = drawLine(0.5);
  int closed = 0;
  EXPECT_FALSE(host_.app()->requestClose([&closed] { ++closed; }));
  host_.wait(0.5);
  const std::filesystem::path file = dir_ / "before-closing.png";
  host_.answerFileChooser(file);
  press("Save\u2026");
  settle(0.5);
  EXPECT_EQ(closed, 1);
  auto saved = ImageCodec::loadFile(file.string());
  ASSERT_TRUE(saved) << saved.reason();
  EXPECT_TRUE(imagesNear(*saved, drawn, 0));
  EXPECT_TRUE(host_.app()->requestClose([] {})) << "saved edits close at once";
}

TEST_F(DesktopHabitsTest, NoRatingPromptComesUpByItselfAndTheStoreIsTheSoftwareCentre) {
  launch();
  for (int share = 0; share < 5; ++share) {
    open(original_);
    press("Share");
    host_.wait(0.5);
    press("Copy");
    settle(1.5);
    ASSERT_EQ(editor(), nullptr) << "a completed share still ends the session";
    EXPECT_EQ(dynamic_cast<ReviewPromptSheet*>(Application::shared().topViewController()), nullptr)
        << "after share " << share + 1;
  }
  EXPECT_EQ(ReviewPrompt::promptsInPeriod(), 0);

  auto settings = std::make_shared<SettingsViewController>();
  settings->viewDidLoad();
  ASSERT_GE(settings->settings().size(), 2u);
  EXPECT_EQ(settings->settings()[1].first, "Software centre");
  EXPECT_EQ(settings->settings()[1].second.back(), "Rate us in the software centre");
}

}  // namespace
}  // namespace lv::test
