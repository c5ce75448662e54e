#pragma once
// Watches the photo library folder and every folder under it (hidden ones left
// out) for files that come, go or are written, on a thread of its own (inotify).
//
// One watch per folder that exists: a new folder is watched together with what
// it already holds, and a folder that is removed or moved out of the library
// gives its watch back, so the watches follow the number of folders however
// many come and go. The events read together (a burst) are handled as one: the
// new folders of a burst that are already gone again are never walked, and
// `changed` runs once for the burst.
//
// Stopping (the destructor) takes a moment at most: the thread waits in poll()
// on the events and on a stop signal, and a walk of new folders looks at the
// stop flag between entries. A library folder that does not exist yet, or goes,
// is looked for again every kRetrySeconds.

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace lv {

class LibraryWatcher {
 public:
  using Handler = std::function<void()>;
  static constexpr double kRetrySeconds = 1.0;

  // Starts watching `folder`; `changed` runs on the watcher's thread after each
  // burst of changes (never after the destructor has begun).
  LibraryWatcher(std::filesystem::path folder, Handler changed);
  ~LibraryWatcher();
  LibraryWatcher(const LibraryWatcher&) = delete;
  LibraryWatcher& operator=(const LibraryWatcher&) = delete;

  // The folders watched now.
  size_t watchedFolderCount() const { return count_.load(); }
  // True once the first walk of the library is done (whether or not the folder
  // was there).
  bool isReady() const { return ready_.load(); }

 private:
  struct Watched {
    std::filesystem::path path;
    dev_t device = 0;
    ino_t inode = 0;
  };
  void run();
  bool stopping() const { return stop_.load(std::memory_order_acquire); }
  // Watches `root` and every folder under it; false when stopped on the way.
  bool watchTree(const std::filesystem::path& root);
  void addWatch(const std::filesystem::path& dir);
  void removeWatch(int wd);
  // Reads every event waiting; true when any concerns the library's contents.
  bool readBurst();
  // Gives back the watches of `wd` and of the folders under it whose path no
  // longer leads to the folder watched (it moved out of the library).
  void dropMovedAway(int wd);
  bool rootWatched() const;
  // The folder watched as `entry` is still at its path.
  static bool stillThere(const Watched& entry);

  const std::filesystem::path folder_;
  const Handler changed_;
  int inotify_ = -1;
  int stopEvent_ = -1;
  std::unordered_map<int, Watched> watched_;
  int rootWatch_ = -1;
  std::atomic<size_t> count_{0};
  std::atomic<bool> stop_{false};
  std::atomic<bool> ready_{false};
  std::thread thread_;
};

}  // namespace lv
