#pragma once
// The apps the more-apps screen lists, read from the resource file
// more_apps.plist: an array of entries in a fixed order, each a dictionary of
// strings. "{storePage}" and "{otherStorePage}" in any value stand for the
// deployment values of the same names, so this app's own entry follows them.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace lv {

struct OtherAppEntry {
  std::string appName;      // the row's title
  std::string appImg;       // its icon, an artwork name
  std::string appDesc;      // one line about it, under the title
  std::string appUrl;       // its page in the software centre (appstream://ID)
  std::string appWebUrl;    // its web page, where there is no software centre
  std::string appShareUrl;  // the text its share button shares
};

class OtherApps {
 public:
  OtherApps() = delete;

  static constexpr const char* kResource = "more_apps.plist";

  // The entries of the app's resource file.
  static Result<std::vector<OtherAppEntry>> load();
  // The entries of a property list file; fails with a reason on a file that
  // cannot be read or an entry that lacks a value.
  static Result<std::vector<OtherAppEntry>> loadFile(const std::filesystem::path& file);
};

}  // namespace lv
