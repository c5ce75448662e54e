/*
 * Runs a picture file's three decodes in order on one object, publishing each step through a
 * promise whose shared future readers block on: the copy size from the header, the reduced copy,
 * then the whole upright picture. One mutex-guarded slot holds at most one early decode and its
 * file until takeEarly hands it over.
 */
#include "sources/PictureFileDecode.h"

#include <cmath>
#include <mutex>
#include <string>

#include "editor/CommonMethodsHelper.h"
#include "platform/runtime/BackgroundQueue.h"

namespace lv {

namespace {

struct Early {
  std::mutex mutex;
  std::filesystem::path file;
  std::shared_ptr<PictureFileDecode> decode;
};

Early& early() {
  static Early state;
  return state;
}

}  // namespace

std::optional<PictureFileDecode::Pixels> PictureFileDecode::displayCopyPixels(const ImageCodec::FileInfo& info,
                                                                              Size area, double scale) {
  if (!info.shrinksOnLoad) return std::nullopt;
  const Size& size = info.uprightSize;
  const Size shown = CommonMethodsHelper::modifiedSizeScaledToSize(size, area);
  // As many pixels as a screen-scale bitmap of the shown size has.
  const int width = static_cast<int>(std::ceil(shown.width * scale - 1e-6));
  const int height = static_cast<int>(std::ceil(shown.height * scale - 1e-6));
  // Empty sizes, and copies wider or taller than the picture, give none.
  if (width <= 0 || height <= 0 || width > size.width || height > size.height) return std::nullopt;
  return Pixels{width, height};
}

PictureFileDecode::PictureFileDecode()
    : copyPixels_(copyPixelsPromise_.get_future().share()),
      reduced_(reducedPromise_.get_future().share()),
      whole_(wholePromise_.get_future().share()) {}

void PictureFileDecode::startEarly(const std::filesystem::path& file, Size area, double scale) {
  std::shared_ptr<PictureFileDecode> decode(new PictureFileDecode());
  {
    const std::lock_guard lock(early().mutex);
    early().file = file;
    early().decode = decode;
  }
  // Whoever waits for a step gets it even when the queue has shut down.
  if (!BackgroundQueue::global().async([decode, file, area, scale] { decode->run(file, area, scale); }))
    decode->run(file, area, scale);
}

std::shared_ptr<PictureFileDecode> PictureFileDecode::takeEarly(const std::filesystem::path& file) {
  const std::lock_guard lock(early().mutex);
  if (!early().decode || early().file != file) return nullptr;
  // Clearing the file and moving the pointer out make the hand-over one-shot: a second call for
  // the same file gets null.
  early().file.clear();
  return std::move(early().decode);
}

void PictureFileDecode::run(const std::filesystem::path& file, Size area, double scale) {
  const std::string path = file.string();
  const Result<ImageCodec::FileInfo> info = ImageCodec::fileInfo(path);
  const std::optional<Pixels> pixels = info ? displayCopyPixels(*info, area, scale) : std::nullopt;
  // Each promise is set even when an earlier step fails: with no size the copy stays empty, and
  // the whole decode still runs.
  copyPixelsPromise_.set_value(pixels);
  Image copy;
  if (pixels)
    if (Result<Image> reduced = ImageCodec::reducedCopy(path, pixels->first, pixels->second)) copy = *reduced;
  reducedPromise_.set_value(copy);
  wholePromise_.set_value(ImageCodec::loadFileUpright(path));
}

}  // namespace lv
