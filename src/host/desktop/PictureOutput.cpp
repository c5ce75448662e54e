/*
 * Checks and writes the picture for a path or for standard output, and tells afterwards whether
 * the target holds a picture from this run. The constructor records the file's device, inode and
 * modification time. When write() was not the one that wrote, written() compares the file against
 * that stamp, so a save made elsewhere still counts. Standard output gets a PNG that is encoded
 * whole before any byte is sent.
 */
#include "host/desktop/PictureOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "host/desktop/WriteAll.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/services/ShareSheetActivities.h"

namespace lv {

PictureOutput::PictureOutput(std::string target) : target_(std::move(target)) {
  // Standard output has no file to stamp. A missing file leaves before_.exists false, so any file
  // that appears later counts as written.
  if (!isStandardOutput()) before_ = stamp(target_);
}

PictureOutput::Stamp PictureOutput::stamp(const std::string& path) {
  struct stat st {};
  // A path that cannot be stat'ed gives a stamp whose exists is false.
  if (::stat(path.c_str(), &st) != 0) return {};
  return {true, st.st_dev, st.st_ino, st.st_mtim};
}

Status PictureOutput::check() const {
  if (isStandardOutput()) {
    if (::isatty(STDOUT_FILENO)) return Error{"standard output is a terminal: send it to a file or a pipe"};
    return ok();
  }
  const std::filesystem::path file(target_);
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) return Error{target_ + " is a folder, not a file"};
  // A bare name such as out.png has no parent, so its folder is the current one.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (!std::filesystem::is_directory(folder, ec)) return Error{"the folder " + folder.string() + " does not exist"};
  // The picture goes to a new file in the folder first, then replaces the target.
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return Error{"the folder " + folder.string() + " cannot be written: " + std::strerror(errno)};
  return ok();
}

Status PictureOutput::write(const Image& image) {
  if (!image) return Error{"there is no picture to write"};
  if (!isStandardOutput()) {
    LV_TRY(savePictureFile(image, target_));
    wrote_ = true;
    return ok();
  }
  // Whole before the first byte goes out, so a failure writes nothing.
  const Result<std::vector<uint8_t>> png = ImageCodec::encodePng(image);
  if (!png) return png.error();
  // A reader that went away is an error to report, not a signal that ends us.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);
  Status written = writeAll(STDOUT_FILENO, png->data(), png->size());
  ::sigaction(SIGPIPE, &previous, nullptr);
  if (!written) return Error{"standard output cannot be written: " + written.reason()};
  wrote_ = true;
  return ok();
}

bool PictureOutput::written() const {
  // Standard output cannot be looked at again, so only write() counts there; a file is checked
  // again on disk.
  if (wrote_ || isStandardOutput()) return wrote_;
  const Stamp now = stamp(target_);
  if (!now.exists) return false;
  // Any change of device, inode or nanosecond modification time counts as a new picture, and so
  // does a file that was absent at construction; a file replaced by rename gets a new inode even
  // within the same second.
  return !before_.exists || now.device != before_.device || now.inode != before_.inode ||
         now.modified.tv_sec != before_.modified.tv_sec || now.modified.tv_nsec != before_.modified.tv_nsec;
}

}  // namespace lv
