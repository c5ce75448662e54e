#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "FuzzEntries.h"
#include "platform/runtime/PreferencesStore.h"

namespace lv::fuzz {

namespace {

namespace fs = std::filesystem;

// A folder of this process's own, emptied for each input.
fs::path scratchFolder() {
  static const fs::path folder = [] {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("lorvane-fuzz-preferences-" + std::to_string(::getpid()));
  }();
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  return folder;
}

// Keys read, sorted.
std::vector<std::string> sortedKeys(const PreferencesStore& store) {
  auto keys = store.keys();
  std::sort(keys.begin(), keys.end());
  return keys;
}

// A store that loaded its file writes it back, and what it wrote loads; written
// and loaded once more, the keys stay as they were. (The first writing may
// change keys: a text that is not UTF-8 gets U+FFFD for its invalid bytes.)
std::string writesBackAndSettles(PreferencesStore& store, const fs::path& folder) {
  store.setBoolForKey(true, "lorvane.fuzz.first");
  if (const Status written = store.synchronize(); !written)
    return "a preferences file that loaded cannot be written back: " + written.reason();
  PreferencesStore second(folder);
  if (second.setAsideFile()) return "preferences written back do not load";
  auto expected = sortedKeys(second);
  second.setBoolForKey(true, "lorvane.fuzz.second");
  if (const Status written = second.synchronize(); !written)
    return "preferences written once cannot be written again: " + written.reason();
  PreferencesStore third(folder);
  if (third.setAsideFile()) return "preferences written twice do not load";
  expected.push_back("lorvane.fuzz.second");
  std::sort(expected.begin(), expected.end());
  expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
  if (sortedKeys(third) != expected) return "preferences written twice read as other keys";
  return {};
}

}  // namespace

std::string preferences(const uint8_t* data, size_t size) {
  const fs::path folder = scratchFolder();
  std::ofstream(folder / PreferencesStore::fileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::string problem;
  {
    PreferencesStore store(folder);
    const auto keys = store.keys();
    for (const std::string& key : keys) {
      (void)store.boolForKey(key);
      (void)store.integerForKey(key);
      (void)store.floatForKey(key);
      (void)store.doubleForKey(key);
      (void)store.stringForKey(key);
      (void)store.dataForKey(key);
      (void)store.arrayForKey(key);
      (void)store.dictionaryForKey(key);
      (void)store.objectForKey(key);
    }
    (void)store.dump();
    if (!store.setAsideFile() && !keys.empty()) problem = writesBackAndSettles(store, folder);
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  return problem;
}

}  // namespace lv::fuzz
