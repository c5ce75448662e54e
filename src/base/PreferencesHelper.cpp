/*
 * Wraps the standard preferences store: flushing, archiving objects under keys, and reading
 * archived dictionaries back. The device settings dictionary is one such archive, and its
 * "currentVersion" entry drives the migration check. That check orders the stored version against
 * the app's version with compareVersions.
 */
#include "base/PreferencesHelper.h"

#include "base/AppInfo.h"
#include "base/VersionCompare.h"
#include "platform/runtime/KeyedArchiver.h"
#include "platform/runtime/KeyedUnarchiver.h"

namespace lv {

namespace {
constexpr const char* kCurrentVersion = "currentVersion";
}

PreferencesStore& PreferencesHelper::getSharedUserPreferences() { return PreferencesStore::standard(); }

// No preference write is reported to the user; a store that cannot be written
// (a read-only or full disk) keeps the changes in memory, retries at the next
// flush, and says why on standard error.
void PreferencesHelper::savedPreferences() { logIfFailed(getSharedUserPreferences().synchronize(), "preferences"); }

void PreferencesHelper::addArchivedDataToPreferencerForKey(const PropertyValue& object, const std::string& key) {
  std::optional<Data> data = KeyedArchiver::archivedData(object);
  // On an archiving failure the stored value is kept and no flush happens.
  if (!data) return;
  logIfFailed(getSharedUserPreferences().setObjectForKey(std::move(*data), key), "preferences");
  savedPreferences();
}

std::optional<PreferencesHelper::Dictionary> PreferencesHelper::getArchivedDataArrayFromPreferencerForKey(
    const std::string& key) {
  std::optional<Data> data = getSharedUserPreferences().dataForKey(key);
  if (!data) return std::nullopt;
  return KeyedUnarchiver::unarchivedDictionary(*data);
}

void PreferencesHelper::setDeviceSettingsInfo(const Dictionary& info) {
  addArchivedDataToPreferencerForKey(PropertyValue(info), PreferenceKey::deviceInfo);
}

PreferencesHelper::Dictionary PreferencesHelper::getDeviceSettingsInfo() {
  return getArchivedDataArrayFromPreferencerForKey(PreferenceKey::deviceInfo).value_or(Dictionary{});
}

std::optional<std::string> PreferencesHelper::getAppVersionPreference() {
  const Dictionary info = getDeviceSettingsInfo();
  auto it = info.find(kCurrentVersion);
  // A stored value that is not a string counts as no version.
  if (it == info.end() || !it->second.string()) return std::nullopt;
  return *it->second.string();
}

bool PreferencesHelper::isMigrationNeeded() {
  const std::optional<std::string> stored = getAppVersionPreference();
  // Example: stored "2.9" against app "2.10" compares negative, so migration is needed.
  return !stored || compareVersions(*stored, appBundleVersion()) < 0;
}

void PreferencesHelper::savedAppVersionPreference() {
  const std::optional<std::string> stored = getAppVersionPreference();
  // The stored version is never lowered. Rewriting the read dictionary keeps its other device
  // settings entries.
  if (stored && compareVersions(*stored, appBundleVersion()) >= 0) return;
  Dictionary info = getDeviceSettingsInfo();
  info[kCurrentVersion] = appBundleVersion();
  setDeviceSettingsInfo(info);
}

}  // namespace lv
