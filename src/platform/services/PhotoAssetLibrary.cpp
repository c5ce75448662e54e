#include "platform/services/PhotoAssetLibrary.h"

#include <gio/gio.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/GLibHandles.h"
#include "platform/runtime/RunLoop.h"
#include "platform/services/LibraryCache.h"
#include "platform/services/PhotoLibrary.h"
#include "platform/services/PhotoLibraryIndex.h"

namespace lv {

namespace fs = std::filesystem;

// The file monitors and the thread whose GLib context runs them. This is the
// one thread outside the background queue: it spends the whole run in its own
// GLib loop waiting for file-system events, which would take a queue thread
// away from the saves and thumbnails for good. Its only work is to ask the main
// loop for a check of the library.
struct PhotoAssetLibrary::Monitor {
  PhotoAssetLibrary* library = nullptr;
  fs::path folder;
  GMainContextPtr context;
  GMainLoopPtr loop;
  std::vector<GObjectPtr<GFileMonitor>> monitors;
  std::thread thread;

  static void changed(GFileMonitor*, GFile* file, GFile*, GFileMonitorEvent event, gpointer data) {
    auto* self = static_cast<Monitor*>(data);
    if (event == G_FILE_MONITOR_EVENT_CREATED || event == G_FILE_MONITOR_EVENT_MOVED_IN) {
      // A new subfolder is watched too.
      if (const GCharPtr path{g_file_get_path(file)}) {
        std::error_code ec;
        if (fs::is_directory(path.get(), ec)) self->watchTree(path.get());
      }
    }
    if (event == G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED || event == G_FILE_MONITOR_EVENT_PRE_UNMOUNT) return;
    self->library->scheduleCheck();
  }

  void watch(const fs::path& dir) {
    const auto file = GObjectPtr<GFile>::adopt(g_file_new_for_path(dir.c_str()));
    auto m = GObjectPtr<GFileMonitor>::adopt(
        g_file_monitor_directory(file.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr));
    if (!m) return;
    g_signal_connect(m.get(), "changed", G_CALLBACK(&Monitor::changed), this);
    monitors.push_back(std::move(m));
  }

  void watchTree(const fs::path& root) {
    watch(root);
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->is_directory(ec) && !it->path().filename().native().starts_with(".")) watch(it->path());
  }

  void start() {
    context = GMainContextPtr::adopt(g_main_context_new());
    loop = GMainLoopPtr::adopt(g_main_loop_new(context.get(), FALSE));
    thread = std::thread([this] {
      g_main_context_push_thread_default(context.get());
      watchTree(folder);
      g_main_loop_run(loop.get());
      for (const auto& m : monitors) g_file_monitor_cancel(m.get());
      monitors.clear();
      // Let the cancelled monitors' last events go before the context goes.
      while (g_main_context_iteration(context.get(), FALSE)) {
      }
      g_main_context_pop_thread_default(context.get());
    });
  }

  ~Monitor() {
    if (loop) {
      g_main_context_invoke(
          context.get(),
          [](gpointer l) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(l));
            return G_SOURCE_REMOVE;
          },
          loop.get());
      if (thread.joinable()) thread.join();
    }
  }
};

PhotoAssetLibrary& PhotoAssetLibrary::shared() {
  static PhotoAssetLibrary library;
  return library;
}

PhotoAssetLibrary::PhotoAssetLibrary() = default;
PhotoAssetLibrary::~PhotoAssetLibrary() = default;

PhotoFetchResult PhotoAssetLibrary::fetchAssets() {
  PhotoLibraryIndex index(LibraryCache::indexFolder());
  Result<std::vector<PhotoAsset>> assets = index.fetchAssets(PhotoLibrary::folder());
  PhotoFetchResult result(assets ? std::move(*assets) : std::vector<PhotoAsset>{});
  std::lock_guard lock(mutex_);
  last_ = result;
  return result;
}

void PhotoAssetLibrary::registerChangeObserver(PhotoLibraryChangeObserver* observer) {
  std::lock_guard lock(mutex_);
  observers_.push_back(observer);
  if (!monitor_) {
    monitor_ = std::make_unique<Monitor>();
    monitor_->library = this;
    monitor_->folder = PhotoLibrary::folder();
    monitor_->start();
  }
}

void PhotoAssetLibrary::unregisterChangeObserver(PhotoLibraryChangeObserver* observer) {
  std::unique_ptr<Monitor> stopping;
  {
    std::lock_guard lock(mutex_);
    std::erase(observers_, observer);
    if (observers_.empty()) {
      stopping = std::move(monitor_);
      last_.reset();
    }
  }
  // Joined outside the lock: the monitor's thread may be waiting for it.
}

void PhotoAssetLibrary::scheduleCheck() {
  std::lock_guard lock(mutex_);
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
    if (observers_.empty() || !last_) return;
  }
  PhotoLibraryIndex index(LibraryCache::indexFolder());
  Result<std::vector<PhotoAsset>> assets = index.fetchAssets(PhotoLibrary::folder());
  publish(PhotoFetchResult(assets ? std::move(*assets) : std::vector<PhotoAsset>{}));
}

void PhotoAssetLibrary::publish(const PhotoFetchResult& latest) {
  {
    std::lock_guard lock(mutex_);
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
        still = std::find(observers_.begin(), observers_.end(), o) != observers_.end();
      }
      if (still) o->photoLibraryDidChange(change);
    }
  });
}

}  // namespace lv
