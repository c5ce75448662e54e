#include "platform/runtime/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace lv {

namespace {

constexpr std::string_view kMarker = ".lorvane-";
constexpr std::string_view kSuffix = ".tmp";
constexpr int kRandomLength = 6;  // mkstemps' XXXXXX
// A leftover this old belongs to no live writer.
constexpr auto kStaleAge = std::chrono::hours(1);

Error failure(const std::filesystem::path& path, const std::string& step, int error,
              const AtomicFile::Wording& wording) {
  if (wording) return Error{wording(error)};
  return Error{"could not " + step + " " + path.string() + ": " + std::strerror(error)};
}

// The process's umask, read without changing it (umask(2) can only be read by
// setting it, which would race with other threads creating files).
mode_t currentUmask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("Umask:")) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  }
  return 022;
}

// Closes the descriptor and removes the temporary file unless the write got as
// far as the rename.
struct Temporary {
  std::string path;
  int fd = -1;
  bool renamed = false;

  Temporary() = default;
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() {
    if (fd >= 0) ::close(fd);
    if (!renamed && !path.empty()) ::unlink(path.c_str());
  }
};

// The longest file name the folder takes (NAME_MAX on every Linux file system
// we meet).
constexpr size_t kNameMax = 255;
// The temporary name's parts around the destination's name.
constexpr size_t kTemporaryExtra = 1 + kMarker.size() + kRandomLength + kSuffix.size();

// "." + destination + ".lorvane-" + 6 characters + ".tmp", or without the
// destination when its name is too long for that.
std::string temporaryPrefix(const std::string& destination) {
  if (destination.size() + kTemporaryExtra > kNameMax) return "." + std::string(kMarker.substr(1));
  return "." + destination + std::string(kMarker);
}

bool isOwnLeftover(std::string_view name, const std::string& destination) {
  const std::string prefix = temporaryPrefix(destination);
  return name.size() == prefix.size() + kRandomLength + kSuffix.size() && name.starts_with(prefix) &&
         name.ends_with(kSuffix);
}

// Removes the files of `folder` whose name `matches` and that are over an hour
// old; links and folders stay.
template <class Matches>
int removeOldFiles(const std::filesystem::path& folder, const Matches& matches) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  const auto now = std::chrono::system_clock::now();
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (!matches(std::string_view(entry->d_name))) continue;
    struct stat info {};
    if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
    const auto modified = std::chrono::system_clock::from_time_t(info.st_mtime);
    if (now - modified > kStaleAge && ::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

// Removes the temporary files that killed writers of `destination` left.
void removeOwnLeftovers(const std::filesystem::path& folder, const std::string& destination) {
  removeOldFiles(folder, [&](std::string_view name) { return isOwnLeftover(name, destination); });
}

}  // namespace

Status AtomicFile::write(const std::filesystem::path& path, std::span<const uint8_t> bytes, Durability durability,
                         mode_t mode, const Wording& wording) {
  const auto fill = [&](int fd, const std::filesystem::path&) -> Status {
    const uint8_t* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
      const ssize_t n = ::write(fd, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return failure(path, "write", n < 0 ? errno : EIO, wording);
      p += n;
      left -= static_cast<size_t>(n);
    }
    return ok();
  };
  return writeWith(path, durability, mode, fill, wording);
}

Status AtomicFile::write(const std::filesystem::path& path, std::string_view text, Durability durability, mode_t mode,
                         const Wording& wording) {
  return write(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), durability, mode, wording);
}

Status AtomicFile::writeWith(const std::filesystem::path& path, Durability durability, mode_t mode, const Filler& fill,
                             const Wording& wording) {
  const std::string name = path.filename().string();
  if (name.empty() || name == "." || name == "..") return failure(path, "write", EISDIR, wording);
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";

  Temporary temp;
  temp.path = (folder / (temporaryPrefix(name) + "XXXXXX" + std::string(kSuffix))).string();
  // Created exclusively (O_EXCL) with mode 0600.
  temp.fd = ::mkostemps(temp.path.data(), static_cast<int>(kSuffix.size()), O_CLOEXEC);
  if (temp.fd < 0) {
    const int error = errno;
    temp.path.clear();
    return failure(path, "write", error, wording);
  }

  LV_TRY(fill(temp.fd, temp.path));
  if (::fchmod(temp.fd, mode & ~currentUmask()) != 0) return failure(path, "set the permissions of", errno, wording);
  if (durability == Durability::Flushed && ::fsync(temp.fd) != 0) return failure(path, "flush", errno, wording);
  const int closed = ::close(temp.fd);
  temp.fd = -1;
  if (closed != 0) return failure(path, "write", errno, wording);
  if (::rename(temp.path.c_str(), path.c_str()) != 0) return failure(path, "replace", errno, wording);
  temp.renamed = true;

  if (durability == Durability::Flushed) {
    // Make the rename itself durable. A folder that cannot be flushed is no
    // reason to report the written file as lost.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    removeOwnLeftovers(folder, name);
  }
  return ok();
}

bool AtomicFile::isTemporaryName(std::string_view name) {
  if (!name.starts_with(".")) return false;
  // What this class writes through: the random part is six letters or digits.
  if (name.ends_with(kSuffix) && name.size() >= kMarker.size() + kRandomLength + kSuffix.size()) {
    const std::string_view head = name.substr(0, name.size() - kRandomLength - kSuffix.size());
    if (head.ends_with(kMarker) && (head.size() > kMarker.size() || head == kMarker)) return true;
  }
  // The hidden complete pictures that saving links to their final names.
  return name.starts_with(kMarker) && name.ends_with(".png");
}

int AtomicFile::removeStaleTemporaries(const std::filesystem::path& folder) {
  return removeOldFiles(folder, [](std::string_view name) { return isTemporaryName(name); });
}

}  // namespace lv
