#pragma once
// Folders that hold what only the user should read (preferences, the photo
// library's index, downloaded copies): made with any missing parents and kept
// private to the user (0700), whatever the umask or an earlier version left.

#include <filesystem>
#include <system_error>

namespace lv {

class PrivateFolder {
 public:
  // Makes `folder` (and its missing parents) and gives it mode 0700. A folder
  // that already exists is made private too; an error only when it cannot be
  // made at all.
  static std::error_code create(const std::filesystem::path& folder);
};

}  // namespace lv
