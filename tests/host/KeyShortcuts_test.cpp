// Keyboard shortcuts land on the button a user sees, and only while it shows,
// is enabled and would get the tap; Escape never ends the editing session.

#include "host/common/KeyShortcuts.h"

#include <gtest/gtest.h>

#include "editor/EditorFixture.h"
#include "platform/graphics/Bitmap.h"
#include "platform/services/ImagePickerController.h"
#include "platform/services/ShareSheetController.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "settings/HelpWebViewController.h"
#include "support/FreshApp.h"

namespace lv {
namespace {

class KeyShortcutsTest : public test::EditorTest {
 protected:
  // The label of the control the shortcut taps now, "" when it has none.
  std::string targetOf(KeyShortcut shortcut) {
    auto found = KeyShortcuts::target(*host_.window(), shortcut);
    if (!found) return "";
    if (found->popover) return "<popover>";
    if (found->help) return "<help>";
    return found->view->accessibilityLabel();
  }
  bool perform(KeyShortcut shortcut) {
    const bool acted = KeyShortcuts::perform(
        *host_.window(), shortcut, [this](Point p) { host_.tap(p); }, [this] { EXPECT_TRUE(host_.app()->showHelp()); });
    host_.wait(0.6);
    return acted;
  }
  static ViewController* top() { return Application::shared().topViewController(); }

  static Image smallPicture() {
    auto bitmap = Bitmap::create(80, 60);
    return Image(bitmap);
  }
};

TEST_F(KeyShortcutsTest, HomeScreenOpensThePickerAndEscapeCancelsIt) {
  launch();
  host_.wait(1);
  EXPECT_EQ(targetOf(KeyShortcut::OpenPicture), "Photo Library");
  EXPECT_EQ(targetOf(KeyShortcut::Undo), "");
  EXPECT_EQ(targetOf(KeyShortcut::Apply), "");
  EXPECT_EQ(targetOf(KeyShortcut::Escape), "");
  EXPECT_FALSE(perform(KeyShortcut::Escape));

  ASSERT_TRUE(perform(KeyShortcut::OpenPicture));
  ASSERT_NE(ImagePickerController::visiblePicker(), nullptr);
  // The home screen's button lies under the picker: Ctrl+O does nothing more.
  EXPECT_EQ(targetOf(KeyShortcut::OpenPicture), "");
  EXPECT_EQ(targetOf(KeyShortcut::Escape), "Cancel");
  ASSERT_TRUE(perform(KeyShortcut::Escape));
  EXPECT_EQ(ImagePickerController::visiblePicker(), nullptr);
}

TEST_F(KeyShortcutsTest, HelpShowsOnlyOverTheUncoveredHomeScreen) {
  const auto helpShows = [] {
    auto* nav = dynamic_cast<NavigationController*>(top());
    return nav && dynamic_cast<HelpWebViewController*>(nav->topViewController());
  };
  launch();
  host_.wait(1);
  EXPECT_EQ(targetOf(KeyShortcut::Help), "<help>");
  ASSERT_TRUE(perform(KeyShortcut::Help));
  ASSERT_TRUE(helpShows());
  // The help page covers the home screen: F1 does nothing more.
  EXPECT_EQ(targetOf(KeyShortcut::Help), "");
  EXPECT_FALSE(perform(KeyShortcut::Help));
  press("Done");
  host_.wait(1);
  ASSERT_FALSE(helpShows());

  press("Camera");  // no camera here: an alert covers the home screen
  host_.wait(0.5);
  ASSERT_NE(dynamic_cast<AlertController*>(top()), nullptr);
  EXPECT_EQ(targetOf(KeyShortcut::Help), "");
  ASSERT_TRUE(perform(KeyShortcut::Escape));

  open(smallPicture());  // nor over the editor
  EXPECT_EQ(targetOf(KeyShortcut::Help), "");
  EXPECT_FALSE(perform(KeyShortcut::Help));
  EXPECT_NE(editor(), nullptr);
}

TEST_F(KeyShortcutsTest, EscapeClosesAnAlertByItsOnlyAction) {
  launch();
  host_.wait(1);
  press("Camera");
  host_.wait(0.5);
  ASSERT_NE(dynamic_cast<AlertController*>(top()), nullptr);
  EXPECT_EQ(targetOf(KeyShortcut::OpenPicture), "");  // covered by the alert
  EXPECT_EQ(targetOf(KeyShortcut::Escape), "OK");
  ASSERT_TRUE(perform(KeyShortcut::Escape));
  EXPECT_EQ(dynamic_cast<AlertController*>(top()), nullptr);
}

TEST_F(KeyShortcutsTest, EditorKeysApplyAndCloseTheShareSheetButNeverCancelTheSession) {
  launch();
  open(smallPicture());
  // Idle mode: the editor's "Cancel" shows, yet Escape has nothing to close.
  EXPECT_EQ(targetOf(KeyShortcut::Escape), "");
  EXPECT_EQ(targetOf(KeyShortcut::Apply), "");
  EXPECT_FALSE(perform(KeyShortcut::Escape));
  ASSERT_NE(editor(), nullptr);

  tool("Rotate");
  press("Rotate Right");
  EXPECT_EQ(targetOf(KeyShortcut::Escape), "");
  EXPECT_EQ(targetOf(KeyShortcut::Apply), "Apply");
  ASSERT_TRUE(perform(KeyShortcut::Apply));
  EXPECT_EQ(targetOf(KeyShortcut::Apply), "");
  EXPECT_EQ(editor()->getTargetImage().size(), Size(60, 80));

  press("Share");
  host_.wait(0.5);
  ASSERT_NE(dynamic_cast<ShareSheetController*>(top()), nullptr);
  EXPECT_EQ(targetOf(KeyShortcut::Escape), "Cancel");
  ASSERT_TRUE(perform(KeyShortcut::Escape));
  EXPECT_EQ(dynamic_cast<ShareSheetController*>(top()), nullptr);
  EXPECT_NE(editor(), nullptr);  // the session goes on
}

// Strokes do not exist yet: the mapping onto the editor's "Undo" is what can be
// checked, and that pressing it leaves the session open.
TEST_F(KeyShortcutsTest, UndoPressesTheEditorsUndoWhileItShows) {
  launch();
  open(smallPicture());
  EXPECT_EQ(targetOf(KeyShortcut::Undo), "");  // idle mode has none
  tool("Draw");
  EXPECT_EQ(targetOf(KeyShortcut::Undo), "Undo");
  ASSERT_TRUE(perform(KeyShortcut::Undo));
  EXPECT_NE(editor(), nullptr);
}

TEST_F(KeyShortcutsTest, EscapeClosesTheShareSheetPopoverOnThePad) {
  test::freshApp("ipad");
  launch();
  open(smallPicture());
  press("Share");
  settle();
  ASSERT_NE(dynamic_cast<ShareSheetController*>(top()), nullptr);
  const std::string target = targetOf(KeyShortcut::Escape);
  EXPECT_EQ(target, "<popover>");  // no "Cancel" in the popover: closed as a tap outside would
  ASSERT_TRUE(perform(KeyShortcut::Escape));
  settle();
  EXPECT_EQ(dynamic_cast<ShareSheetController*>(top()), nullptr);
  EXPECT_NE(editor(), nullptr);
}

}  // namespace
}  // namespace lv
