/*
 * Tests the launch preference steps: first-launch keys, an unchanged repeat launch, the update
 * migration and what stops it, repair of a stored tool order, drawing defaults, a failing write,
 * and version comparison. Each test works on a temporary folder, checking the live store and a
 * fresh read of that folder.
 */
#include "app/LaunchPreferences.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/AppInfo.h"
#include "base/InitialSetupHelper.h"
#include "base/PreferencesHelper.h"
#include "base/VersionCompare.h"
#include "editor/ToolCatalog.h"
#include "platform/runtime/KeyedArchiver.h"
#include "support/TempDir.h"

namespace lv {
namespace {

class LaunchPreferencesTest : public ::testing::Test {
 protected:
  // Runs before each test so the steps start from an empty folder and no test sees another's
  // writes.
  void SetUp() override { PreferencesStore::setDirectory(dir_.path()); }
  // A new store on the same folder: what the next launch of the app reads.
  PreferencesStore reread() { return PreferencesStore(dir_.path()); }
  PreferencesStore& prefs() { return PreferencesStore::standard(); }
  test::TempDir dir_;
};

// The default active tools plus Blur and Focus; with 14 names expected below, the catalogue's
// default active list holds 12.
std::vector<std::string> fullDefault() {
  auto active = ToolCatalog::defaultToolOrder().activeTools;
  active.push_back("Blur");
  active.push_back("Focus");
  return active;
}

TEST_F(LaunchPreferencesTest, FirstLaunchWritesExactlyTheDefaults) {
  runLaunchPreferenceSteps();
  PreferencesStore stored = reread();
  EXPECT_EQ(stored.keys(), (std::vector<std::string>{"ISANOTHERRUN", "SaveImageAutomatically",
                                                     "SavedImageAutomaticallyVal", "TOOLORDERS", "deviceinfo"}));
  ASSERT_EQ(stored.arrayForKey("TOOLORDERS")->size(), 2u);
  EXPECT_EQ(InitialSetupHelper::getToolOrder(), (ToolOrder{fullDefault(), {}}));
  EXPECT_EQ(fullDefault().size(), 14u);
  EXPECT_TRUE(stored.boolForKey("ISANOTHERRUN"));
  EXPECT_FALSE(stored.boolForKey("SaveImageAutomatically"));
  EXPECT_TRUE(stored.boolForKey("SavedImageAutomaticallyVal"));
  EXPECT_EQ(PreferencesHelper::getAppVersionPreference(), appBundleVersion());
}

TEST_F(LaunchPreferencesTest, SecondLaunchOfTheSameVersionChangesNothing) {
  runLaunchPreferenceSteps();
  // The dump covers the whole store, so any key the second run adds or changes fails the
  // comparison.
  const std::string before = prefs().dump();
  runLaunchPreferenceSteps();
  EXPECT_EQ(prefs().dump(), before);
}

TEST_F(LaunchPreferencesTest, UpdateKeepsADisabledToolDisabledAndAutoSaveOn) {
  // A returning user on stored version 2.3, with Blur disabled and the auto-save value set to 2
  // then 1; this setup must count as needing migration.
  InitialSetupHelper::setToolOrder({{"Draw", "Crop"}, {"Blur"}});
  prefs().setBoolForKey(true, "ISANOTHERRUN");
  InitialSetupHelper::setSaveImageAutomaticallyValue(2);
  InitialSetupHelper::setSaveImageAutomaticallyValue(1);
  PreferencesHelper::setDeviceSettingsInfo({{"currentVersion", "2.3"}});
  ASSERT_TRUE(PreferencesHelper::isMigrationNeeded());

  runLaunchPreferenceSteps();
  // The migration appends Focus to the active tools and leaves the disabled Blur where it is.
  EXPECT_EQ(InitialSetupHelper::getToolOrder(), (ToolOrder{{"Draw", "Crop", "Focus"}, {"Blur"}}));
  EXPECT_TRUE(InitialSetupHelper::getSaveImageAutomaticallyValue());
  EXPECT_EQ(PreferencesHelper::getAppVersionPreference(), appBundleVersion());
}

TEST_F(LaunchPreferencesTest, HigherStoredVersionMeansNoMigration) {
  // With 2.10 stored, the steps neither migrate the default order nor overwrite the stored version
  // with the bundle's.
  PreferencesHelper::setDeviceSettingsInfo({{"currentVersion", "2.10"}});
  InitialSetupHelper::setToolOrderOnFirstLaunch(ToolCatalog::defaultToolOrder());
  runLaunchPreferenceSteps();
  EXPECT_EQ(InitialSetupHelper::getToolOrder(), ToolCatalog::defaultToolOrder());
  EXPECT_EQ(PreferencesHelper::getAppVersionPreference(), "2.10");
}

TEST_F(LaunchPreferencesTest, UnreadableDeviceInfoReadsEmptyAndMigratesAgain) {
  // Three bytes that are no archive: the device info reads as empty, and empty info counts as
  // needing migration.
  ASSERT_TRUE(prefs().setObjectForKey(Data{1, 2, 3}, "deviceinfo").ok());
  EXPECT_TRUE(PreferencesHelper::getDeviceSettingsInfo().empty());
  EXPECT_TRUE(PreferencesHelper::isMigrationNeeded());
}

// A returning user (no first launch, no update) whose stored order is unusable
// gets what a new user gets; duplicates go, the first place kept; a whole
// order stays as it is.
TEST_F(LaunchPreferencesTest, AnUnusableStoredToolOrderIsRepairedAtLaunch) {
  using Array = PropertyValue::Array;
  using Dictionary = PropertyValue::Dictionary;
  // Builds the stored shape: an array of two dictionaries, the active names under "Active Tools"
  // first and the disabled ones under "Disabled Tools" second.
  const auto stored = [](Array active, Array disabled) {
    return PropertyValue(Array{Dictionary{{"Active Tools", active}}, Dictionary{{"Disabled Tools", disabled}}});
  };
  const ToolOrder newUser{fullDefault(), {}};
  // In the duplicates case the second Draw and the second Focus are dropped, and Crop leaves the
  // disabled list because its first place is active, giving Draw, Crop, Blur and then Focus.
  const struct {
    const char* what;
    std::optional<PropertyValue> value;
    ToolOrder expected;
  } cases[] = {
      {"missing", std::nullopt, newUser},
      {"a string", PropertyValue("Draw"), newUser},
      {"one list only", PropertyValue(Array{Dictionary{{"Active Tools", Array{"Draw"}}}}), newUser},
      {"a number among the names", stored({"Draw", 3}, {}), newUser},
      {"lists under the wrong keys",
       PropertyValue(Array{Dictionary{{"Disabled Tools", Array{"Draw"}}}, Dictionary{{"Active Tools", Array{"Crop"}}}}),
       newUser},
      {"duplicates", stored({"Draw", "Crop", "Draw", "Blur"}, {"Crop", "Focus", "Focus"}),
       ToolOrder{{"Draw", "Crop", "Blur"}, {"Focus"}}},
      {"whole", stored({"Draw"}, {"Blur", "Focus"}), ToolOrder{{"Draw"}, {"Blur", "Focus"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh folder with the run flag and saved version set, so the launch is
    // neither a first run nor an update and only the repair can change the order.
    test::TempDir dir;
    PreferencesStore::setDirectory(dir.path());
    prefs().setBoolForKey(true, "ISANOTHERRUN");
    PreferencesHelper::savedAppVersionPreference();
    if (c.value) ASSERT_TRUE(prefs().setObjectForKey(*c.value, "TOOLORDERS"));
    ASSERT_TRUE(prefs().synchronize());
    runLaunchPreferenceSteps();
    EXPECT_EQ(InitialSetupHelper::getToolOrder(), c.expected);
    // A fresh read of the folder matching the live store shows the repaired order reached the
    // disk.
    EXPECT_EQ(PreferencesStore(dir.path()).dump(), prefs().dump()) << "flushed";
  }
}

TEST_F(LaunchPreferencesTest, DrawingColourAndWidthDefaultsAndRoundTrip) {
  EXPECT_EQ(InitialSetupHelper::getColorPadDrawingColor(), Color::fromBytes(181, 56, 71));
  EXPECT_FLOAT_EQ(InitialSetupHelper::getColorPadDrawingWidth(), 3.0f);
  // A width of 0 reads back as the default 3.
  InitialSetupHelper::setColorDrawingWidth(0.0f);
  EXPECT_FLOAT_EQ(InitialSetupHelper::getColorPadDrawingWidth(), 3.0f);
  InitialSetupHelper::setColorDrawingWidth(7.5f);
  InitialSetupHelper::setColorDrawingColor(Color(0.1, 0.2, 0.3, 1));
  EXPECT_FLOAT_EQ(reread().floatForKey("SELECTED_WIDTH"), 7.5f);
  EXPECT_EQ(InitialSetupHelper::getColorPadDrawingColor(), Color(0.1, 0.2, 0.3, 1));
  // A stored archive of something else falls back to the default colour.
  ASSERT_TRUE(prefs().setObjectForKey(*KeyedArchiver::archivedData(PropertyValue("red")), "SELECTED_COLOR").ok());
  EXPECT_EQ(InitialSetupHelper::getColorPadDrawingColor(), Color::fromBytes(181, 56, 71));
}

TEST_F(LaunchPreferencesTest, AWriteThatFailsKeepsTheValueAndSaysWhyOnStandardError) {
  // A file stands where the preferences folder should be made.
  std::ofstream(dir_ / "blocked") << "not a folder";
  // The folder's parent is a file, so creating the folder fails on the first write.
  PreferencesStore::setDirectory(dir_ / "blocked" / "prefs");
  testing::internal::CaptureStderr();
  InitialSetupHelper::setColorDrawingWidth(5.0f);
  const std::string said = testing::internal::GetCapturedStderr();
  // rfind from position 0 matches only at the start, so this checks that the message begins with
  // that prefix.
  EXPECT_EQ(said.rfind("lorvane: preferences: could not create the preferences folder", 0), 0u) << said;
  EXPECT_FLOAT_EQ(InitialSetupHelper::getColorPadDrawingWidth(), 5.0f) << "kept for the next flush";
}

TEST(VersionCompare, NumericRuns) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  for (const Case& c : {Case{"2.10", "2.9", 1}, Case{"2.4", "2.4", 0}, Case{"2.4", "2.4.1", -1}, Case{"10", "9", 1},
                        Case{"2.04", "2.4", 0}, Case{"1.a", "1.b", -1}}) {
    // Only the sign is checked: numeric runs compare as numbers, so 2.10 is above 2.9 and 2.04
    // equals 2.4, and a longer version with the same start is below.
    const int r = compareVersions(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

}  // namespace
}  // namespace lv
