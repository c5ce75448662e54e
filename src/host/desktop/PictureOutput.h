#pragma once
// Where `--output` sends the window's picture: a file (PNG, or JPEG for .jpg
// and .jpeg), written atomically as every save is, or standard output ("-"),
// written as a PNG once the picture is whole. The target is checked before the
// window opens, so a path that cannot be written is said at once.

#include <sys/types.h>

#include <ctime>
#include <string>

#include "platform/core/Result.h"
#include "platform/graphics/Image.h"

namespace lv {

class PictureOutput {
 public:
  explicit PictureOutput(std::string target);

  // "-": standard output.
  bool isStandardOutput() const { return target_ == "-"; }
  const std::string& target() const { return target_; }

  // Whether the picture can go there: standard output that is no terminal; a
  // file in a folder that exists and may be written, not itself a folder.
  Status check() const;

  // Writes `image` to the target; a failure leaves no partial file.
  Status write(const Image& image);

  // True once the target holds a picture written by this run: by write(), or
  // by a save elsewhere in the app that replaced the file since this object
  // was made.
  bool written() const;

 private:
  struct Stamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
  };
  static Stamp stamp(const std::string& path);

  std::string target_;
  Stamp before_;
  bool wrote_ = false;
};

}  // namespace lv
