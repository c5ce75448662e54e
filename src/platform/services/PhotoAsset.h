#pragma once
// One picture of the photo library: a file the picture loaders read, with what the
// grid needs to sort and lay it out. Assets are plain values; two fetches of an
// unchanged file give equal assets.

#include <cstdint>
#include <filesystem>
#include <string>

namespace lv {

struct PhotoAsset {
  // The file's absolute path; it also identifies the asset.
  std::filesystem::path path;
  int64_t fileSize = 0;
  // The file's modification time in nanoseconds since the epoch.
  int64_t modificationTime = 0;
  // When the picture was taken (EXIF DateTimeOriginal), else the modification
  // time; seconds since the epoch.
  double creationDate = 0;
  // The picture's size in pixels as shown (upright).
  int pixelWidth = 0;
  int pixelHeight = 0;

  const std::string& localIdentifier() const { return path.native(); }
  bool operator==(const PhotoAsset&) const = default;
};

}  // namespace lv
