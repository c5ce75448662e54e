#pragma once
// The decodes of a picture file for the editor on the desktop, one after the
// other on the background queue: the file's header, then the picture view's
// reduced copy (shrunk while decoding, the editor's first frame), then the
// whole picture made upright.
//
// A file named when the program starts is handed over before the window
// exists (startEarly), so its decodes run beside the toolkit's start; the home
// screen takes them (takeEarly) when the file reaches it, and decodes again
// only what does not fit (another copy size, when the window or the screen's
// scale came out otherwise than foreseen).

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <utility>

#include "platform/core/Result.h"
#include "platform/geometry/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"

namespace lv {

class PictureFileDecode {
 public:
  using Pixels = std::pair<int, int>;

  // The pixel size of the editor's display copy of a picture file: upright,
  // fitted into `area` (points) without changing its proportions, at `scale`.
  // None when the file's decoder cannot skip pixels or the copy would be
  // larger than the picture; the editor then shrinks the picture itself.
  static std::optional<Pixels> displayCopyPixels(const ImageCodec::FileInfo& info, Size area, double scale);

  // Starts the decodes of `file` for an editor whose picture area is `area`
  // (points) at `scale`, replacing one started before.
  static void startEarly(const std::filesystem::path& file, Size area, double scale);
  // The decodes started early for `file`, handed over once; nothing when none
  // were started for that file.
  static std::shared_ptr<PictureFileDecode> takeEarly(const std::filesystem::path& file);

  // Each waits until its step is done: call them off the main thread.
  // The copy's size, none when the file makes no copy (or is unreadable).
  std::optional<Pixels> copyPixels() const { return copyPixels_.get(); }
  // The reduced copy at `copyPixels` and scale 1; empty when none was made.
  Image reducedCopy() const { return reduced_.get(); }
  // The whole picture, upright, or why it could not be decoded.
  Result<Image> wholePicture() const { return whole_.get(); }

 private:
  PictureFileDecode();
  void run(const std::filesystem::path& file, Size area, double scale);

  std::promise<std::optional<Pixels>> copyPixelsPromise_;
  std::promise<Image> reducedPromise_;
  std::promise<Result<Image>> wholePromise_;
  std::shared_future<std::optional<Pixels>> copyPixels_;
  std::shared_future<Image> reduced_;
  std::shared_future<Result<Image>> whole_;
};

}  // namespace lv
