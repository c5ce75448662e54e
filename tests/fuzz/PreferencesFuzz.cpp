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
    if (!store.setAsideFile() && !keys.empty()) {
      // What was read can be written and read again.
      store.setBoolForKey(true, "lorvane.fuzz.written");
      if (const Status written = store.synchronize(); !written) {
        problem = "a preferences file that loaded cannot be written back: " + written.reason();
      } else {
        PreferencesStore again(folder);
        auto reread = again.keys();
        auto expected = keys;
        expected.push_back("lorvane.fuzz.written");
        std::sort(reread.begin(), reread.end());
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        if (again.setAsideFile() || reread != expected) problem = "preferences written back read as other keys";
      }
    }
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  return problem;
}

}  // namespace lv::fuzz
