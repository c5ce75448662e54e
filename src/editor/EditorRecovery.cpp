#include "editor/EditorRecovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/graphics/ImageCodec.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/NotificationCenter.h"
#include "platform/runtime/PrivateFolder.h"
#include "platform/services/LibraryCache.h"

namespace lv {

namespace {

namespace fs = std::filesystem;

constexpr const char* kOriginalPrefix = "original=";

// One request to the files: the newest picture to write, or their removal.
struct Request {
  fs::path folder;
  // No picture: remove the files.
  Image picture;
  // Or the picture read as it was while it is still being drawn into.
  std::shared_ptr<const ImageCodec::PixelSource> drawing;
  fs::path original;
};

// What the writes share. Requests wait in a single slot that a newer one
// replaces, and one job at a time works them off, so the newest request always
// wins and the main thread never waits for an encode: it only swaps the slot.
struct State {
  std::mutex slot;
  std::optional<Request> pending;
  bool working = false;
  // Held while the files or this process's lock change.
  std::mutex files;
  // The lock this process holds on its own file's name, and the folder it is in.
  int lockFd = -1;
  fs::path lockFolder;
  // Main thread only: whether unsaved edits are being kept.
  bool keeping = false;
};

State& state() {
  static State s;
  return s;
}

std::string ownId() { return std::to_string(::getpid()); }

fs::path lockPath(const fs::path& folder, const std::string& id) { return folder / (id + ".lock"); }

// Takes this process's lock in `folder` (under `files`): while it is held, no
// other start takes our file for a leftover.
Status holdOwnLock(State& s, const fs::path& folder) {
  if (s.lockFd >= 0 && s.lockFolder == folder) return ok();
  if (s.lockFd >= 0) ::close(s.lockFd);
  s.lockFd = -1;
  if (const std::error_code ec = PrivateFolder::create(folder))
    return Error{"cannot make " + folder.string() + ": " + ec.message()};
  const int fd = ::open(lockPath(folder, ownId()).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Error{"cannot open the recovery lock: " + std::string(std::strerror(errno))};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return Error{"the recovery lock is held by another process"};
  }
  s.lockFd = fd;
  s.lockFolder = folder;
  return ok();
}

void releaseOwnLock(State& s) {
  if (s.lockFd >= 0) ::close(s.lockFd);
  s.lockFd = -1;
  s.lockFolder.clear();
}

// Whether the run that wrote `id`'s files is over: nobody holds its lock.
bool runIsOver(const fs::path& folder, const std::string& id) {
  const int fd = ::open(lockPath(folder, id).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

// Removes the lock file of a run that is over. It is unlinked while locked, so
// a run that takes the same number meanwhile keeps a lock of its own.
void removeLock(const fs::path& folder, const std::string& id) {
  const int fd = ::open(lockPath(folder, id).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(lockPath(folder, id).c_str());
  ::close(fd);
}

bool isRunId(const std::string& stem) {
  return !stem.empty() && stem.find_first_not_of("0123456789") == std::string::npos;
}

Status writeFiles(const Request& request) {
  const fs::path& folder = request.folder;
  LV_TRY(holdOwnLock(state(), folder));
  const std::vector<uint8_t> png =
      LV_TRY(request.drawing ? ImageCodec::encodePng(*request.drawing) : ImageCodec::encodePng(request.picture));
  const std::string id = ownId();
  // The note first: a crash between the two leaves a note beside the previous
  // picture of the same session, which names the same original.
  const std::string note = kOriginalPrefix + request.original.string() + "\n";
  LV_TRY(AtomicFile::write(folder / (id + ".txt"), note, AtomicFile::Durability::Flushed, AtomicFile::kPrivateMode));
  return AtomicFile::write(folder / (id + ".png"), png, AtomicFile::Durability::Flushed, AtomicFile::kPrivateMode);
}

void removeFiles(const fs::path& folder, const std::string& id) {
  std::error_code ec;
  fs::remove(folder / (id + ".png"), ec);
  fs::remove(folder / (id + ".txt"), ec);
}

void setKeeping(bool keeping) {
  State& s = state();
  if (s.keeping == keeping) return;
  s.keeping = keeping;
  NotificationCenter::defaultCenter().post(EditorRecovery::kUnsavedEditsChanged, nullptr,
                                           {{EditorRecovery::kUnsavedKey, keeping}});
}

void perform(const Request& request) {
  State& s = state();
  std::lock_guard lock(s.files);
  if (request.picture || request.drawing)
    logIfFailed(writeFiles(request), "keeping the unsaved picture for recovery");
  else
    removeFiles(request.folder, ownId());
}

void workOffRequests() {
  State& s = state();
  for (;;) {
    std::optional<Request> request;
    {
      std::lock_guard lock(s.slot);
      if (!s.pending) {
        s.working = false;
        return;
      }
      request.swap(s.pending);
    }
    perform(*request);
    // The picture goes as soon as it is written, not when the next request comes.
    request.reset();
  }
}

// Puts `request` in the slot, in place of one not yet started, and makes sure
// a job works the slot off.
void submit(Request request) {
  State& s = state();
  {
    std::lock_guard lock(s.slot);
    s.pending = std::move(request);
    if (s.working) return;
    s.working = true;
  }
  // The queue is shut down only as the app goes: the last request is done here.
  if (!BackgroundQueue::global().async(&workOffRequests)) workOffRequests();
}

}  // namespace

fs::path EditorRecovery::folder() { return LibraryCache::indexFolder() / "recovery"; }

void EditorRecovery::keep(const Image& picture, const fs::path& original) {
  if (!picture) return;
  setKeeping(true);
  submit({folder(), picture, nullptr, original});
}

void EditorRecovery::keep(std::shared_ptr<const ImageCodec::PixelSource> picture, const fs::path& original) {
  if (!picture) return;
  setKeeping(true);
  submit({folder(), {}, std::move(picture), original});
}

void EditorRecovery::willKeep() { setKeeping(true); }

void EditorRecovery::drop() {
  if (!state().keeping) return;
  setKeeping(false);
  submit({folder(), {}, nullptr, {}});
}

bool EditorRecovery::isKeeping() { return state().keeping; }

void EditorRecovery::releaseForExit() {
  BackgroundQueue::global().waitUntilIdle();
  State& s = state();
  {
    std::lock_guard lock(s.files);
    releaseOwnLock(s);
  }
  setKeeping(false);
}

std::optional<EditorRecovery::Leftover> EditorRecovery::findLeftover() {
  const fs::path dir = folder();
  std::error_code ec;
  std::optional<Leftover> newest;
  fs::file_time_type newestTime;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& file = it->path();
    if (file.extension() != ".png" || !isRunId(file.stem().string()) || !it->is_regular_file(ec)) continue;
    if (!runIsOver(dir, file.stem().string())) continue;
    const fs::file_time_type time = it->last_write_time(ec);
    if (ec || (newest && time <= newestTime)) continue;
    Leftover found{file, {}};
    std::ifstream note(fs::path(file).replace_extension(".txt"));
    std::string line;
    if (std::getline(note, line) && line.rfind(kOriginalPrefix, 0) == 0) found.original = line.substr(9);
    newest = found;
    newestTime = time;
  }
  return newest;
}

Result<Image> EditorRecovery::load(const Leftover& leftover) { return ImageCodec::loadFile(leftover.picture.string()); }

void EditorRecovery::discard(const Leftover& leftover) {
  const fs::path dir = leftover.picture.parent_path();
  const std::string id = leftover.picture.stem().string();
  removeFiles(dir, id);
  removeLock(dir, id);
}

fs::path EditorRecovery::setAside(const Leftover& leftover) {
  const auto stamp =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const fs::path aside = leftover.picture.parent_path() /
                         ("damaged-" + std::to_string(stamp) + "-" + leftover.picture.filename().string());
  std::error_code ec;
  fs::rename(leftover.picture, aside, ec);
  if (ec) fs::remove(leftover.picture, ec);
  discard(leftover);
  return aside;
}

Status EditorRecovery::adopt(const Leftover& leftover) {
  State& s = state();
  const fs::path dir = folder();
  const std::string from = leftover.picture.stem().string();
  {
    std::lock_guard lock(s.files);
    LV_TRY(holdOwnLock(s, dir));
    // Our own name may be the leftover's (a run of the same process id, or an
    // earlier app in this process).
    if (from != ownId()) {
      std::error_code ec;
      fs::rename(leftover.picture, dir / (ownId() + ".png"), ec);
      if (ec) return Error{"cannot keep the restored picture: " + ec.message()};
      fs::rename(dir / (from + ".txt"), dir / (ownId() + ".txt"), ec);
      removeLock(dir, from);
    }
  }
  setKeeping(true);
  return ok();
}

}  // namespace lv
