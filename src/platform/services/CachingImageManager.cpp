/*
 * Serves asset pictures along three paths chosen in requestImageForAsset. Sizes from the thumbnail
 * store go through an in-memory cache keyed by path, modification time and size, with one
 * background job per key that collects every waiting handler. Other requests decode the file
 * directly. Files on network file systems are refused, or are first copied into a private cache
 * folder by download. entries_, lru_ and pending_ have no lock, while the remote-folder table is
 * shared across threads under gRemoteMutex. remember keeps used_ within limit_ by evicting from
 * the back of lru_, which deliverFromMemory refreshes.
 */
#include "platform/services/CachingImageManager.h"

#include <gio/gio.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/graphics/ImageCodec.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/GLibHandles.h"
#include "platform/runtime/PrivateFolder.h"
#include "platform/services/LibraryCache.h"
#include "platform/services/ThumbnailStore.h"

namespace lv {

namespace {

// Guards gRemoteFolders, which markFolderRemote writes and which isRemoteFile and slowRateFor
// read, the latter from background copies.
std::mutex gRemoteMutex;
std::map<std::string, double> gRemoteFolders;  // folder, bytes per second (0: full speed)

// Matches only paths below a marked folder, not the folder itself. With several matching folders
// the first in map order wins, and unmarked paths copy at full speed.
double slowRateFor(const std::string& path) {
  std::lock_guard lock(gRemoteMutex);
  for (const auto& [folder, rate] : gRemoteFolders)
    if (path.starts_with(folder + "/")) return rate;
  return 0;
}

// Counts four bytes per pixel, so a 256 x 256 thumbnail costs 262144 bytes and the 48 MiB default
// holds 192 of them.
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

// Reports how far a download has come, at the pace a slow source is set to.
struct Progress {
  std::function<void(double, const std::string&)> report;
  double rate;  // bytes per second, 0 for full speed
  std::chrono::steady_clock::time_point start;

  // Sleeps until done / rate seconds after start, so at 1048576 bytes per second the fourth 256
  // KiB piece returns one second in. With an unknown size (total 0) nothing is reported.
  void reached(int64_t done, int64_t total) const {
    if (rate > 0) {
      // A slow source, for trying the progress ring out.
      std::this_thread::sleep_until(start + std::chrono::duration<double>(static_cast<double>(done) / rate));
    }
    if (report && total > 0) report(static_cast<double>(done) / static_cast<double>(total), {});
  }
};

// Copies the file at `path` into `fd`, reporting the progress after each piece.
Status copyFile(const std::string& path, int fd, const Progress& progress) {
  // A failed size query leaves total at 0, which only silences progress; the copy itself goes on.
  constexpr size_t kPiece = 256 * 1024;
  const auto src = GObjectPtr<GFile>::adopt(g_file_new_for_path(path.c_str()));
  GError* rawError = nullptr;
  const auto in = GObjectPtr<GFileInputStream>::adopt(g_file_read(src.get(), nullptr, &rawError));
  if (!in) {
    const GErrorPtr error(rawError);
    return Error{error ? error->message : "The copy failed."};
  }
  const auto info = GObjectPtr<GFileInfo>::adopt(
      g_file_input_stream_query_info(in.get(), G_FILE_ATTRIBUTE_STANDARD_SIZE, nullptr, nullptr));
  const int64_t total = info ? g_file_info_get_size(info.get()) : 0;
  std::vector<char> piece(kPiece);
  int64_t done = 0;
  for (;;) {
    const gssize n = g_input_stream_read(G_INPUT_STREAM(in.get()), piece.data(), piece.size(), nullptr, &rawError);
    if (n < 0) {
      const GErrorPtr error(rawError);
      return Error{error ? error->message : "The copy failed."};
    }
    if (n == 0) return ok();
    // write may take fewer bytes than asked, so the loop resumes at the offset. EINTR retries, and
    // a zero-byte write counts as EIO so the loop cannot spin.
    for (gssize written = 0; written < n;) {
      const ssize_t w = ::write(fd, piece.data() + written, static_cast<size_t>(n - written));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        const int error = w < 0 ? errno : EIO;
        return Error{std::string("The copy failed: ") + std::strerror(error)};
      }
      written += w;
    }
    done += n;
    progress.reached(done, total);
  }
}

}  // namespace

// Shared by pending_ and the job's lambdas, so a job still running after its entry is erased or
// the manager is gone still reads valid state.
struct CachingImageManager::Pending {
  std::vector<ResultHandler> handlers;
  // Set when nobody waits for the result any more: the job skips its work.
  std::atomic<bool> cancelled{false};
};

CachingImageManager::CachingImageManager() : alive_(std::make_shared<bool>(true)) {}
// Clearing alive_ makes completions arriving after destruction return without touching this
// object; cancelling every pending job lets queued ones skip their thumbnail work.
CachingImageManager::~CachingImageManager() {
  *alive_ = false;
  for (auto& [key, pending] : pending_) pending->cancelled = true;
}

// Marked folders are checked first, matching the folder itself too; otherwise statfs decides, and
// a path it cannot stat counts as local.
bool CachingImageManager::isRemoteFile(const std::string& path) {
  {
    std::lock_guard lock(gRemoteMutex);
    for (const auto& [folder, rate] : gRemoteFolders)
      if (path == folder || path.starts_with(folder + "/")) return true;
  }
  struct statfs fs {};
  if (::statfs(path.c_str(), &fs) != 0) return false;
  return isNetworkFileSystem(fs.f_type);
}

void CachingImageManager::markFolderRemote(const std::string& folder, double bytesPerSecond) {
  std::lock_guard lock(gRemoteMutex);
  std::error_code ec;
  // Made absolute, normalised and stripped of trailing slashes (a lone "/" stays), so "photos/"
  // and "./photos" give the same key for the prefix checks.
  std::string f = std::filesystem::absolute(folder, ec).lexically_normal().string();
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  gRemoteFolders[f] = bytesPerSecond;
}

void CachingImageManager::download(const std::string& path, Size target, const ImageRequestOptions& options,
                                   ResultHandler handler) {
  const int w = std::max(1, static_cast<int>(target.width));
  const int h = std::max(1, static_cast<int>(target.height));
  auto progress = options.progressHandler;
  BackgroundQueue::global().async(
      [path, w, h, progress]() -> Result<Image> {
        // The copy is named by the MD5 of the source path plus its extension, so copying the same
        // file again replaces the earlier copy instead of adding one.
        const std::filesystem::path folder = LibraryCache::indexFolder() / "downloads";
        // Copies of the user's pictures: only the user reads them.
        PrivateFolder::create(folder);
        const GCharPtr md5(g_compute_checksum_for_string(G_CHECKSUM_MD5, path.c_str(), -1));
        const std::filesystem::path dest =
            folder / (std::string(md5.get()) + std::filesystem::path(path).extension().string());
        Progress state{progress, slowRateFor(path), std::chrono::steady_clock::now()};
        // A cache file: renamed into place complete, without a flush.
        const Status copied =
            AtomicFile::writeWith(dest, AtomicFile::Durability::RenameOnly, AtomicFile::kUserFileMode,
                                  [&](int fd, const std::filesystem::path&) { return copyFile(path, fd, state); });
        if (!copied) {
          // The progress handler hears the error with fraction 0 before the result handler gets an
          // empty image and the reason.
          if (progress) progress(0, copied.reason());
          return copied.error();
        }
        return ImageCodec::thumbnail(dest.string(), w, h);
      },
      [handler](Result<Image> result) {
        ImageRequestInfo info;
        if (!result) info.error = result.reason();
        if (handler) handler(result ? *result : Image(), info);
      });
}

void CachingImageManager::setMemoryLimit(size_t bytes) {
  limit_ = bytes;
  // An empty image adds nothing, so this call only evicts down to the new limit.
  remember({}, {});
}

// Replacing a key first drops its bytes and list node, so used_ counts each key once. Eviction
// then runs from the back of lru_ and can remove the image just added when that image alone
// exceeds limit_.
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

// The key must be in entries_, as both callers check first. splice moves the node to the front
// without invalidating it, so Entry::lru stays valid.
void CachingImageManager::deliverFromMemory(const Key& key, const ResultHandler& handler, bool degraded) {
  auto it = entries_.find(key);
  lru_.splice(lru_.begin(), lru_, it->second.lru);
  ImageRequestInfo info;
  info.degraded = degraded;
  const Image image = it->second.image;
  if (handler) handler(image, info);
}

void CachingImageManager::startJob(const Key& key, const PhotoAsset& asset, bool cachingOnly) {
  // One job per key: a second caller only joins it. A real request revives a job that stopCaching
  // cancelled, while a caching-only call leaves it cancelled.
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
        // The entry is removed before the handlers run. A handler asking for the same key again
        // then finds the image in entries_, or starts a new job, instead of joining this finished
        // one.
        if (it != pending_.end() && it->second == job) pending_.erase(it);
        ImageRequestInfo info;
        Image image;
        if (result) {
          image = *result;
          remember(key, image);
        } else {
          info.error = result.reason();
        }
        // A job started only for caching has no handlers, so its result just lands in memory.
        for (const ResultHandler& h : job->handlers) h(image, info);
      });
}

void CachingImageManager::requestImageForAsset(const PhotoAsset& asset, Size targetSize, ImageContentMode mode,
                                               const ImageRequestOptions& options, ResultHandler handler) {
  const std::string path = asset.path.string();
  // Only AspectFill requests get a thumbnail-store size. sizeCovering can also return none, and in
  // either case the request takes the full-file path below.
  const std::optional<int> size =
      mode == ImageContentMode::AspectFill ? ThumbnailStore::sizeCovering(asset, targetSize) : std::nullopt;
  // Thumbnails of pictures on other machines are made as of any other (file
  // managers do the same); the full picture must be copied here first.
  const bool remote = !size && isRemoteFile(path);
  // With network access a remote file is copied and decoded by download; without it the handler is
  // told notLocal through the main run loop.
  if (remote && options.networkAccessAllowed) {
    download(path, targetSize, options, std::move(handler));
    return;
  }
  if (remote) {
    RunLoop::main().async([handler] {
      ImageRequestInfo info;
      info.notLocal = true;
      info.error = "not local";
      if (handler) handler(Image(), info);
    });
    return;
  }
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
  // The modification time is part of the key, so an edited file misses its old cached thumbnails
  // instead of reusing them.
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
    if (!size) continue;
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
    // Only jobs nobody waits on are cancelled, so a request's handler always gets its result. The
    // entry stays until the job's completion removes it.
    if (it != pending_.end() && it->second->handlers.empty()) it->second->cancelled = true;
  }
}

void CachingImageManager::stopCachingImagesForAllAssets() {
  for (auto& [key, pending] : pending_)
    if (pending->handlers.empty()) pending->cancelled = true;
}

}  // namespace lv
