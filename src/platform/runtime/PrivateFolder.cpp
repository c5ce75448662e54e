#include "platform/runtime/PrivateFolder.h"

namespace lv {

std::error_code PrivateFolder::create(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return ec;
  // A folder of someone else's (a shared --cache folder) keeps its mode: only
  // its owner can change it, and that failure is no reason to stop.
  std::error_code ignored;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ignored);
  return {};
}

}  // namespace lv
