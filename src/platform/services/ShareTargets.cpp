/*
 * Keeps the share folder in one process-wide optional path behind a mutex, so the host can set it
 * while other threads read it; it stays empty until set.
 */
#include "platform/services/ShareTargets.h"

#include <mutex>

namespace lv {

namespace {
std::mutex gMutex;
std::optional<std::filesystem::path> gFilesFolder;
}  // namespace

std::optional<std::filesystem::path> ShareTargets::filesFolder() {
  std::lock_guard lock(gMutex);
  // A copy made under the lock, so the caller never reads the path while another thread replaces
  // it.
  return gFilesFolder;
}

void ShareTargets::setFilesFolder(std::filesystem::path folder) {
  std::lock_guard lock(gMutex);
  gFilesFolder = std::move(folder);
}

}  // namespace lv
