#pragma once
// The photo library as the picker lists it: every picture first ("All Photos"),
// then one album per folder that holds pictures itself (the library folder
// under its own name, then its subfolders by their path inside the library, in
// alphabetical order). Each album keeps the fetch's order, newest first, so its
// first picture is the one its row shows.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Translate.h"
#include "platform/services/PhotoFetchResult.h"

namespace lv {

struct PhotoAlbum {
  static constexpr const char* kAllPhotosTitle = N_("All Photos");

  std::string title;
  // The folder whose pictures the album holds; empty for "All Photos".
  std::filesystem::path folder;
  PhotoFetchResult assets;

  // The albums of a fetch of the library at `libraryFolder`. An empty fetch
  // still gives "All Photos", empty.
  static std::vector<PhotoAlbum> albumsOf(const PhotoFetchResult& fetch, const std::filesystem::path& libraryFolder);
};

}  // namespace lv
