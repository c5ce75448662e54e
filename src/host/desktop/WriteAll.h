#pragma once
// Writes every byte to a file descriptor, going on after short writes and
// interruptions.

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/core/Result.h"

namespace lv {

inline Status writeAll(int fd, const void* bytes, std::size_t size) {
  const auto* data = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error{std::strerror(errno)};
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return ok();
}

}  // namespace lv
