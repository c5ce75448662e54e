/*
 * Reads and writes the thumbnail cache with libvips. thumbnail first asks readFresh, which accepts
 * a cached file only when its URI and MTime chunks match the picture. Otherwise it refuses JPEGs
 * with impossible declared sizes, shrinks the picture, strips its metadata, stamps the two chunks
 * and writes the PNG through AtomicFile, then loads that file back. When storing or loading back
 * fails, ImageCodec makes the thumbnail in memory. fileFor names each file by the MD5 of uriFor's
 * URI under the folder for its size.
 */
#include "platform/services/ThumbnailStore.h"

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vips/vips8>

#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/PictureFormat.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/GLibHandles.h"

namespace lv {

namespace fs = std::filesystem;

namespace {

// vips saves fields named png-comment-N-KEY as PNG text chunks, N setting their order; pngText
// matches by the key alone, so any N is read.
constexpr const char* kUriKey = "png-comment-0-Thumb::URI";
constexpr const char* kMTimeKey = "png-comment-1-Thumb::MTime";

// Nanoseconds cut to whole seconds: 3'500'000'000 gives 3.
int64_t mtimeSeconds(const PhotoAsset& asset) { return asset.modificationTime / 1'000'000'000; }

// The value of a PNG text chunk, found by its key whatever its place.
std::optional<std::string> pngText(const vips::VImage& image, const std::string& key) {
  const GStrvPtr fields(vips_image_get_fields(image.get_image()));
  std::optional<std::string> value;
  for (gchar** f = fields.get(); f && *f; ++f) {
    const std::string name(*f);
    // Every field is looked at, and the last one that matches wins.
    if (!name.starts_with("png-comment-") || !name.ends_with("-" + key)) continue;
    const char* text = nullptr;
    if (vips_image_get_string(image.get_image(), *f, &text) == 0 && text) value = text;
  }
  vips_error_clear();
  return value;
}

}  // namespace

const char* ThumbnailStore::folderNameForSize(int size) {
  switch (size) {
    case 128:
      return "normal";
    case 256:
      return "large";
    case 512:
      return "x-large";
    // Any size other than 128, 256 or 512 falls here, 1024 included.
    default:
      return "xx-large";
  }
}

std::optional<int> ThumbnailStore::sizeCovering(const PhotoAsset& asset, Size pixels) {
  // Example: a 4000×3000 picture for 300×200 pixels needs 300; 128 gives a short side of 96 and
  // 256 gives 192, while 512 gives 384, so 512 is chosen.
  const double need = std::max(pixels.width, pixels.height);
  const double longSide = std::max(asset.pixelWidth, asset.pixelHeight);
  const double shortSide = std::min(asset.pixelWidth, asset.pixelHeight);
  if (longSide <= 0) return std::nullopt;
  for (int size : kSizes) {
    // Thumbnails are never larger than the picture itself.
    const double scale = std::min(1.0, size / longSide);
    // At scale 1 the thumbnail is the whole picture and no larger size can be bigger: a 200×100
    // picture needing 300 gets 256, where its scale first reaches 1.
    if (std::floor(shortSide * scale) >= need || scale == 1.0) return size;
  }
  return std::nullopt;
}

std::string ThumbnailStore::uriFor(const fs::path& file) {
  const GCharPtr uri(g_filename_to_uri(file.c_str(), nullptr, nullptr));
  return uri ? std::string(uri.get()) : std::string("file://") + file.string();
}

fs::path ThumbnailStore::fileFor(const PhotoAsset& asset, int size) const {
  const GCharPtr md5(g_compute_checksum_for_string(G_CHECKSUM_MD5, uriFor(asset.path).c_str(), -1));
  return root_ / folderNameForSize(size) / (std::string(md5.get()) + ".png");
}

std::optional<Image> ThumbnailStore::readFresh(const PhotoAsset& asset, const fs::path& file) const {
  std::error_code ec;
  // A missing file is rejected here, before vips could raise an error.
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  try {
    const vips::VImage header = vips::VImage::new_from_file(file.c_str());
    const auto uri = pngText(header, "Thumb::URI");
    const auto mtime = pngText(header, "Thumb::MTime");
    // A missing chunk counts as stale just as a different one does; MTime is compared as the
    // decimal text of whole seconds.
    if (!uri || *uri != uriFor(asset.path) || !mtime || *mtime != std::to_string(mtimeSeconds(asset)))
      return std::nullopt;
  } catch (const vips::VError&) {
    vips_error_clear();
    return std::nullopt;
  }
  // The pixels are loaded separately; a fresh file that fails to load is treated as missing and
  // made again.
  Result<Image> image = ImageCodec::loadFile(file.string());
  if (!image) return std::nullopt;
  return *image;
}

Result<Image> ThumbnailStore::thumbnail(const PhotoAsset& asset, int size) const {
  ImageCodec::initialize();
  const fs::path file = fileFor(asset, size);
  if (auto cached = readFresh(asset, file)) return *cached;

  // A JPEG whose header declares far more pixels than its data holds would
  // come out as a grey picture: it is damaged, like any other.
  const PictureFormat::Sniff sniff = PictureFormat::ofFile(asset.path.string());
  if (sniff.declaredSizeImpossible) return Error{"The picture is damaged or incomplete."};
  vips::VImage small;
  try {
    // Width and height are both `size`, so the longest side ends at most `size`; VIPS_SIZE_DOWN
    // never enlarges, and VIPS_FAIL_ON_ERROR turns damaged data into a VError caught below.
    small = vips::VImage::thumbnail(
        asset.path.c_str(), size,
        vips::VImage::option()->set("height", size)->set("size", VIPS_SIZE_DOWN)->set("fail_on", VIPS_FAIL_ON_ERROR));
    // Anything other than sRGB or black and white becomes sRGB, then 8-bit, so the PNG always
    // holds 8-bit samples.
    if (small.interpretation() != VIPS_INTERPRETATION_sRGB && small.interpretation() != VIPS_INTERPRETATION_B_W)
      small = small.colourspace(VIPS_INTERPRETATION_sRGB);
    if (small.format() != VIPS_FORMAT_UCHAR) small = small.cast(VIPS_FORMAT_UCHAR);
    // Only the two chunks the cache asks for travel with the thumbnail.
    small = small.copy();
    const GStrvPtr fields(vips_image_get_fields(small.get_image()));
    for (gchar** f = fields.get(); f && *f; ++f)
      if (std::string(*f).starts_with("png-comment-") || std::string(*f).starts_with("exif-") ||
          std::string(*f) == "exif-data" || std::string(*f) == VIPS_META_ORIENTATION)
        vips_image_remove(small.get_image(), *f);
    // Stamped after the removals, so these two are the only text chunks saved.
    small.set(kUriKey, uriFor(asset.path).c_str());
    small.set(kMTimeKey, std::to_string(mtimeSeconds(asset)).c_str());
  } catch (const vips::VError&) {
    vips_error_clear();
    return Error{"The picture is damaged or incomplete."};
  }

  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // Only the root's permissions are set, to owner-only and replacing the old ones, and only when
  // the folders exist; any error just lets the write below fail.
  if (!ec) fs::permissions(root_, fs::perms::owner_all, fs::perm_options::replace, ec);
  // A cache file: private, renamed into place without a flush.
  const Status stored =
      AtomicFile::writeWith(file, AtomicFile::Durability::RenameOnly, AtomicFile::kPrivateMode,
                            [&small](int, const fs::path& temporaryPath) -> Status {
                              try {
                                // Compression level 1 favours speed over file size.
                                small.pngsave(temporaryPath.c_str(), vips::VImage::option()->set("compression", 1));
                                return ok();
                              } catch (const vips::VError&) {
                                vips_error_clear();
                                return Error{"could not encode the thumbnail"};
                              }
                            });
  if (stored) {
    // The stored file is loaded back, so a successful call returns what the cache now holds; a
    // failed load falls through to the in-memory thumbnail.
    Result<Image> image = ImageCodec::loadFile(file.string());
    if (image) return image;
  }
  // The cache cannot be written: make the thumbnail in memory only.
  return ImageCodec::thumbnail(asset.path.string(), size, size);
}

}  // namespace lv
