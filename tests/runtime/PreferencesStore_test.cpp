/*
 * Tests PreferencesStore, a key-value store over a folder. Typed getters and setters work in
 * memory, and synchronize writes the values to preferences.plist, where a new store on the same
 * folder reads them back. A file that cannot be read is moved aside under a
 * "preferences.plist.corrupt-" name, and the store starts empty. PreferencesStore::standard() is
 * one shared store that setDirectory reopens on another folder, and defaultDirectory picks the
 * folder from the environment. Each test uses its own temporary folder.
 */
#include "platform/runtime/PreferencesStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/runtime/KeyedArchiver.h"
#include "support/TempDir.h"

namespace lv {
namespace {

namespace fs = std::filesystem;
using Array = PropertyValue::Array;
using Dictionary = PropertyValue::Dictionary;

// Sorted, so comparisons do not depend on directory order.
std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Reads in binary so the bytes compare exactly, including the control and 0xff bytes the corrupt
// cases write.
std::string contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PreferencesStore, AbsentKeysReadAsThePlatformDefaults) {
  test::TempDir folder;
  PreferencesStore store(folder.path());
  EXPECT_FALSE(store.boolForKey("ISANOTHERRUN"));
  EXPECT_EQ(store.integerForKey("EDITORSELECTEDCONTROL"), 0);
  EXPECT_EQ(store.floatForKey("SELECTED_WIDTH"), 0.0f);
  EXPECT_EQ(store.doubleForKey("x"), 0.0);
  EXPECT_EQ(store.stringForKey("weburl"), std::nullopt);
  EXPECT_EQ(store.dataForKey("SELECTED_COLOR"), std::nullopt);
  EXPECT_EQ(store.arrayForKey("TOOLORDERS"), std::nullopt);
  EXPECT_EQ(store.objectForKey("deviceinfo"), std::nullopt);
  EXPECT_EQ(store.setAsideFile(), std::nullopt);
  // The folder holds no file and nothing was set, yet synchronize still reports success.
  EXPECT_TRUE(store.synchronize().ok()) << "nothing to write is not a failure";
}

TEST(PreferencesStore, EveryKindOfValueSurvivesANewStoreOnTheSameFolder) {
  test::TempDir folder;
  // Two levels are missing, so synchronize must create them before it writes.
  const fs::path dir = folder.path() / "not-yet-there" / "lorvane";
  const Array toolOrder = {Dictionary{{"Active Tools", Array{"Color", "Draw", "Blur"}}},
                           Dictionary{{"Disabled Tools", Array{}}}};
  // Colours are stored as archive bytes, that is, as data.
  const Data archived = *KeyedArchiver::archivedData(Color::fromBytes(181, 56, 71));
  {
    // The store lives only in this block, so again below reads what reached the disk, not what was
    // in memory.
    PreferencesStore store(dir);
    store.setBoolForKey(true, "ISANOTHERRUN");
    store.setIntegerForKey(-12, "EDITORSELECTEDCONTROL");
    store.setFloatForKey(2.7f, "SELECTED_WIDTH");
    // 0.1 + 0.2 is not exactly 0.3 in binary; the exact comparison later shows the double is kept
    // at full precision.
    store.setDoubleForKey(0.1 + 0.2, "precise");
    // The value holds <, > and &, which a text property list must escape and then restore.
    ASSERT_TRUE(store.setObjectForKey("https://example.org/a?b=<c>&d", "weburl").ok());
    ASSERT_TRUE(store.setObjectForKey(toolOrder, "TOOLORDERS").ok());
    ASSERT_TRUE(store.setObjectForKey(archived, "SELECTED_COLOR").ok());
    ASSERT_TRUE(store.setObjectForKey(Data{0, 1, 255}, "bytes").ok());
    ASSERT_TRUE(store.synchronize().ok());
  }
  PreferencesStore again(dir);
  EXPECT_TRUE(again.boolForKey("ISANOTHERRUN"));
  EXPECT_EQ(again.integerForKey("EDITORSELECTEDCONTROL"), -12);
  EXPECT_EQ(again.floatForKey("SELECTED_WIDTH"), 2.7f);
  EXPECT_EQ(again.doubleForKey("precise"), 0.1 + 0.2);
  EXPECT_EQ(again.stringForKey("weburl"), "https://example.org/a?b=<c>&d");
  EXPECT_EQ(again.arrayForKey("TOOLORDERS"), toolOrder);
  EXPECT_EQ(again.dataForKey("SELECTED_COLOR"), archived);
  EXPECT_EQ(again.dataForKey("bytes"), (Data{0, 1, 255}));
  // Typed getters do not turn a string into data; they give no value.
  EXPECT_EQ(again.dataForKey("weburl"), std::nullopt) << "a string is not data";
}

TEST(PreferencesStore, NumbersConvertAmongThemselvesLikeThePlatformsGetters) {
  test::TempDir folder;
  PreferencesStore store(folder.path());
  store.setDoubleForKey(3.9, "real");
  store.setIntegerForKey(2, "int");
  ASSERT_TRUE(store.setObjectForKey("YES", "yes").ok());
  ASSERT_TRUE(store.setObjectForKey("42", "text").ok());
  // 3.9 reads as integer 3, cut toward zero, and as true because it is not zero.
  EXPECT_EQ(store.integerForKey("real"), 3);
  EXPECT_TRUE(store.boolForKey("real"));
  EXPECT_EQ(store.floatForKey("int"), 2.0f);
  // The strings "YES" and "42" read as true and 42, and the integer 2 reads as the string "2".
  EXPECT_TRUE(store.boolForKey("yes"));
  EXPECT_EQ(store.integerForKey("text"), 42);
  EXPECT_EQ(store.stringForKey("int"), "2");
}

TEST(PreferencesStore, RemovingAndStoringNothingDeleteTheKey) {
  test::TempDir folder;
  PreferencesStore store(folder.path());
  store.setBoolForKey(true, "a");
  store.setBoolForKey(true, "b");
  store.removeObjectForKey("a");
  // Storing an empty PropertyValue deletes the key just as removeObjectForKey does, so after the
  // write a fresh store finds no keys.
  ASSERT_TRUE(store.setObjectForKey(PropertyValue(), "b").ok());
  ASSERT_TRUE(store.synchronize().ok());
  EXPECT_TRUE(PreferencesStore(folder.path()).keys().empty());
}

TEST(PreferencesStore, ValuesTheFileCannotHoldAreRefusedAndLeaveTheStoreAlone) {
  test::TempDir folder;
  PreferencesStore store(folder.path());
  store.setIntegerForKey(1, "kept");
  // A colour must be archived to data first; the refused set keeps the old value 1.
  EXPECT_FALSE(store.setObjectForKey(Color(1, 0, 0, 1), "kept").ok()) << "colours are stored archived";
  // An array with an empty value in it cannot be written, so the key is never added and the later
  // synchronize still succeeds.
  EXPECT_FALSE(store.setObjectForKey(Array{1, PropertyValue()}, "holes").ok());
  EXPECT_EQ(store.integerForKey("kept"), 1);
  EXPECT_EQ(store.objectForKey("holes"), std::nullopt);
  EXPECT_TRUE(store.synchronize().ok());
}

TEST(PreferencesStore, AtomicWriteLeavesOnlyThePreferencesFile) {
  test::TempDir folder;
  PreferencesStore store(folder.path());
  for (int i = 0; i < 3; ++i) {
    store.setIntegerForKey(i, "count");
    ASSERT_TRUE(store.synchronize().ok());
  }
  // Three writes leave no temporary file behind, and the file is readable and writable only by its
  // owner.
  EXPECT_EQ((std::vector<std::string>{"preferences.plist"}), filesIn(folder.path()));
  EXPECT_EQ(fs::status(store.filePath()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST(PreferencesStore, CorruptFileReadsAsEmptyIsSetAsideAndNeverOverwritten) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each case writes different unreadable bytes: text, an empty file, a cut-off dictionary, a
  // valid list whose root is not a dictionary, and a binary header followed by 0xff bytes.
  const Case cases[] = {
      {"garbage", "this is not a property list \x01\x02"},
      {"empty file", ""},
      {"cut short", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>ISANOTHERRUN</key>"},
      {"not a dictionary", "<?xml version=\"1.0\"?><plist version=\"1.0\"><string>x</string></plist>"},
      {"broken binary", "bplist00\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir folder;
    const fs::path file = folder.path() / PreferencesStore::fileName;
    std::ofstream(file, std::ios::binary) << c.bytes;

    PreferencesStore store(folder.path());
    EXPECT_TRUE(store.keys().empty());
    EXPECT_FALSE(store.boolForKey("ISANOTHERRUN"));
    // Opening the store moves the bad file aside rather than deleting it. The new name, in the
    // same folder, must start with the prefix, which rfind at position 0 checks.
    ASSERT_TRUE(store.setAsideFile());
    EXPECT_EQ(store.setAsideFile()->parent_path(), folder.path());
    EXPECT_EQ(store.setAsideFile()->filename().string().rfind("preferences.plist.corrupt-", 0), 0u);
    EXPECT_EQ(contentsOf(*store.setAsideFile()), c.bytes);

    // Writing afterwards creates a new preferences.plist and leaves the set-aside copy unchanged,
    // so the folder holds exactly two files.
    store.setBoolForKey(true, "ISANOTHERRUN");
    ASSERT_TRUE(store.synchronize().ok());
    EXPECT_TRUE(PreferencesStore(folder.path()).boolForKey("ISANOTHERRUN"));
    EXPECT_EQ(contentsOf(*store.setAsideFile()), c.bytes);
    EXPECT_EQ(filesIn(folder.path()).size(), 2u);
  }
}

TEST(PreferencesStore, TwoCorruptFilesInOneSecondGetTheirOwnNames) {
  test::TempDir folder;
  const fs::path file = folder.path() / PreferencesStore::fileName;
  std::ofstream(file) << "first";
  PreferencesStore first(folder.path());
  std::ofstream(file) << "second";
  // The first store has already moved its file away, so this store opens the new bad file. The two
  // set-aside names must differ even though they are made in quick succession.
  PreferencesStore second(folder.path());
  ASSERT_TRUE(first.setAsideFile() && second.setAsideFile());
  EXPECT_NE(*first.setAsideFile(), *second.setAsideFile());
  EXPECT_EQ(contentsOf(*first.setAsideFile()), "first");
  EXPECT_EQ(contentsOf(*second.setAsideFile()), "second");
}

TEST(PreferencesStore, UnwritableFolderReportsFailureAndKeepsTheChanges) {
  test::TempDir folder;
  // A file where the folder should be: no amount of permission gets past that.
  const fs::path blocker = folder.path() / "blocker";
  std::ofstream(blocker) << "x";
  // The store's folder would sit inside a regular file, so it can never be created.
  PreferencesStore store(blocker / "lorvane");
  store.setBoolForKey(true, "SaveImageAutomatically");
  Status written = store.synchronize();
  EXPECT_FALSE(written.ok());
  // The failure carries a reason that can be shown.
  EXPECT_FALSE(written.reason().empty());
  EXPECT_TRUE(store.boolForKey("SaveImageAutomatically"));
  // The value stays in memory and stays unsaved, so every later synchronize tries again and fails
  // again.
  EXPECT_FALSE(store.synchronize().ok()) << "still unsaved, so still reported";
}

TEST(PreferencesStore, StandardStoreFollowsTheHostsFolder) {
  test::TempDir first, second;
  PreferencesStore::setDirectory(first.path());
  PreferencesStore& store = PreferencesStore::standard();
  EXPECT_EQ(PreferencesStore::directory(), first.path());
  store.setIntegerForKey(5, "EDITORSELECTEDCONTROL");
  ASSERT_TRUE(store.synchronize().ok());

  PreferencesStore::setDirectory(second.path());
  // standard() keeps returning the same object. setDirectory reloads it from the new folder, which
  // is empty, so the key reads 0.
  EXPECT_EQ(&PreferencesStore::standard(), &store) << "references stay valid across a reopen";
  EXPECT_EQ(store.integerForKey("EDITORSELECTEDCONTROL"), 0);
  PreferencesStore::setDirectory(first.path());
  // Switching back reloads the 5 written to the first folder.
  EXPECT_EQ(store.integerForKey("EDITORSELECTEDCONTROL"), 5);
}

TEST(PreferencesStore, DefaultFolderFollowsXdgConfigHome) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  std::string savedValue = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
  EXPECT_EQ(PreferencesStore::defaultDirectory(), fs::path("/somewhere/config/lorvane"));
  // A relative XDG_CONFIG_HOME is ignored, and the folder falls back to .config under HOME.
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  // HOME keeps its value, or is set to /root when unset, so the expected path can be built from
  // it.
  setenv("HOME", getenv("HOME") ? getenv("HOME") : "/root", 1);
  EXPECT_EQ(PreferencesStore::defaultDirectory(), fs::path(getenv("HOME")) / ".config" / "lorvane");
  // Restores XDG_CONFIG_HOME to how the test found it, including unset.
  if (saved) {
    setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

TEST(PreferencesStore, DumpShowsEveryKeySortedWithArchivesDecoded) {
  test::TempDir folder;
  PreferencesStore store(folder.path());
  ASSERT_TRUE(store.setObjectForKey(*KeyedArchiver::archivedData(Color(1, 0.5, 0, 1)), "SELECTED_COLOR").ok());
  ASSERT_TRUE(
      store.setObjectForKey(*KeyedArchiver::archivedData(Dictionary{{"currentVersion", "2.4"}}), "deviceinfo").ok());
  store.setBoolForKey(true, "ISANOTHERRUN");
  store.setFloatForKey(3, "SELECTED_WIDTH");
  ASSERT_TRUE(store.setObjectForKey(Array{Dictionary{{"Active Tools", Array{"Color"}}}}, "TOOLORDERS").ok());
  ASSERT_TRUE(store.setObjectForKey(Data{0xab}, "raw").ok());
  // Keys sort by byte, so the upper-case keys come before deviceinfo and raw. Archived data is
  // decoded and marked archived, other data shows as hex in angle brackets, and the float 3 prints
  // as 3.0.
  EXPECT_EQ(store.dump(),
            "ISANOTHERRUN = true\n"
            "SELECTED_COLOR = archived Color(1.0, 0.5, 0.0, 1.0)\n"
            "SELECTED_WIDTH = 3.0\n"
            "TOOLORDERS = [{\"Active Tools\": [\"Color\"]}]\n"
            "deviceinfo = archived {\"currentVersion\": \"2.4\"}\n"
            "raw = <ab>\n");
}

}  // namespace
}  // namespace lv
