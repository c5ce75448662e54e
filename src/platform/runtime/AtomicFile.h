#pragma once
// The one way a file is replaced: readers see the old content or the new one,
// never a mix, even when the writer dies half-way.
//
//   LV_TRY(AtomicFile::write(path, text, AtomicFile::Durability::Flushed));
//
// The new content goes into a hidden temporary file next to the destination,
// `.NAME.lorvane-XXXXXX.tmp` (`.lorvane-XXXXXX.tmp` when NAME is too long for
// that to be a valid file name), created exclusively and private (0600) so no
// other process sees, takes or redirects it (a planted link is never followed)
// before it is complete; it then gets the final mode and
// is renamed over the destination. Every failure removes the temporary file and
// comes back as a Status that names the file and the reason; a caller that
// words its own message for the user passes a Wording for the system's errors.
//
// A writer killed between creating and renaming leaves its temporary file
// behind. No reader ever opens one (they read the destination's own name, and
// the picture folders skip hidden files). A flushed write, which replaces a user
// file or the preferences, removes such leftovers of its own destination once
// they are an hour old; a cache write does not look: cache folders are many small
// files written often. The app sweeps its folders once at start instead
// (`removeStaleTemporaries`).

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace lv {

class AtomicFile {
 public:
  enum class Durability {
    // User files and preferences: the content is flushed to the disk before the
    // rename and the folder after it, so a power cut keeps the old or new file.
    Flushed,
    // Caches (thumbnails, downloaded copies): only the rename. A power cut may
    // leave an empty file, which the cache reads as a miss and makes again.
    RenameOnly,
  };

  // Permission bits for a file the user owns and may share: what open(2) gives
  // a new file, 0666 less the process's umask.
  static constexpr mode_t kUserFileMode = 0666;
  // Only the user reads it (preferences, caches, records).
  static constexpr mode_t kPrivateMode = 0600;

  // Fills the open temporary file. `fd` is positioned at its start;
  // `temporaryPath` names it for libraries that write by name. A failure
  // abandons the write.
  using Filler = std::function<Status(int fd, const std::filesystem::path& temporaryPath)>;
  // Turns a system error number (errno) into the failure's reason.
  using Wording = std::function<std::string(int error)>;

  // Replaces `path` with `bytes`. The folder must exist. `mode` is reduced by
  // the umask as open(2) would.
  static Status write(const std::filesystem::path& path, std::span<const uint8_t> bytes, Durability durability,
                      mode_t mode = kUserFileMode, const Wording& wording = {});
  static Status write(const std::filesystem::path& path, std::string_view text, Durability durability,
                      mode_t mode = kUserFileMode, const Wording& wording = {});
  // Replaces `path` with what `fill` writes; the filler's own failures come
  // back as it words them.
  static Status writeWith(const std::filesystem::path& path, Durability durability, mode_t mode, const Filler& fill,
                          const Wording& wording = {});

  // Whether `name` is one of the hidden temporary names the app writes through:
  // this class's `.NAME.lorvane-XXXXXX.tmp` and `.lorvane-XXXXXX.tmp`, and the
  // hidden pictures that saving links into place (`.lorvane-KIND-….png`).
  static bool isTemporaryName(std::string_view name);
  // Removes the files in `folder` (not below it) with such a name that were last
  // changed more than an hour ago: what killed writers left. Links and folders
  // are left alone. Returns how many went.
  static int removeStaleTemporaries(const std::filesystem::path& folder);
};

}  // namespace lv
