#pragma once
// The photo library as the app sees it: fetches of its assets through the index,
// and change observation while the app runs. A LibraryWatcher watches the
// library folder and its subfolders on a thread of its own; changes are
// gathered for a moment, the library is fetched again on a background queue
// and, when the new fetch differs from the last one, every observer hears of it
// on the main thread. A host whose clock stands still (the headless one) lets
// pending changes through with checkForChangesNow.
//
// When the last observer goes, the watcher stops (at once, whatever the
// library does meanwhile) and a fetch still walking the library is cut short;
// a cut-short fetch is never published.

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/core/Result.h"
#include "platform/runtime/CancelToken.h"
#include "platform/services/PhotoFetchResult.h"

namespace lv {

class LibraryWatcher;

class PhotoLibraryChange {
 public:
  explicit PhotoLibraryChange(PhotoFetchResult latest) : latest_(std::move(latest)) {}
  // What changed since `fetchResult`; none when nothing did.
  std::optional<PhotoFetchResultChangeDetails> changeDetailsForFetchResult(const PhotoFetchResult& fetchResult) const {
    return PhotoFetchResultChangeDetails::between(fetchResult, latest_);
  }

 private:
  PhotoFetchResult latest_;
};

class PhotoLibraryChangeObserver {
 public:
  virtual ~PhotoLibraryChangeObserver() = default;
  virtual void photoLibraryDidChange(const PhotoLibraryChange& change) = 0;
};

class PhotoAssetLibrary {
 public:
  // How long changes are gathered before the library is fetched again.
  static constexpr double kGatherSeconds = 0.3;

  static PhotoAssetLibrary& shared();
  ~PhotoAssetLibrary();

  // Every picture asset of the library folder, newest first. An unreadable or
  // missing folder gives an empty fetch.
  PhotoFetchResult fetchAssets();

  // Observers are not owned; they unregister before going away. The first one
  // starts the watcher.
  void registerChangeObserver(PhotoLibraryChangeObserver* observer);
  void unregisterChangeObserver(PhotoLibraryChangeObserver* observer);

  // Fetches again at once (on this thread) and tells the observers, on the main
  // queue, when the library differs from the last fetch.
  void checkForChangesNow();

  // The folders the watcher watches now (0 while nobody observes); true once
  // its first walk of the library is done. For tests and benchmarks.
  size_t watchedFolderCount() const;
  bool isWatcherReady() const;

 private:
  PhotoAssetLibrary();
  void scheduleCheck();
  void publish(const PhotoFetchResult& latest);
  // A fetch that the last observer's going cuts short; none when it was.
  std::optional<PhotoFetchResult> fetch();

  mutable std::mutex mutex_;
  std::vector<PhotoLibraryChangeObserver*> observers_;
  std::optional<PhotoFetchResult> last_;
  bool checkScheduled_ = false;
  // Cancelled when the last observer goes: fetches under way stop walking.
  CancelToken observing_;
  std::unique_ptr<LibraryWatcher> watcher_;
};

}  // namespace lv
