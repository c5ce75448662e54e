#pragma once
// The per-user preference store: a key-value store of property-list values kept
// in one file, `preferences.plist` (XML property list) in the preferences folder
// ($XDG_CONFIG_HOME/lorvane, else ~/.config/lorvane, or what the host set).
//
// Typed getters give the defaults the app relies on: an absent boolean reads
// false, an absent integer 0, an absent float or double 0, an absent object
// nothing. Setters change the store in memory; `synchronize()` writes it out.
//
// The file is written atomically (a temporary file in the same folder, flushed to
// disk, then renamed over the old one), so a crash or a full disk leaves either
// the old or the new preferences, never half of them. A file that cannot be read
// or is not a property list of ours reads as empty and is moved aside as
// `preferences.plist.corrupt-<date>-<time>`, never overwritten. Safe from any
// thread.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/runtime/PropertyValue.h"

namespace lv {

class PreferencesStore {
 public:
  static constexpr const char* fileName = "preferences.plist";

  // The user's store, in `directory()`, loaded at first use.
  static PreferencesStore& standard();
  // Where the user's store lives. Hosts set it before first use; setting it later
  // reopens the standard store from the new folder (changes not yet synchronised
  // are dropped), which is how tests get a fresh store.
  static void setDirectory(std::filesystem::path directory);
  static std::filesystem::path directory();
  // $XDG_CONFIG_HOME/lorvane when that is an absolute path, else ~/.config/lorvane.
  static std::filesystem::path defaultDirectory();

  // A store on the preferences file in `directory` (which need not exist yet).
  explicit PreferencesStore(std::filesystem::path directory);
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  std::filesystem::path filePath() const;

  // Typed getters. Numbers convert among themselves (a stored real read as an
  // integer is truncated, a non-zero number reads as true), and a string holding
  // a number or "YES"/"true" reads as that number or true.
  bool boolForKey(const std::string& key) const;
  int64_t integerForKey(const std::string& key) const;
  float floatForKey(const std::string& key) const;
  double doubleForKey(const std::string& key) const;
  // A string, or a number's text; nothing otherwise.
  std::optional<std::string> stringForKey(const std::string& key) const;
  std::optional<Data> dataForKey(const std::string& key) const;
  std::optional<PropertyValue::Array> arrayForKey(const std::string& key) const;
  std::optional<PropertyValue::Dictionary> dictionaryForKey(const std::string& key) const;
  std::optional<PropertyValue> objectForKey(const std::string& key) const;

  void setBoolForKey(bool value, const std::string& key);
  void setIntegerForKey(int64_t value, const std::string& key);
  void setFloatForKey(float value, const std::string& key);
  void setDoubleForKey(double value, const std::string& key);
  // Stores any property-list value; storing nothing removes the key. Fails, and
  // changes nothing, when the value holds a colour (archive it first) or holds
  // nothing inside an array or dictionary.
  Status setObjectForKey(PropertyValue value, const std::string& key);
  void removeObjectForKey(const std::string& key);

  // Writes the store to disk when it changed since the last write. Fails with a
  // reason (and keeps the changes for the next try) when the folder or the file
  // cannot be written, or when an unreadable file could not be moved aside.
  Status synchronize();

  // Where an unreadable preferences file was moved when the store was loaded.
  std::optional<std::filesystem::path> setAsideFile() const;

  std::vector<std::string> keys() const;
  // Every stored preference, one per line in key order: `key = value`, with
  // archived values decoded (`key = archived Color(...)`).
  std::string dump() const;

 private:
  void load();
  void setPlainValue(PropertyValue value, const std::string& key);
  Status setAsideUnreadableFile();
  Status writeFile(const Data& bytes);
  const PropertyValue* find(const std::string& key) const;

  mutable std::mutex mutex_;
  std::filesystem::path directory_;
  PropertyValue::Dictionary values_;
  bool dirty_ = false;
  // An unreadable file is in the way and could not be moved aside: writing would
  // destroy it, so writes are refused until it can be moved.
  bool blockedByUnreadableFile_ = false;
  std::optional<std::filesystem::path> setAside_;

  void reopen(std::filesystem::path directory);
};

}  // namespace lv
