#pragma once
// The desktop's shared thumbnail cache (the freedesktop.org layout): PNG files in
// normal (128), large (256), x-large (512) and xx-large (1024) folders, named by
// the MD5 of the picture's file URI and carrying the tEXt chunks Thumb::URI and
// Thumb::MTime; a thumbnail whose MTime differs from the file's is stale and is
// made again. Thumbnails are written atomically (a temporary file renamed into
// place), so a file manager never reads half a thumbnail.
//
// Safe from any thread; the calls block and belong on a background queue.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Result.h"
#include "platform/geometry/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/services/PhotoAsset.h"

namespace lv {

class ThumbnailStore {
 public:
  // The four sizes of the cache, by the longest side of their pictures.
  static constexpr int kSizes[] = {128, 256, 512, 1024};
  static const char* folderNameForSize(int size);

  explicit ThumbnailStore(std::filesystem::path root) : root_(std::move(root)) {}

  // The smallest size whose thumbnail of `asset` covers `pixels` with its short
  // side (cells fill their square), or none when even the largest is too small.
  static std::optional<int> sizeCovering(const PhotoAsset& asset, Size pixels);

  // The thumbnail file of `asset` at `size` (which need not exist).
  std::filesystem::path fileFor(const PhotoAsset& asset, int size) const;
  static std::string uriFor(const std::filesystem::path& file);

  // The cached thumbnail when it is fresh, else a new one made from the picture
  // (shrunk while loading, turned upright) and stored. A thumbnail that cannot be
  // stored (a read-only cache) is still returned.
  Result<Image> thumbnail(const PhotoAsset& asset, int size) const;

 private:
  std::optional<Image> readFresh(const PhotoAsset& asset, const std::filesystem::path& file) const;
  std::filesystem::path root_;
};

}  // namespace lv
