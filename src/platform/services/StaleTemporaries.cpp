/*
 * Builds the list of folders the app writes through AtomicFile and has AtomicFile remove the stale
 * temporaries in each, adding up the counts.
 */
#include "platform/services/StaleTemporaries.h"

#include <filesystem>
#include <vector>

#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/PreferencesStore.h"
#include "platform/services/LibraryCache.h"
#include "platform/services/PhotoLibrary.h"
#include "platform/services/ShareTargets.h"
#include "platform/services/ThumbnailStore.h"

namespace lv {

int StaleTemporaries::removeAll() {
  std::vector<std::filesystem::path> folders = {PreferencesStore::directory(), LibraryCache::indexFolder(),
                                                LibraryCache::indexFolder() / "downloads", PhotoLibrary::folder()};
  // One thumbnail folder for each size in kSizes, named as the cache names it.
  for (int size : ThumbnailStore::kSizes)
    folders.push_back(LibraryCache::thumbnailsFolder() / ThumbnailStore::folderNameForSize(size));
  // The share folder joins only once the host has set it, so a sweep run earlier leaves it alone.
  if (auto files = ShareTargets::filesFolder()) folders.push_back(*files);
  int removed = 0;
  for (const auto& folder : folders) removed += AtomicFile::removeStaleTemporaries(folder);
  return removed;
}

}  // namespace lv
