#include "platform/services/LibraryWatcher.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>

namespace lv {

namespace fs = std::filesystem;

namespace {

// What a folder's watch reports: its entries coming, going and being written,
// and the folder itself going. Attribute changes (a file opened, touched) are
// left out: they change no picture of the library.
constexpr uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE_SELF |
                           IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

bool isHidden(const fs::path& p) { return p.filename().native().starts_with("."); }

// The folder as the watches' paths are made from it: absolute, without "." or
// ".." or a trailing separator, so that the library folder is known by one path.
fs::path plain(const fs::path& folder) {
  std::error_code ec;
  fs::path p = fs::absolute(folder, ec).lexically_normal();
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  return p;
}

bool isUnder(const fs::path& p, const fs::path& folder) {
  const std::string& s = p.native();
  const std::string& f = folder.native();
  return s.size() > f.size() && s.starts_with(f) && s[f.size()] == '/';
}

}  // namespace

LibraryWatcher::LibraryWatcher(fs::path folder, Handler changed)
    : folder_(plain(folder)), changed_(std::move(changed)) {
  inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  stopEvent_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (inotify_ < 0 || stopEvent_ < 0) {
    // No watcher on this system: the library is read when a screen opens only.
    ready_ = true;
    return;
  }
  thread_ = std::thread([this] { run(); });
}

LibraryWatcher::~LibraryWatcher() {
  stop_.store(true, std::memory_order_release);
  if (stopEvent_ >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopEvent_, &one, sizeof one);
  }
  if (thread_.joinable()) thread_.join();
  // Closing the inotify descriptor gives back every watch at once.
  if (inotify_ >= 0) ::close(inotify_);
  if (stopEvent_ >= 0) ::close(stopEvent_);
}

bool LibraryWatcher::rootWatched() const {
  const auto root = watched_.find(rootWatch_);
  return root != watched_.end() && root->second.path == folder_;
}

void LibraryWatcher::run() {
  watchTree(folder_);
  ready_ = true;
  bool rootSeen = rootWatched();
  while (!stopping()) {
    pollfd fds[2] = {{inotify_, POLLIN, 0}, {stopEvent_, POLLIN, 0}};
    const int timeout = rootSeen ? -1 : static_cast<int>(kRetrySeconds * 1000);
    const int n = ::poll(fds, 2, timeout);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (fds[1].revents & POLLIN) || stopping()) break;
    bool changed = false;
    if (fds[0].revents & POLLIN) changed = readBurst();
    // The library folder came (back): watch it with all it holds now.
    if (!rootWatched()) {
      std::error_code ec;
      if (fs::is_directory(folder_, ec)) {
        if (!watchTree(folder_)) break;
        changed = true;
      } else if (rootSeen) {
        changed = true;  // it went
      }
    }
    rootSeen = rootWatched();
    if (changed && !stopping() && changed_) changed_();
  }
}

bool LibraryWatcher::watchTree(const fs::path& root) {
  // The watch goes on before a folder is listed, so nothing made in it in the
  // meantime is missed: it shows in the listing, or as an event, or both.
  std::vector<fs::path> pending{root};
  while (!pending.empty()) {
    if (stopping()) return false;
    const fs::path dir = std::move(pending.back());
    pending.pop_back();
    addWatch(dir);
    std::error_code ec;
    fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      if (stopping()) return false;
      std::error_code typeError;
      // Folders only, never followed through a link (as the library is read).
      if (it->symlink_status(typeError).type() == fs::file_type::directory && !isHidden(it->path()))
        pending.push_back(it->path());
    }
    // A folder that went while it was listed: what was read of it is watched.
  }
  return true;
}

void LibraryWatcher::addWatch(const fs::path& dir) {
  // The library folder itself may be a link to the real one; folders under it
  // never are (links are not followed into).
  const uint32_t mask = dir == folder_ ? kMask : kMask | IN_DONT_FOLLOW;
  const int wd = ::inotify_add_watch(inotify_, dir.c_str(), mask);
  if (wd < 0) return;  // gone already, or out of watches: the next scan still reads it
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) {
    // Gone between the two calls: its IN_IGNORED follows and clears the entry.
    st = {};
  }
  // The same folder watched again (it moved inside the library) keeps its
  // watch; only the path it is known by changes.
  watched_[wd] = Watched{dir, st.st_dev, st.st_ino};
  if (dir == folder_) rootWatch_ = wd;
  count_ = watched_.size();
}

void LibraryWatcher::removeWatch(int wd) {
  ::inotify_rm_watch(inotify_, wd);
  watched_.erase(wd);
  count_ = watched_.size();
}

bool LibraryWatcher::stillThere(const Watched& entry) {
  struct stat st {};
  return ::stat(entry.path.c_str(), &st) == 0 && st.st_dev == entry.device && st.st_ino == entry.inode;
}

void LibraryWatcher::dropMovedAway(int wd) {
  const auto found = watched_.find(wd);
  if (found == watched_.end() || stillThere(found->second)) return;
  // The folders under it went with it; those moved back in since are kept.
  const fs::path old = found->second.path;
  std::vector<int> gone{wd};
  for (const auto& [w, entry] : watched_)
    if (isUnder(entry.path, old) && !stillThere(entry)) gone.push_back(w);
  for (const int w : gone) removeWatch(w);
}

bool LibraryWatcher::readBurst() {
  bool changed = false;
  bool overflow = false;
  std::set<fs::path> newFolders;
  std::set<int> movedSelf;
  alignas(inotify_event) char buffer[16384];
  // A burst ends when nothing more waits, or after a bounded read while the
  // events keep coming, so the stop flag and the reports are never held up.
  for (int reads = 0; reads < 64 && !stopping(); ++reads) {
    const ssize_t n = ::read(inotify_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // EAGAIN: the burst is read
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) {
        overflow = true;
        continue;
      }
      if (event->mask & IN_IGNORED) {
        // The folder was removed (or its watch given back): the kernel has
        // dropped the watch, and so do we.
        if (watched_.erase(event->wd)) count_ = watched_.size();
        continue;
      }
      if (event->mask & IN_MOVE_SELF) {
        movedSelf.insert(event->wd);
        changed = true;
        continue;
      }
      if (event->mask & IN_DELETE_SELF) {
        changed = true;
        continue;
      }
      const auto folder = watched_.find(event->wd);
      if (folder == watched_.end() || event->len == 0) continue;
      const fs::path path = folder->second.path / event->name;
      if (isHidden(path)) continue;
      changed = true;
      if ((event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO))) newFolders.insert(path);
    }
  }
  if (stopping()) return false;
  if (overflow) {
    // Events were lost: every folder is looked at again.
    newFolders.clear();
    newFolders.insert(folder_);
    std::vector<int> gone;
    for (const auto& [wd, w] : watched_) {
      if (stopping()) return false;
      if (!stillThere(w)) gone.push_back(wd);
    }
    for (const int wd : gone) removeWatch(wd);
    changed = true;
  }
  // New folders first: one moved inside the library is watched under its new
  // path before the check below looks at where it went.
  for (const fs::path& dir : newFolders) {
    std::error_code ec;
    if (fs::symlink_status(dir, ec).type() != fs::file_type::directory) continue;  // came and went
    if (!watchTree(dir)) return false;
  }
  for (const int wd : movedSelf) dropMovedAway(wd);
  return changed;
}

}  // namespace lv
