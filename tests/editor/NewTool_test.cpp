// A new tool is its own files plus one catalogue row: the stand-in "Stamp" tool
// (StampTool.h) is installed beside the app's rows, and the update that brings
// it puts it in the tool order, the editor's tool bar shows it, opens it and
// takes its picture on "Apply".

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/LaunchPreferences.h"
#include "base/InitialSetupHelper.h"
#include "base/PreferencesHelper.h"
#include "editor/EditorFixture.h"
#include "editor/StampTool.h"
#include "platform/graphics/Artwork.h"
#include "platform/graphics/Resources.h"
#include "platform/ui/Button.h"
#include "support/PixelAssert.h"
#include "tools/ToolCatalogRows.h"

namespace lv::test {
namespace {

std::vector<std::string> fourteenTools() {
  return {"Color",  "Draw",   "Arrow", "Circle", "Rectangle", "Line", "Triangle",
          "Number", "Rotate", "Curv",  "Text",   "Crop",      "Blur", "Focus"};
}

// The app's rows and the stamp's, with the stamp's icons in a resources folder of
// the test's own (the app's resources, linked, plus two icons).
class NewToolTest : public EditorTest {
 protected:
  NewToolTest() {
    const std::filesystem::path app = Resources::directory();
    std::filesystem::create_directories(resources_ / "artwork");
    for (const auto& entry : std::filesystem::directory_iterator(app))
      if (entry.path().filename() != "artwork")
        std::filesystem::create_symlink(entry.path(), resources_ / entry.path().filename());
    for (const auto& entry : std::filesystem::directory_iterator(app / "artwork"))
      std::filesystem::create_symlink(entry.path(), resources_ / "artwork" / entry.path().filename());
    std::filesystem::create_symlink(app / "artwork" / "blur_iPhone.svg", resources_ / "artwork" / "stamp_iPhone.svg");
    std::filesystem::create_symlink(app / "artwork" / "blur.svg", resources_ / "artwork" / "stamp.svg");
    setenv("LORVANE_RESOURCES", resources_.path().c_str(), 1);
    Artwork::clearCache();

    const auto appRows = toolCatalogRows();
    rows_.assign(appRows.begin(), appRows.end());
    rows_.push_back(kStampRow);
  }
  ~NewToolTest() override {
    unsetenv("LORVANE_RESOURCES");
    Artwork::clearCache();
    installToolCatalog();
  }

  void installWithStamp() { ToolCatalog::install(rows_); }

  TempDir resources_;
  std::vector<ToolCatalogEntry> rows_;
};

TEST_F(NewToolTest, TheUpdateThatBringsItAddsItAndTheEditorDrivesIt) {
  // The app as it was at 2.3, with the fourteen tools; then the update.
  launch();
  installWithStamp();
  ASSERT_EQ(InitialSetupHelper::getToolOrder(), (ToolOrder{fourteenTools(), {}}));
  PreferencesHelper::setDeviceSettingsInfo({{"currentVersion", "2.3"}});
  runLaunchPreferenceSteps();
  std::vector<std::string> updated = fourteenTools();
  updated.push_back("Stamp");
  EXPECT_EQ(InitialSetupHelper::getToolOrder(), (ToolOrder{updated, {}}));
  // Nothing of the rest moved: the first launch's order is still the twelve.
  EXPECT_EQ(ToolCatalog::defaultToolOrder().activeTools.size(), 12u);

  const Image picture = solidImage(100, 80, Color(0, 0, 1, 1));
  open(picture);
  EditorViewController* e = editor();
  const auto& bar = e->tabbarScrollView()->subviews();
  ASSERT_EQ(bar.size(), 15u);
  auto* stamp = dynamic_cast<Button*>(bar.back().get());
  ASSERT_NE(stamp, nullptr);
  EXPECT_EQ(stamp->tag(), 15);
  EXPECT_EQ(stamp->accessibilityLabel(), "Stamp");
  EXPECT_GT(stamp->frame().width(), 0);
  EXPECT_EQ(stamp->tintColor(), Color::whiteColor());

  tool("Stamp");
  ASSERT_NE(dynamic_cast<StampPad*>(e->padForTool("Stamp")), nullptr);
  EXPECT_EQ(navigationTitles(), (std::vector<std::string>{"Editor", "Apply"}));
  press("Apply");
  EXPECT_EQ(e->padForTool("Stamp"), nullptr);
  const Image result = e->resultImage();
  ASSERT_EQ(result.size(), picture.size());
  EXPECT_TRUE(pixelNear(shownPixelAt(result, 5, 5), {255, 0, 0, 255}, 1));
  EXPECT_TRUE(pixelNear(shownPixelAt(result, 50, 40), {0, 0, 255, 255}, 1));
  ASSERT_EQ(SharedModel::sharedInstance().tempImages().size(), 1u);
  EXPECT_TRUE(SharedModel::sharedInstance().tempImages().back().isSame(result));

  // A user who disabled it keeps it disabled through the next update.
  InitialSetupHelper::setToolOrder({fourteenTools(), {"Stamp"}});
  PreferencesHelper::setDeviceSettingsInfo({{"currentVersion", "2.3"}});
  runLaunchPreferenceSteps();
  EXPECT_EQ(InitialSetupHelper::getToolOrder(), (ToolOrder{fourteenTools(), {"Stamp"}}));
}

TEST_F(NewToolTest, APlaceInTheDefaultOrderPutsItThereAtFirstLaunch) {
  ToolCatalogEntry placed = kStampRow;
  placed.addedByUpdate = nullptr;
  placed.defaultOrderPlace = 13;
  rows_.back() = placed;
  installWithStamp();
  PreferencesStore::setDirectory(dir_ / "first");
  runLaunchPreferenceSteps();
  // After "Crop" (place 12), before the tools updates brought.
  std::vector<std::string> expected = fourteenTools();
  expected.insert(expected.begin() + 12, "Stamp");
  EXPECT_EQ(InitialSetupHelper::getToolOrder(), (ToolOrder{expected, {}}));
}

}  // namespace
}  // namespace lv::test
