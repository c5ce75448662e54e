#pragma once
// The single place of the keys of the user's preferences and of the archived
// values among them (the device settings dictionary, archived objects).

#include <optional>
#include <string>

#include "platform/runtime/PreferencesStore.h"

namespace lv {

namespace PreferenceKey {
inline constexpr const char* toolOrders = "TOOLORDERS";
inline constexpr const char* isAnotherRun = "ISANOTHERRUN";
inline constexpr const char* selectedColor = "SELECTED_COLOR";
inline constexpr const char* selectedWidth = "SELECTED_WIDTH";
inline constexpr const char* saveImageAutomatically = "SaveImageAutomatically";
inline constexpr const char* savedImageAutomaticallyVal = "SavedImageAutomaticallyVal";
inline constexpr const char* editorSelectedControl = "EDITORSELECTEDCONTROL";
inline constexpr const char* deviceInfo = "deviceinfo";
inline constexpr const char* isSecondRun = "ISSECONDRUN";
inline constexpr const char* webUrl = "weburl";
}  // namespace PreferenceKey

class PreferencesHelper {
 public:
  using Dictionary = PropertyValue::Dictionary;

  static PreferencesStore& getSharedUserPreferences();
  // Flushes the store to disk.
  static void savedPreferences();

  // Archives `object` and stores the archive under `key` (then flushes); when
  // archiving yields nothing the stored value stays as it was.
  static void addArchivedDataToPreferencerForKey(const PropertyValue& object, const std::string& key);
  // The dictionary archived under `key`, or nothing when nothing is stored there
  // or it does not decode as a dictionary.
  static std::optional<Dictionary> getArchivedDataArrayFromPreferencerForKey(const std::string& key);

  static void setDeviceSettingsInfo(const Dictionary& info);
  // The device settings dictionary; empty when none is stored or it cannot be read.
  static Dictionary getDeviceSettingsInfo();

  static std::optional<std::string> getAppVersionPreference();
  // True when no version is stored or the stored one is lower than the app's.
  static bool isMigrationNeeded();
  // Records the app's version unless a version at least as high is stored.
  static void savedAppVersionPreference();
};

}  // namespace lv
