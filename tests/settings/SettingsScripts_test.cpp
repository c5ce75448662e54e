// Runs the settings screens' end-to-end script of tests/e2e through the headless
// host with the real app, and checks what it leaves behind: the stored
// preferences, the clipboard and the editor opened afterwards.

#include <gtest/gtest.h>

#include "base/InitialSetupHelper.h"
#include "editor/EditorFixture.h"
#include "platform/services/Clipboard.h"
#include "platform/ui/Button.h"
#include "settings/OtherApps.h"
#include "support/PixelAssert.h"

namespace lv::test {
namespace {

using SettingsScriptsTest = EditorTest;

TEST_F(SettingsScriptsTest, ToolOrderAutoSaveAndSharingAnotherApp) {
  const Status s = runE2eScript("settings.lvs", gradientImage(90, 60));
  ASSERT_TRUE(s) << s.reason();

  const ToolOrder expected{{"Crop", "Color", "Draw", "Arrow", "Circle", "Rectangle", "Line", "Triangle", "Number",
                            "Curv", "Text", "Focus", "Rotate"},
                           {"Blur"}};
  EXPECT_EQ(InitialSetupHelper::getToolOrder(), expected);
  EXPECT_TRUE(InitialSetupHelper::getSaveImageAutomaticallyValue());
  EXPECT_EQ(Clipboard::general().string(), OtherApps::load().value().at(2).appShareUrl);

  // The editor opened afterwards shows the tools in the new order.
  ASSERT_NE(editor(), nullptr);
  std::vector<int> tags;
  for (const auto& v : editor()->tabbarScrollView()->subviews())
    if (auto* b = dynamic_cast<Button*>(v.get())) tags.push_back(b->tag());
  EXPECT_EQ(tags, (std::vector<int>{12, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 14, 9}));
  for (const char* shot : {"settings.png", "tool-order-confirm.png", "tool-order-disabled.png", "more-apps.png",
                           "share-text.png", "editor.png"})
    EXPECT_TRUE(std::filesystem::exists(dir_ / "shots" / shot)) << shot;
}

}  // namespace
}  // namespace lv::test
