#pragma once
// The assets of a library folder, read with its subfolders, newest first (ties by
// path). An SQLite index of every file seen (path, size, modification time, date,
// pixel size) spares re-reading files that have not changed, so a large library
// opens quickly; the index is only a cache: a file whose size or modification time
// differs is read again, and a missing or damaged index is rebuilt from the files.
//
// A file is an asset when one of the picture loaders (JPEG, PNG, WebP, TIFF, GIF,
// HEIF/AVIF) reads its header. Unreadable, empty and non-picture files are left
// out (and remembered as such, so they are not probed again until they change).
// Safe from any thread; fetches of one index run one at a time.
//
// The library may change while it is read: a file or folder that vanishes on
// the way is skipped and the walk goes on. A row of the index is dropped only
// when its file is known to be gone: one the walk did not reach (its folder
// could not be listed to the end) is looked up by its path instead.

#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/core/Result.h"
#include "platform/runtime/CancelToken.h"
#include "platform/services/PhotoAsset.h"

namespace lv {

class PhotoLibraryIndex {
 public:
  // The index file inside `cacheFolder` (created when missing).
  explicit PhotoLibraryIndex(const std::filesystem::path& cacheFolder);

  // Walks `folder` and returns its assets newest first. Fails when the folder
  // itself cannot be read (it is missing, or no folder, or not readable), and
  // when `cancel` is cancelled on the way: then the index keeps what was read
  // so far and loses nothing.
  Result<std::vector<PhotoAsset>> fetchAssets(const std::filesystem::path& folder,
                                              const CancelToken& cancel = CancelToken());

  // How many files the last fetch had to read (the rest came from the index).
  int filesProbedByLastFetch() const { return probed_; }

  // Reads one file's header; no asset when it is no picture we load.
  static std::optional<PhotoAsset> probe(const std::filesystem::path& file, int64_t size, int64_t mtime);
  // Newest first, ties by path.
  static void sortNewestFirst(std::vector<PhotoAsset>& assets);

 private:
  std::filesystem::path file_;
  std::mutex mutex_;
  int probed_ = 0;
};

}  // namespace lv
