/*
 * Resolves the index and thumbnail folders from one override path held under a mutex, or from the
 * XDG cache home when that path is empty.
 */
#include "platform/services/LibraryCache.h"

#include <cstdlib>
#include <mutex>

namespace lv {

namespace {

std::mutex gMutex;
std::filesystem::path gFolder;

std::filesystem::path xdgCacheHome() {
  // Only an absolute XDG_CACHE_HOME is taken; otherwise $HOME/.cache is used, or /tmp/.cache when
  // HOME is unset or empty.
  if (const char* env = std::getenv("XDG_CACHE_HOME"); env && *env == '/') return env;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : "/tmp") / ".cache";
}

}  // namespace

std::filesystem::path LibraryCache::indexFolder() {
  std::lock_guard lock(gMutex);
  return gFolder.empty() ? xdgCacheHome() / "lorvane" : gFolder;
}

std::filesystem::path LibraryCache::thumbnailsFolder() {
  std::lock_guard lock(gMutex);
  return (gFolder.empty() ? xdgCacheHome() : gFolder) / "thumbnails";
}

void LibraryCache::setFolder(std::filesystem::path folder) {
  std::lock_guard lock(gMutex);
  gFolder = std::move(folder);
}

}  // namespace lv
