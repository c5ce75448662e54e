#pragma once
// A picture read from a stream (`lorvane -` reads standard input) into a private
// temporary file, so the app can open it like any picture file. The file is
// removed when this object goes.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/Result.h"

namespace lv {

class TemporaryPicture {
 public:
  // Reads everything from the file descriptor `fd` (not closed). Fails for a
  // terminal (nothing would ever come), an empty stream, a read error or when no
  // temporary file can be written.
  static Result<TemporaryPicture> fromDescriptor(int fd);
  // Writes `bytes` (a pasted picture) into a temporary file.
  static Result<TemporaryPicture> fromBytes(const std::vector<uint8_t>& bytes);

  ~TemporaryPicture();
  TemporaryPicture(TemporaryPicture&& other) noexcept;
  TemporaryPicture& operator=(TemporaryPicture&&) = delete;
  TemporaryPicture(const TemporaryPicture&) = delete;
  TemporaryPicture& operator=(const TemporaryPicture&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  explicit TemporaryPicture(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

}  // namespace lv
