/*
 * Serves one process-wide library object that fetches through the on-disk index under a shared
 * cancel token. The first observer starts a LibraryWatcher whose callback schedules a delayed
 * check. Each check fetches again on a background queue and, when the result differs from the last
 * fetch, posts it to the observers on the main run loop. One mutex guards the observers, the last
 * fetch, the scheduled flag, the token and the watcher; fetches and observer calls run without
 * holding it.
 */
#include "platform/services/PhotoAssetLibrary.h"

#include <algorithm>

#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/RunLoop.h"
#include "platform/services/LibraryCache.h"
#include "platform/services/LibraryWatcher.h"
#include "platform/services/PhotoLibrary.h"
#include "platform/services/PhotoLibraryIndex.h"

namespace lv {

PhotoAssetLibrary& PhotoAssetLibrary::shared() {
  static PhotoAssetLibrary library;
  return library;
}

PhotoAssetLibrary::PhotoAssetLibrary() = default;
PhotoAssetLibrary::~PhotoAssetLibrary() = default;

std::optional<PhotoFetchResult> PhotoAssetLibrary::fetch() {
  CancelToken cancel;
  {
    std::lock_guard lock(mutex_);
    // The token is taken under the lock; unregistering the last observer cancels it, which cuts
    // this walk short.
    cancel = observing_;
  }
  PhotoLibraryIndex index(LibraryCache::indexFolder());
  Result<std::vector<PhotoAsset>> assets = index.fetchAssets(PhotoLibrary::folder(), cancel);
  if (cancel.isCancelled()) return std::nullopt;
  // A library folder that is missing or unreadable holds no pictures.
  return PhotoFetchResult(assets ? std::move(*assets) : std::vector<PhotoAsset>{});
}

PhotoFetchResult PhotoAssetLibrary::fetchAssets() {
  std::optional<PhotoFetchResult> result = fetch();
  // Cut short: whoever asked has gone, and the last fetch stays the last.
  if (!result) return PhotoFetchResult(std::vector<PhotoAsset>{});
  std::lock_guard lock(mutex_);
  last_ = *result;
  return std::move(*result);
}

void PhotoAssetLibrary::registerChangeObserver(PhotoLibraryChangeObserver* observer) {
  std::lock_guard lock(mutex_);
  observers_.push_back(observer);
  // The watcher's callback runs on the watcher's own thread and only schedules a check.
  if (!watcher_) watcher_ = std::make_unique<LibraryWatcher>(PhotoLibrary::folder(), [this] { scheduleCheck(); });
}

void PhotoAssetLibrary::unregisterChangeObserver(PhotoLibraryChangeObserver* observer) {
  std::unique_ptr<LibraryWatcher> stopping;
  {
    std::lock_guard lock(mutex_);
    std::erase(observers_, observer);
    if (observers_.empty()) {
      stopping = std::move(watcher_);
      last_.reset();
      // Fetches under way stop; later ones (a new screen's) get a token of their own.
      observing_.cancel();
      observing_ = CancelToken();
    }
  }
  // Stopped outside the lock: the watcher's thread may be waiting for it.
  stopping.reset();
}

size_t PhotoAssetLibrary::watchedFolderCount() const {
  std::lock_guard lock(mutex_);
  return watcher_ ? watcher_->watchedFolderCount() : 0;
}

bool PhotoAssetLibrary::isWatcherReady() const {
  std::lock_guard lock(mutex_);
  return watcher_ && watcher_->isReady();
}

void PhotoAssetLibrary::scheduleCheck() {
  std::lock_guard lock(mutex_);
  // Changes arriving within kGatherSeconds coalesce: while one check is pending, later calls
  // return at once.
  if (checkScheduled_ || observers_.empty()) return;
  checkScheduled_ = true;
  RunLoop::main().after(kGatherSeconds, [this] {
    {
      std::lock_guard inner(mutex_);
      checkScheduled_ = false;
    }
    BackgroundQueue::global().async([this] { checkForChangesNow(); });
  });
}

void PhotoAssetLibrary::checkForChangesNow() {
  {
    std::lock_guard lock(mutex_);
    // Without a previous fetch there is nothing to compare against, so a check made before any
    // fetchAssets publishes nothing.
    if (observers_.empty() || !last_) return;
  }
  if (std::optional<PhotoFetchResult> latest = fetch()) publish(*latest);
}

void PhotoAssetLibrary::publish(const PhotoFetchResult& latest) {
  {
    std::lock_guard lock(mutex_);
    // Equal fetches publish nothing; last_ is updated before posting, so the next check compares
    // against this fetch.
    if (last_ && *last_ == latest) return;
    last_ = latest;
  }
  RunLoop::main().async([this, latest] {
    std::vector<PhotoLibraryChangeObserver*> observers;
    {
      std::lock_guard lock(mutex_);
      observers = observers_;
    }
    const PhotoLibraryChange change(latest);
    for (PhotoLibraryChangeObserver* o : observers) {
      bool still = false;
      {
        std::lock_guard lock(mutex_);
        // An observer that unregistered after the copy was taken is skipped, since it may already
        // be gone.
        still = std::find(observers_.begin(), observers_.end(), o) != observers_.end();
      }
      if (still) o->photoLibraryDidChange(change);
    }
  });
}

}  // namespace lv
