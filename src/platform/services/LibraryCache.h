#pragma once
// Where the photo library's index and thumbnails are kept. By default the index
// lives in $XDG_CACHE_HOME/lorvane (else ~/.cache/lorvane) and thumbnails in the
// desktop's shared thumbnail cache, $XDG_CACHE_HOME/thumbnails, so file managers
// and the app share them. A host may move both under one folder (tests do, so
// they never touch the user's cache and parallel runs never share one).

#include <filesystem>

namespace lv {

class LibraryCache {
 public:
  static std::filesystem::path indexFolder();
  static std::filesystem::path thumbnailsFolder();
  // Moves the index to `folder` and the thumbnails to `folder`/thumbnails; an
  // empty path goes back to the defaults.
  static void setFolder(std::filesystem::path folder);
};

}  // namespace lv
