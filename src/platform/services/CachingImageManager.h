#pragma once
// Pictures of photo library assets at a requested size, made off the main thread
// and delivered on the main queue. Small requests (the grid's cells) are served
// from the desktop's thumbnail cache (ThumbnailStore) and kept decoded in memory
// up to a bound, least recently used first out; where a smaller thumbnail of the
// asset is already in memory it is delivered first, marked degraded, and the
// final one follows. Large requests (a picture for the editor) decode the file
// itself, shrunk while loading to the target size and turned upright.
//
// Pre-loading: startCaching makes the thumbnails of a list of assets ahead of
// need; stopCaching drops the ones not yet made. Requests are never cancelled:
// a handler always hears once with the final result (an empty picture and the
// reason when there is none).

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/services/PhotoAsset.h"

namespace lv {

enum class ImageContentMode { AspectFit, AspectFill };

struct ImageRequestInfo {
  // A quick low-quality picture; the final one follows.
  bool degraded = false;
  // The picture lives on another machine and network access was not allowed.
  bool notLocal = false;
  // Why there is no picture.
  std::string error;
};

struct ImageRequestOptions {
  // Whether a picture on another machine may be copied here first.
  bool networkAccessAllowed = false;
  // Called on any thread while such a copy runs: the fraction done, or an error.
  std::function<void(double progress, const std::string& error)> progressHandler;
};

class CachingImageManager {
 public:
  using ResultHandler = std::function<void(const Image& image, const ImageRequestInfo& info)>;
  // The decoded thumbnails kept in memory take at most this many bytes.
  static constexpr size_t kDefaultMemoryLimit = 48u << 20;

  CachingImageManager();
  ~CachingImageManager();
  CachingImageManager(const CachingImageManager&) = delete;
  CachingImageManager& operator=(const CachingImageManager&) = delete;

  // `targetSize` in pixels. The handler runs on the main thread (at once for a
  // picture already in memory).
  void requestImageForAsset(const PhotoAsset& asset, Size targetSize, ImageContentMode mode,
                            const ImageRequestOptions& options, ResultHandler handler);

  void startCachingImagesForAssets(const std::vector<PhotoAsset>& assets, Size targetSize, ImageContentMode mode);
  void stopCachingImagesForAssets(const std::vector<PhotoAsset>& assets, Size targetSize, ImageContentMode mode);
  void stopCachingImagesForAllAssets();

  size_t memoryLimit() const { return limit_; }
  void setMemoryLimit(size_t bytes);
  size_t memoryInUse() const { return used_; }
  size_t cachedImageCount() const { return entries_.size(); }
  // Tells whether a file lies on a network file system (NFS, SMB, SSHFS, GVfs),
  // which counts as not on this machine. Tests may mark folders as remote.
  static bool isRemoteFile(const std::string& path);
  // `bytesPerSecond` above 0 also slows copies from there down to that rate.
  static void markFolderRemote(const std::string& folder, double bytesPerSecond = 0);

 private:
  struct Key {
    std::string path;
    int64_t mtime;
    int size;
    auto operator<=>(const Key&) const = default;
  };
  struct Pending;
  void deliverFromMemory(const Key& key, const ResultHandler& handler, bool degraded);
  void startJob(const Key& key, const PhotoAsset& asset, bool cachingOnly);
  void remember(const Key& key, const Image& image);
  // Copies a picture from another machine into the app's cache, then fits it.
  static void download(const std::string& path, Size target, const ImageRequestOptions& options, ResultHandler handler);

  struct Entry {
    Image image;
    size_t bytes;
    std::list<Key>::iterator lru;
  };
  std::map<Key, Entry> entries_;
  std::list<Key> lru_;  // most recent first
  std::map<Key, std::shared_ptr<Pending>> pending_;
  size_t limit_ = kDefaultMemoryLimit;
  size_t used_ = 0;
  std::shared_ptr<bool> alive_;
};

}  // namespace lv
