#include "platform/graphics/ImageCodec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vips/vips8>

#include "platform/core/Translate.h"
#include "platform/graphics/PictureFormat.h"
#include "platform/graphics/backend/VipsHandles.h"
#include "platform/runtime/AtomicFile.h"

namespace lv {

using vips::VError;
using vips::VImage;

namespace {

// Reasons shown to the user as they stand.
constexpr const char* kNotFound = N_("The file could not be found.");
constexpr const char* kUnreadable = N_("The file could not be read.");
constexpr const char* kEmptyFile = N_("The file is empty.");
constexpr const char* kEmptyData = N_("There is no picture in the data.");
constexpr const char* kNotPicture = N_("The file is not a picture.");
constexpr const char* kUnsupported = N_("This kind of picture cannot be opened.");
constexpr const char* kDamaged = N_("The picture is damaged or incomplete.");
constexpr const char* kTooLarge = N_("The picture is too large to open.");
constexpr const char* kNoMemory = N_("There is not enough memory to open the picture.");
constexpr const char* kNoLibrary = N_("Pictures cannot be read or written on this system.");
constexpr const char* kNoPicture = N_("There is no picture to save.");
constexpr const char* kEncodeFailed = N_("The picture could not be encoded.");

std::atomic<bool> gReady{false};

void dropLibraryWarnings(const gchar*, GLogLevelFlags, const gchar*, gpointer) {
  // libvips reports recoverable oddities of files (a damaged tile, an odd colour
  // profile) as warnings on stderr; failures reach the user as Errors instead.
}

// Loader options shared by every read: stream the pixels once from top to bottom,
// and treat truncation and decoder errors as failures instead of returning a
// picture whose missing part is grey.
vips::VOption* loadOptions() {
  return VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)->set("fail_on", VIPS_FAIL_ON_ERROR);
}

std::optional<Error> checkDeclaredSize(const VImage& header) {
  const uint64_t w = static_cast<uint64_t>(header.width());
  const uint64_t h = static_cast<uint64_t>(header.height());
  if (w == 0 || h == 0) return Error{_(kDamaged)};
  if (w * h > ImageCodec::kMaxPixels || w > ImageCodec::kMaxSide || h > ImageCodec::kMaxSide)
    return Error{_(kTooLarge)};
  return std::nullopt;
}

// Whether an ICC profile names itself sRGB (v2 profiles describe themselves in
// ASCII, v4 ones in UTF-16). Converting such a picture to sRGB would only cost
// time and a little precision.
bool profileIsSrgb(const VImage& image) {
  const void* data = nullptr;
  size_t length = 0;
  if (vips_image_get_blob(image.get_image(), VIPS_META_ICC_NAME, &data, &length) != 0) {
    vips_error_clear();
    return true;
  }
  const std::string_view bytes(static_cast<const char*>(data), length);
  static constexpr char kUtf16[] = {'\0', 's', '\0', 'R', '\0', 'G', '\0', 'B'};
  return bytes.find("sRGB") != std::string_view::npos ||
         bytes.find(std::string_view(kUtf16, sizeof kUtf16)) != std::string_view::npos;
}

// Brings any decoded picture to 8-bit sRGB with 3 bands (opaque) or 4 (with
// straight, not premultiplied, alpha): greyscale gains colour bands, 16-bit and
// float pictures are scaled down, CMYK and Lab are converted through colour
// management, and RGB pictures carrying another profile (wide-gamut phone
// photos, Adobe RGB) are converted to sRGB.
VImage toSrgb8(VImage in) {
  const VipsInterpretation kind = vips_image_guess_interpretation(in.get_image());
  const bool hasProfile = vips_image_get_typeof(in.get_image(), VIPS_META_ICC_NAME) != 0;
  if (kind == VIPS_INTERPRETATION_sRGB || kind == VIPS_INTERPRETATION_RGB16) {
    if (hasProfile && !profileIsSrgb(in)) {
      try {
        in = in.icc_transform("srgb", VImage::option()->set("embedded", true)->set("depth", 8));
      } catch (const VError&) {
        // A profile that cannot be read is ignored: the numbers are taken as sRGB.
        vips_error_clear();
      }
    }
  }
  if (vips_image_guess_interpretation(in.get_image()) != VIPS_INTERPRETATION_sRGB)
    in = in.colourspace(VIPS_INTERPRETATION_sRGB);
  if (in.format() != VIPS_FORMAT_UCHAR) in = in.cast(VIPS_FORMAT_UCHAR);
  if (in.bands() == 1) return VImage::bandjoin({in, in, in});
  if (in.bands() == 2) return VImage::bandjoin({in[0], in[0], in[0], in[1]});
  if (in.bands() > 4) return in.extract_band(0, VImage::option()->set("n", 4));
  return in;
}

// Rounds c·a/255 to the nearest integer without a division.
inline uint32_t premultiply(uint32_t c, uint32_t a) {
  const uint32_t t = c * a + 128;
  return (t + (t >> 8)) >> 8;
}

// Packs one strip of RGB(A) bytes into Cairo's native-endian premultiplied ARGB
// words: the strip's row y goes to `rowAt(y)`.
template <class RowAt>
void packStrip(VipsRegion* region, const VipsRect& area, int bands, RowAt rowAt) {
  for (int y = area.top; y < area.top + area.height; ++y) {
    const auto* src = reinterpret_cast<const uint8_t*>(VIPS_REGION_ADDR(region, area.left, y));
    uint32_t* dst = rowAt(y);
    if (bands == 3) {
      for (int x = 0; x < area.width; ++x, src += 3)
        dst[x] = 0xff000000u | (uint32_t{src[0]} << 16) | (uint32_t{src[1]} << 8) | src[2];
    } else {
      for (int x = 0; x < area.width; ++x, src += 4) {
        const uint32_t alpha = src[3];
        if (alpha == 255) {
          dst[x] = 0xff000000u | (uint32_t{src[0]} << 16) | (uint32_t{src[1]} << 8) | src[2];
        } else {
          dst[x] = (alpha << 24) | (premultiply(src[0], alpha) << 16) | (premultiply(src[1], alpha) << 8) |
                   premultiply(src[2], alpha);
        }
      }
    }
  }
}

// Where a stored pixel (x, y) lands in the upright bitmap: at (a·x + c·y + e,
// b·x + d·y + f), the whole-pixel form of Image::bitmapToShown (the same pixels
// fixOrientation moves).
struct PixelTurn {
  int a, b, c, d, e, f;
  static PixelTurn of(Orientation o, int storedWidth, int storedHeight) {
    const int w = storedWidth, h = storedHeight;
    switch (o) {
      case Orientation::Up:
        return {1, 0, 0, 1, 0, 0};
      case Orientation::Down:
        return {-1, 0, 0, -1, w - 1, h - 1};
      case Orientation::Left:
        return {0, -1, 1, 0, 0, w - 1};  // (x, y) → (y, w − 1 − x)
      case Orientation::Right:
        return {0, 1, -1, 0, h - 1, 0};  // (x, y) → (h − 1 − y, x)
      case Orientation::UpMirrored:
        return {-1, 0, 0, 1, w - 1, 0};
      case Orientation::DownMirrored:
        return {1, 0, 0, -1, 0, h - 1};
      case Orientation::LeftMirrored:
        return {0, 1, 1, 0, 0, 0};  // (x, y) → (y, x)
      case Orientation::RightMirrored:
        return {0, -1, -1, 0, h - 1, w - 1};
    }
    return {1, 0, 0, 1, 0, 0};
  }
};

// Pulls the picture through the pipeline strip by strip, top to bottom, on the
// calling thread. libvips' own threaded sinks (vips_sink_disc, write to memory)
// can lose a decoder's error when it races with the end of the image and then
// hand over strips of zeros as if they were pixels; pulling the strips here
// sees every error where it happens.
//
// Rows that keep their direction are packed straight into the bitmap; any other
// orientation packs a strip into a small buffer and moves its pixels to their
// upright places from there, so the picture is never held twice.
bool pullStrips(const VImage& pixels, Bitmap& bitmap, Orientation orientation) {
  const auto region = VipsRegionPtr::adopt(vips_region_new(pixels.get_image()));
  if (!region) return false;
  constexpr int kStripHeight = 64;
  const int width = pixels.width();
  const int height = pixels.height();
  const int bands = pixels.bands();
  uint8_t* data = bitmap.mutableData();
  const size_t stride = static_cast<size_t>(bitmap.stride());
  const auto bitmapRow = [&](int y) { return reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride); };
  const bool inPlace = orientation == Orientation::Up || orientation == Orientation::DownMirrored;
  const PixelTurn turn = PixelTurn::of(orientation, width, height);
  std::vector<uint32_t> strip(inPlace ? 0 : static_cast<size_t>(width) * kStripHeight);
  for (int top = 0; top < height; top += kStripHeight) {
    const VipsRect area{0, top, width, std::min(kStripHeight, height - top)};
    if (vips_region_prepare(region.get(), &area) != 0) return false;
    if (inPlace) {
      // Up keeps every row; DownMirrored only turns the order of the rows.
      packStrip(region.get(), area, bands, [&](int y) { return bitmapRow(turn.d * y + turn.f); });
      continue;
    }
    packStrip(region.get(), area, bands,
              [&](int y) { return strip.data() + static_cast<size_t>(y - top) * static_cast<size_t>(width); });
    // Moved in blocks of 64 columns, so the rows written stay in the cache
    // while a quarter turn writes each of them a few pixels at a time.
    constexpr int kBlock = 64;
    for (int left = 0; left < width; left += kBlock) {
      const int right = std::min(width, left + kBlock);
      for (int y = top; y < top + area.height; ++y) {
        const uint32_t* src = strip.data() + static_cast<size_t>(y - top) * static_cast<size_t>(width);
        for (int x = left; x < right; ++x)
          bitmapRow(turn.b * x + turn.d * y + turn.f)[turn.a * x + turn.c * y + turn.e] = src[x];
      }
    }
  }
  return true;
}

// Runs the decode pipeline into a new Cairo bitmap, turned upright when asked.
// Any decoding failure discards the bitmap, so a damaged file never yields part
// of a picture.
Result<Image> decodeToImage(const VImage& header, Orientation orientation, bool upright = false) {
  if (auto tooLarge = checkDeclaredSize(header)) return *tooLarge;
  VImage pixels;
  try {
    pixels = toSrgb8(header);
  } catch (const VError&) {
    vips_error_clear();
    return Error{_(kDamaged)};
  }
  const Orientation turned = upright ? orientation : Orientation::Up;
  const bool swap = turned == Orientation::Left || turned == Orientation::Right ||
                    turned == Orientation::LeftMirrored || turned == Orientation::RightMirrored;
  // Every pixel is written below, so the bitmap's memory need not be cleared
  // (large bitmaps then reuse a recently freed mapping when one is at hand).
  auto bitmap = swap ? Bitmap::createForOverwrite(pixels.height(), pixels.width())
                     : Bitmap::createForOverwrite(pixels.width(), pixels.height());
  if (!bitmap) return Error{_(kNoMemory)};
  if (!pullStrips(pixels, *bitmap, turned)) {
    vips_error_clear();
    return Error{_(kDamaged)};
  }
  bitmap->pixelsChanged();
  return Image(std::move(bitmap), 1.0, upright ? Orientation::Up : orientation);
}

Orientation orientationOf(const VImage& header) {
  if (vips_image_get_typeof(header.get_image(), VIPS_META_ORIENTATION) == 0) return Orientation::Up;
  int exif = 1;
  if (vips_image_get_int(header.get_image(), VIPS_META_ORIENTATION, &exif) != 0) {
    vips_error_clear();
    return Orientation::Up;
  }
  return orientationFromExif(exif);
}

// Only the kinds of picture we trust with files from anywhere are opened. Others
// that libvips offers (matrix and scientific formats; ImageMagick, PDF and SVG
// are blocked for the whole process) are refused, which keeps both the set of
// file kinds and the amount of parsing code exposed to files small.
std::optional<Error> checkKind(const PictureFormat::Sniff& sniff) {
  if (!sniff.picture) return Error{_(kNotPicture)};
  if (!sniff.kind) return Error{_(kUnsupported)};
  if (sniff.declaredSizeImpossible) return Error{_(kDamaged)};
  return std::nullopt;
}

// The checks a file passes before libvips parses it, each with its own reason.
std::optional<Error> checkFile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (path.empty() || status.type() == fs::file_type::not_found) return Error{_(kNotFound)};
  if (ec) return Error{_(kUnreadable)};
  if (status.type() != fs::file_type::regular) return Error{_(kNotPicture)};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Error{_(kUnreadable)};
  struct stat st {};
  const bool statOk = ::fstat(fd, &st) == 0;
  ::close(fd);
  if (!statOk) return Error{_(kUnreadable)};
  if (st.st_size == 0) return Error{_(kEmptyFile)};
  return checkKind(PictureFormat::ofFile(path));
}

enum class Flatten { KeepAlpha, OverBlack };

// The picture as shown from its pixels' words (4 bands of bytes, as a bitmap
// lays them out): 8-bit RGB, plus straight alpha when `mode` keeps it and some
// pixel is not fully opaque.
VImage shownFromWords(const VImage& words, bool rgb24, Orientation orientation, Flatten mode) {
  // Cairo keeps each pixel as one native-endian 32-bit word 0xAARRGGBB.
  constexpr bool kLittle = std::endian::native == std::endian::little;
  const int r = kLittle ? 2 : 1, g = kLittle ? 1 : 2, b = kLittle ? 0 : 3, a = kLittle ? 3 : 0;
  bool opaque = rgb24 || mode == Flatten::OverBlack;
  if (!opaque) opaque = words[a].min() >= 255.0;

  VImage out;
  if (opaque) {
    // Premultiplied colour with the alpha dropped is the colour laid over black.
    out = VImage::bandjoin({words[r], words[g], words[b]});
  } else {
    VImage premultiplied = VImage::bandjoin({words[r], words[g], words[b], words[a]});
    // Straight colour = premultiplied × 255 ÷ alpha, rounded to the nearest step.
    out = (premultiplied.unpremultiply() + 0.5).cast(VIPS_FORMAT_UCHAR);
  }
  out = out.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));

  switch (orientation) {
    case Orientation::Up:
      break;
    case Orientation::Down:
      out = out.rot(VIPS_ANGLE_D180);
      break;
    case Orientation::Left:
      out = out.rot(VIPS_ANGLE_D270);
      break;
    case Orientation::Right:
      out = out.rot(VIPS_ANGLE_D90);
      break;
    case Orientation::UpMirrored:
      out = out.flip(VIPS_DIRECTION_HORIZONTAL);
      break;
    case Orientation::DownMirrored:
      out = out.flip(VIPS_DIRECTION_VERTICAL);
      break;
    case Orientation::LeftMirrored:
      out = out.rot(VIPS_ANGLE_D90).flip(VIPS_DIRECTION_HORIZONTAL);
      break;
    case Orientation::RightMirrored:
      out = out.rot(VIPS_ANGLE_D270).flip(VIPS_DIRECTION_HORIZONTAL);
      break;
  }
  return out;
}

// The picture as shown, as a libvips image reading the stored bitmap's memory in
// place. The bitmap must outlive the returned image.
VImage shownPixels(const Image& image, Flatten mode) {
  const Bitmap& bmp = *image.bitmap();
  const int w = bmp.width();
  const int h = bmp.height();
  VImage words = VImage::new_from_memory(const_cast<uint8_t*>(bmp.data()), static_cast<size_t>(bmp.stride()) * h,
                                         bmp.stride() / 4, h, 4, VIPS_FORMAT_UCHAR);
  if (bmp.stride() != w * 4) words = words.crop(0, 0, w, h);
  return shownFromWords(words, bmp.format() == PixelFormat::Rgb24, image.orientation(), mode);
}

int generateFromSource(VipsRegion* out, void* /*sequence*/, void* source, void* /*unused*/, gboolean* /*stop*/) {
  const VipsRect& r = out->valid;
  static_cast<const ImageCodec::PixelSource*>(source)->read(
      r.left, r.top, r.width, r.height, reinterpret_cast<uint8_t*>(VIPS_REGION_ADDR(out, r.left, r.top)),
      static_cast<std::size_t>(VIPS_REGION_LSKIP(out)));
  return 0;
}

// The words of `source` as a libvips image that asks it for each region; the
// source must outlive the image's use.
VImage wordsFromSource(const ImageCodec::PixelSource& source) {
  VImage held(vips_image_new());  // owns the new image, on failure too
  VipsImage* image = held.get_image();
  vips_image_init_fields(image, source.width(), source.height(), 4, VIPS_FORMAT_UCHAR, VIPS_CODING_NONE,
                         VIPS_INTERPRETATION_MULTIBAND, 1.0, 1.0);
  if (vips_image_pipelinev(image, VIPS_DEMAND_STYLE_THINSTRIP, nullptr) != 0 ||
      vips_image_generate(image, nullptr, &generateFromSource, nullptr, const_cast<ImageCodec::PixelSource*>(&source),
                          nullptr) != 0)
    throw VError();
  return held;
}

enum class FileKind { Png, Jpeg };

VipsBlob* pngOf(const VImage& shown) {
  // A middle compression level: the editor's full-size pictures are large and
  // the highest levels cost seconds for a few percent.
  return shown.pngsave_buffer(VImage::option()->set("compression", 3)->set("strip", true));
}

Result<VipsBlobPtr> encode(const Image& image, FileKind kind, int quality) {
  ImageCodec::initialize();
  if (!gReady) return Error{_(kNoLibrary)};
  if (!image) return Error{_(kNoPicture)};
  try {
    VipsBlob* blob = nullptr;
    if (kind == FileKind::Png) {
      blob = pngOf(shownPixels(image, Flatten::KeepAlpha));
    } else {
      // `strip` writes no EXIF at all, so no orientation tag can contradict the
      // upright pixels.
      blob = shownPixels(image, Flatten::OverBlack)
                 .jpegsave_buffer(VImage::option()->set("Q", std::clamp(quality, 1, 100))->set("strip", true));
    }
    return VipsBlobPtr(blob);
  } catch (const VError&) {
    vips_error_clear();
    return Error{_(kEncodeFailed)};
  }
}

std::string saveFailure(int error) {
  const char* why = "the disk reported an error.";
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      why = "the folder cannot be written to.";
      break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      why = "there is not enough space on the disk.";
      break;
    case ENOENT:
    case ENOTDIR:
      why = "the folder does not exist.";
      break;
    case EISDIR:
      why = "a folder of that name is in the way.";
      break;
    default:
      break;
  }
  return std::string("The picture could not be saved: ") + why;
}

Status save(const Image& image, const std::string& path, FileKind kind, int quality) {
  const VipsBlobPtr blob = LV_TRY(encode(image, kind, quality));
  const VipsArea* area = VIPS_AREA(blob.get());
  // A picture is the user's: flushed to the disk, readable as any file they make.
  return AtomicFile::write(path, {static_cast<const uint8_t*>(area->data), area->length},
                           AtomicFile::Durability::Flushed, AtomicFile::kUserFileMode, &saveFailure);
}

}  // namespace

void ImageCodec::initialize() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (vips_init("lorvane") != 0) {
      vips_error_clear();
      return;
    }
    // Pictures are decoded once and kept by the app; a large operation cache
    // would only hold on to memory and open files.
    vips_cache_set_max(16);
    vips_cache_set_max_mem(32 * 1024 * 1024);
    vips_cache_set_max_files(8);
    vips_block_untrusted_set(TRUE);
    g_log_set_handler("VIPS", static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO),
                      dropLibraryWarnings, nullptr);
    gReady = true;
  });
}

Result<Image> ImageCodec::loadFile(const std::string& path) {
  initialize();
  if (!gReady) return Error{_(kNoLibrary)};
  if (auto bad = checkFile(path)) return *bad;
  try {
    const VImage header = VImage::new_from_file(path.c_str(), loadOptions());
    return decodeToImage(header, orientationOf(header));
  } catch (const VError&) {
    vips_error_clear();
    return Error{_(kDamaged)};
  }
}

Result<Image> ImageCodec::loadFileUpright(const std::string& path) {
  initialize();
  if (!gReady) return Error{kNoLibrary};
  if (auto bad = checkFile(path)) return *bad;
  try {
    const VImage header = VImage::new_from_file(path.c_str(), loadOptions());
    return decodeToImage(header, orientationOf(header), true);
  } catch (const VError&) {
    vips_error_clear();
    return Error{kDamaged};
  }
}

Result<Image> ImageCodec::loadData(std::span<const uint8_t> bytes) {
  initialize();
  if (!gReady) return Error{_(kNoLibrary)};
  if (bytes.empty()) return Error{_(kEmptyData)};
  if (auto bad = checkKind(PictureFormat::ofData(bytes))) return *bad;
  try {
    // libvips reads the caller's bytes in place; they outlive the decode below.
    const VImage header = VImage::new_from_buffer(bytes.data(), bytes.size(), "", loadOptions());
    return decodeToImage(header, orientationOf(header));
  } catch (const VError&) {
    vips_error_clear();
    return Error{_(kDamaged)};
  }
}

Status ImageCodec::savePng(const Image& image, const std::string& path) { return save(image, path, FileKind::Png, 0); }

Status ImageCodec::saveJpeg(const Image& image, const std::string& path, int quality) {
  return save(image, path, FileKind::Jpeg, quality);
}

Result<std::vector<uint8_t>> ImageCodec::encodePng(const Image& image) {
  const VipsBlobPtr blob = LV_TRY(encode(image, FileKind::Png, 0));
  const VipsArea* area = VIPS_AREA(blob.get());
  const auto* p = static_cast<const uint8_t*>(area->data);
  return std::vector<uint8_t>(p, p + area->length);
}

Result<std::vector<uint8_t>> ImageCodec::encodePng(const PixelSource& source) {
  initialize();
  if (!gReady) return Error{_(kNoLibrary)};
  if (source.width() <= 0 || source.height() <= 0) return Error{_(kNoPicture)};
  try {
    const VipsBlobPtr blob(pngOf(shownFromWords(wordsFromSource(source), false, Orientation::Up, Flatten::KeepAlpha)));
    const VipsArea* area = VIPS_AREA(blob.get());
    const auto* p = static_cast<const uint8_t*>(area->data);
    return std::vector<uint8_t>(p, p + area->length);
  } catch (const VError&) {
    vips_error_clear();
    return Error{_(kEncodeFailed)};
  }
}

Result<Image> ImageCodec::thumbnail(const std::string& path, int maxWidth, int maxHeight) {
  initialize();
  if (!gReady) return Error{_(kNoLibrary)};
  if (maxWidth <= 0 || maxHeight <= 0) return Error{"The thumbnail size must be at least one pixel."};
  if (auto bad = checkFile(path)) return *bad;
  try {
    const VImage header = VImage::new_from_file(path.c_str(), loadOptions());
    if (auto tooLarge = checkDeclaredSize(header)) return *tooLarge;
    // Shrink-on-load (JPEG DCT scaling, HEIF and WebP previews) makes this far
    // cheaper than decoding the whole picture; the result is turned upright.
    const VImage small = VImage::thumbnail(
        path.c_str(), maxWidth,
        VImage::option()->set("height", maxHeight)->set("size", VIPS_SIZE_DOWN)->set("fail_on", VIPS_FAIL_ON_ERROR));
    return decodeToImage(small, Orientation::Up);
  } catch (const VError&) {
    vips_error_clear();
    return Error{_(kDamaged)};
  }
}

Result<ImageCodec::FileInfo> ImageCodec::fileInfo(const std::string& path) {
  initialize();
  if (!gReady) return Error{_(kNoLibrary)};
  if (auto bad = checkFile(path)) return *bad;
  try {
    const VImage header = VImage::new_from_file(path.c_str(), loadOptions());
    if (auto tooLarge = checkDeclaredSize(header)) return *tooLarge;
    const double w = header.width();
    const double h = header.height();
    FileInfo info;
    // EXIF orientations 5 to 8 turn the picture a quarter.
    info.uprightSize = exifFromOrientation(orientationOf(header)) >= 5 ? Size{h, w} : Size{w, h};
    info.shrinksOnLoad = PictureFormat::kindOfLoader(vips_foreign_find_load(path.c_str())) == PictureFormat::Kind::jpeg;
    vips_error_clear();
    return info;
  } catch (const VError&) {
    vips_error_clear();
    return Error{_(kDamaged)};
  }
}

Result<Image> ImageCodec::reducedCopy(const std::string& path, int pixelWidth, int pixelHeight) {
  initialize();
  if (!gReady) return Error{_(kNoLibrary)};
  if (pixelWidth <= 0 || pixelHeight <= 0) return Error{"The copy must be at least one pixel."};
  auto info = fileInfo(path);
  if (!info) return info.error();
  if (pixelWidth > info->uprightSize.width + 1 || pixelHeight > info->uprightSize.height + 1)
    return Error{"The copy cannot be larger than the picture."};
  try {
    VImage small;
    if (info->shrinksOnLoad) {
      // The JPEG decoder scales by 1/2, 1/4 or 1/8 as it decodes (a scaled
      // inverse DCT, cheaper than decoding every pixel): the largest step that
      // stays at least the asked size, then a resampling to the exact size and
      // the turn upright on the small picture.
      const double factor = std::min(info->uprightSize.width / pixelWidth, info->uprightSize.height / pixelHeight);
      int shrink = 1;
      while (shrink < 8 && shrink * 2 <= factor) shrink *= 2;
      VImage loaded = VImage::new_from_file(
          path.c_str(), VImage::option()->set("shrink", shrink)->set("fail_on", VIPS_FAIL_ON_ERROR));
      loaded = loaded.autorot();
      small = loaded.resize(pixelWidth / static_cast<double>(loaded.width()),
                            VImage::option()->set("vscale", pixelHeight / static_cast<double>(loaded.height())));
    } else {
      // The target box is the upright picture's; libvips swaps it for the
      // stored bitmap of a quarter-turned picture, resamples each side to the
      // exact size and turns the result upright.
      small = VImage::thumbnail(path.c_str(), pixelWidth,
                                VImage::option()
                                    ->set("height", pixelHeight)
                                    ->set("size", VIPS_SIZE_FORCE)
                                    ->set("fail_on", VIPS_FAIL_ON_ERROR));
    }
    if (small.width() != pixelWidth || small.height() != pixelHeight) return Error{_(kDamaged)};
    return decodeToImage(small, Orientation::Up);
  } catch (const VError&) {
    vips_error_clear();
    return Error{_(kDamaged)};
  }
}

}  // namespace lv
