#pragma once
// Where the share sheet's file activity writes when the host shows no file
// chooser (the headless host's `share DIR`).

#include <filesystem>
#include <optional>

namespace lv {

class ShareTargets {
 public:
  static std::optional<std::filesystem::path> filesFolder();
  static void setFilesFolder(std::filesystem::path folder);
};

}  // namespace lv
