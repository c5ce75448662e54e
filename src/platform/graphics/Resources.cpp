/*
 * Finds the resources folder by trying a fixed list of folders on every call, then builds the
 * locale folder and resource paths from what it finds.
 */
#include "platform/graphics/Resources.h"

#include <cstdlib>
#include <system_error>

namespace lv {

namespace {

bool isDirectory(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_directory(p, ec);
}

// For /opt/x/bin/lorvane this gives /opt/x/share/lorvane. Where /proc/self/exe cannot be read, the
// empty result fails the isDirectory check.
std::filesystem::path besideExecutable() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path().parent_path() / "share" / "lorvane";
}

}  // namespace

std::filesystem::path Resources::directory() {
  // Checked on every call (a few stat calls): an override set by a test or script
  // after start-up still counts.
  if (const char* env = std::getenv("LORVANE_RESOURCES"); env && *env && isDirectory(env)) return env;
  if (auto p = besideExecutable(); isDirectory(p)) return p;
  if (isDirectory(LV_INSTALL_RESOURCES)) return LV_INSTALL_RESOURCES;
  if (isDirectory(LV_SOURCE_RESOURCES)) return LV_SOURCE_RESOURCES;
  return {};
}

std::filesystem::path Resources::localeDirectory() {
  const std::filesystem::path dir = directory();
  // Only a folder named lorvane counts as an installed layout; a source-tree resources folder
  // falls through to the build locale.
  if (!dir.empty() && dir.filename() == "lorvane") {
    if (auto installed = dir.parent_path() / "locale"; isDirectory(installed)) return installed;
  }
  return LV_BUILD_LOCALE;
}

std::filesystem::path Resources::path(const std::string& relative) {
  const std::filesystem::path dir = directory();
  // With no folder found, an empty path is returned rather than a bare relative path, which would
  // resolve against the working directory.
  return dir.empty() ? dir : dir / relative;
}

}  // namespace lv
