#include "platform/services/CachingImageManager.h"

#include <sys/vfs.h>

#include <atomic>
#include <mutex>
#include <set>

#include "platform/graphics/ImageCodec.h"
#include "platform/runtime/BackgroundQueue.h"
#include "platform/services/LibraryCache.h"
#include "platform/services/ThumbnailStore.h"

namespace lv {

namespace {

std::mutex gRemoteMutex;
std::set<std::string> gRemoteFolders;

size_t bytesOf(const Image& image) {
  return static_cast<size_t>(image.pixelWidth()) * static_cast<size_t>(image.pixelHeight()) * 4;
}

// Magic numbers of the network file systems (statfs(2)).
bool isNetworkFileSystem(long type) {
  switch (static_cast<unsigned long>(type)) {
    case 0x6969:      // NFS
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x517B:      // SMB
    case 0x65735546:  // FUSE (SSHFS, GVfs)
    case 0x564C:      // NCP
    case 0x6B414653:  // AFS
      return true;
    default:
      return false;
  }
}

}  // namespace

struct CachingImageManager::Pending {
  std::vector<ResultHandler> handlers;
  // Set when nobody waits for the result any more: the job skips its work.
  std::atomic<bool> cancelled{false};
};

CachingImageManager::CachingImageManager() : alive_(std::make_shared<bool>(true)) {}
CachingImageManager::~CachingImageManager() {
  *alive_ = false;
  for (auto& [key, pending] : pending_) pending->cancelled = true;
}

bool CachingImageManager::isRemoteFile(const std::string& path) {
  {
    std::lock_guard lock(gRemoteMutex);
    for (const std::string& folder : gRemoteFolders)
      if (path == folder || path.starts_with(folder + "/")) return true;
  }
  struct statfs fs {};
  if (::statfs(path.c_str(), &fs) != 0) return false;
  return isNetworkFileSystem(fs.f_type);
}

void CachingImageManager::markFolderRemote(const std::string& folder) {
  std::lock_guard lock(gRemoteMutex);
  std::string f = folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  gRemoteFolders.insert(f);
}

void CachingImageManager::setMemoryLimit(size_t bytes) {
  limit_ = bytes;
  remember({}, {});
}

void CachingImageManager::remember(const Key& key, const Image& image) {
  if (image) {
    if (auto old = entries_.find(key); old != entries_.end()) {
      used_ -= old->second.bytes;
      lru_.erase(old->second.lru);
      entries_.erase(old);
    }
    lru_.push_front(key);
    const size_t bytes = bytesOf(image);
    entries_[key] = {image, bytes, lru_.begin()};
    used_ += bytes;
  }
  while (used_ > limit_ && !lru_.empty()) {
    auto it = entries_.find(lru_.back());
    used_ -= it->second.bytes;
    entries_.erase(it);
    lru_.pop_back();
  }
}

void CachingImageManager::deliverFromMemory(const Key& key, const ResultHandler& handler, bool degraded) {
  auto it = entries_.find(key);
  lru_.splice(lru_.begin(), lru_, it->second.lru);
  ImageRequestInfo info;
  info.degraded = degraded;
  const Image image = it->second.image;
  if (handler) handler(image, info);
}

void CachingImageManager::startJob(const Key& key, const PhotoAsset& asset, bool cachingOnly) {
  auto& pending = pending_[key];
  if (pending) {
    if (!cachingOnly) pending->cancelled = false;
    return;
  }
  pending = std::make_shared<Pending>();
  std::shared_ptr<Pending> job = pending;
  std::weak_ptr<bool> alive = alive_;
  const ThumbnailStore store(LibraryCache::thumbnailsFolder());
  BackgroundQueue::global().async(
      [job, store, asset, size = key.size]() -> Result<Image> {
        if (job->cancelled) return Error{"cancelled"};
        return store.thumbnail(asset, size);
      },
      [this, alive, key, job](Result<Image> result) {
        if (!alive.lock() || !*alive.lock()) return;
        auto it = pending_.find(key);
        if (it != pending_.end() && it->second == job) pending_.erase(it);
        ImageRequestInfo info;
        Image image;
        if (result) {
          image = *result;
          remember(key, image);
        } else {
          info.error = result.reason();
        }
        for (const ResultHandler& h : job->handlers) h(image, info);
      });
}

void CachingImageManager::requestImageForAsset(const PhotoAsset& asset, Size targetSize, ImageContentMode mode,
                                               const ImageRequestOptions& options, ResultHandler handler) {
  const std::string path = asset.path.string();
  if (!options.networkAccessAllowed && isRemoteFile(path)) {
    RunLoop::main().async([handler] {
      ImageRequestInfo info;
      info.notLocal = true;
      info.error = "not local";
      if (handler) handler(Image(), info);
    });
    return;
  }
  const std::optional<int> size = mode == ImageContentMode::AspectFill ? ThumbnailStore::sizeCovering(asset, targetSize)
                                                                       : std::nullopt;
  if (!size) {
    // A picture for the editor: the file itself, fitted into the target size.
    const int w = std::max(1, static_cast<int>(targetSize.width));
    const int h = std::max(1, static_cast<int>(targetSize.height));
    BackgroundQueue::global().async([path, w, h] { return ImageCodec::thumbnail(path, w, h); },
                                    [handler](Result<Image> result) {
                                      ImageRequestInfo info;
                                      if (!result) info.error = result.reason();
                                      if (handler) handler(result ? *result : Image(), info);
                                    });
    return;
  }
  const Key key{path, asset.modificationTime, *size};
  if (entries_.count(key)) {
    deliverFromMemory(key, handler, false);
    return;
  }
  // A smaller thumbnail of the same asset already at hand goes first.
  for (int smaller : ThumbnailStore::kSizes) {
    if (smaller >= *size) break;
    if (entries_.count({path, asset.modificationTime, smaller})) {
      deliverFromMemory({path, asset.modificationTime, smaller}, handler, true);
      break;
    }
  }
  startJob(key, asset, false);
  pending_[key]->handlers.push_back(std::move(handler));
}

void CachingImageManager::startCachingImagesForAssets(const std::vector<PhotoAsset>& assets, Size targetSize,
                                                      ImageContentMode mode) {
  if (mode != ImageContentMode::AspectFill) return;
  for (const PhotoAsset& asset : assets) {
    const std::optional<int> size = ThumbnailStore::sizeCovering(asset, targetSize);
    if (!size || isRemoteFile(asset.path.string())) continue;
    const Key key{asset.path.string(), asset.modificationTime, *size};
    if (!entries_.count(key)) startJob(key, asset, true);
  }
}

void CachingImageManager::stopCachingImagesForAssets(const std::vector<PhotoAsset>& assets, Size targetSize,
                                                     ImageContentMode mode) {
  if (mode != ImageContentMode::AspectFill) return;
  for (const PhotoAsset& asset : assets) {
    const std::optional<int> size = ThumbnailStore::sizeCovering(asset, targetSize);
    if (!size) continue;
    auto it = pending_.find({asset.path.string(), asset.modificationTime, *size});
    if (it != pending_.end() && it->second->handlers.empty()) it->second->cancelled = true;
  }
}

void CachingImageManager::stopCachingImagesForAllAssets() {
  for (auto& [key, pending] : pending_)
    if (pending->handlers.empty()) pending->cancelled = true;
}

}  // namespace lv
