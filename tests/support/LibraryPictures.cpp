/*
 * Builds a solid grey JPEG through libvips, adds the EXIF date only when given and the orientation
 * only when it is not 1, then sets the file's access and modification times.
 */
#include "support/LibraryPictures.h"

#include <utime.h>

#include <stdexcept>
#include <vips/vips8>

#include "platform/graphics/ImageCodec.h"

namespace lv::test {

void writeLibraryPicture(const std::filesystem::path& file, long mtimeSeconds, int level, int width, int height,
                         std::optional<std::string> taken, int orientation) {
  ImageCodec::initialize();
  std::filesystem::create_directories(file.parent_path());
  // Adding `level` to a black three-band picture gives every band that value; it is then cast to
  // bytes and tagged sRGB before saving.
  vips::VImage img = (vips::VImage::black(width, height, vips::VImage::option()->set("bands", 3)) + level)
                         .cast(VIPS_FORMAT_UCHAR)
                         .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
  if (taken) img.set("exif-ifd2-DateTimeOriginal", taken->c_str());
  if (orientation != 1) img.set(VIPS_META_ORIENTATION, orientation);
  img.jpegsave(file.c_str());
  utimbuf times{mtimeSeconds, mtimeSeconds};
  // A failed utime throws with the path, so a test never goes on with a file carrying the wrong
  // modification time.
  if (::utime(file.c_str(), &times) != 0) throw std::runtime_error("cannot set the time of " + file.string());
}

}  // namespace lv::test
