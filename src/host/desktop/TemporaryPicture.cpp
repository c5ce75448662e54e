/*
 * Copies a descriptor's stream or a byte vector into a new file made by mkstemp in the system's
 * temporary folder. The file is removed when the TemporaryPicture that holds its path is
 * destroyed. Each object is built right after its file is made, so every error return destroys it
 * and removes the partial file. A moved-from object has an empty path and removes nothing.
 */
#include "host/desktop/TemporaryPicture.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/desktop/WriteAll.h"

namespace lv {

namespace {

// A new, empty file of our own in the temporary folder, open for writing.
struct OpenTemporaryFile {
  int fd;
  std::filesystem::path path;
};

Result<OpenTemporaryFile> makeTemporaryFile() {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
  // When the temporary folder cannot be found, /tmp is used.
  if (ec) dir = "/tmp";
  std::string name = (dir / "lorvane-picture-XXXXXX").string();
  // mkstemp replaces the trailing XXXXXX in place and creates the file exclusively, so name holds
  // the real path afterwards.
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return Error{std::string("cannot make a temporary file: ") + std::strerror(errno)};
  return OpenTemporaryFile{fd, name};
}

}  // namespace

Result<TemporaryPicture> TemporaryPicture::fromDescriptor(int fd) {
  if (::isatty(fd)) return Error{"standard input is a terminal, not a picture"};

  const Result<OpenTemporaryFile> made = makeTemporaryFile();
  if (!made) return made.error();
  const int out = made->fd;
  TemporaryPicture picture{made->path};

  std::vector<char> chunk(1 << 16);
  size_t total = 0;
  Status status = ok();
  for (;;) {
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0) {
      // A read interrupted by a signal is tried again rather than reported.
      if (errno == EINTR) continue;
      status = Error{std::string("cannot read standard input: ") + std::strerror(errno)};
      break;
    }
    if (n == 0) break;
    total += static_cast<size_t>(n);
    status = writeAll(out, chunk.data(), static_cast<size_t>(n));
    if (!status) {
      status = Error{"cannot write the temporary file: " + status.reason()};
      break;
    }
  }
  // The descriptor is closed on every path. A close failure is reported only when nothing failed
  // before, so the first error is the one returned.
  if (::close(out) != 0 && status)
    status = Error{std::string("cannot write the temporary file: ") + std::strerror(errno)};
  if (!status) return status.error();
  // An empty stream is caught only after the copy; returning here destroys picture, which removes
  // its empty file.
  if (total == 0) return Error{"standard input is empty"};
  return picture;
}

Result<TemporaryPicture> TemporaryPicture::fromBytes(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return Error{"the picture is empty"};
  const Result<OpenTemporaryFile> made = makeTemporaryFile();
  if (!made) return made.error();
  const int out = made->fd;
  TemporaryPicture picture{made->path};
  Status status = writeAll(out, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // As above, a close failure replaces the status only when the write succeeded.
  if (::close(out) != 0 && status) status = Error{std::strerror(errno)};
  if (!status) return Error{"cannot write the temporary file: " + status.reason()};
  return picture;
}

TemporaryPicture::TemporaryPicture(TemporaryPicture&& other) noexcept : path_(std::move(other.path_)) {
  // Clearing the source's path keeps its destructor from removing the file that is now owned here.
  other.path_.clear();
}

TemporaryPicture::~TemporaryPicture() {
  if (path_.empty()) return;
  std::error_code ec;
  // Removal errors go into ec and are ignored, so the destructor never throws.
  std::filesystem::remove(path_, ec);
}

}  // namespace lv
