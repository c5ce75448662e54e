#include "host/desktop/TemporaryPicture.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace lv {

namespace {

Status writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error{std::strerror(errno)};
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return ok();
}

}  // namespace

Result<TemporaryPicture> TemporaryPicture::fromDescriptor(int fd) {
  if (::isatty(fd)) return Error{"standard input is a terminal, not a picture"};

  std::error_code ec;
  std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
  if (ec) dir = "/tmp";
  std::string name = (dir / "lorvane-picture-XXXXXX").string();
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  const int out = ::mkstemp(buffer.data());
  if (out < 0) return Error{std::string("cannot make a temporary file: ") + std::strerror(errno)};
  TemporaryPicture picture{std::filesystem::path(buffer.data())};

  std::vector<char> chunk(1 << 16);
  size_t total = 0;
  Status status = ok();
  for (;;) {
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0) {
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
  if (::close(out) != 0 && status)
    status = Error{std::string("cannot write the temporary file: ") + std::strerror(errno)};
  if (!status) return status.error();
  if (total == 0) return Error{"standard input is empty"};
  return picture;
}

Result<TemporaryPicture> TemporaryPicture::fromBytes(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return Error{"the picture is empty"};
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
  if (ec) dir = "/tmp";
  std::string name = (dir / "lorvane-picture-XXXXXX").string();
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  const int out = ::mkstemp(buffer.data());
  if (out < 0) return Error{std::string("cannot make a temporary file: ") + std::strerror(errno)};
  TemporaryPicture picture{std::filesystem::path(buffer.data())};
  Status status = writeAll(out, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (::close(out) != 0 && status) status = Error{std::strerror(errno)};
  if (!status) return Error{"cannot write the temporary file: " + status.reason()};
  return picture;
}

TemporaryPicture::TemporaryPicture(TemporaryPicture&& other) noexcept : path_(std::move(other.path_)) {
  other.path_.clear();
}

TemporaryPicture::~TemporaryPicture() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove(path_, ec);
}

}  // namespace lv
