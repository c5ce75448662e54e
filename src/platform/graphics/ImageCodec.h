#pragma once
// Picture files: reading JPEG, PNG, WebP, HEIF, TIFF and GIF (its first frame)
// into pictures, writing
// pictures as PNG or JPEG, and quick thumbnails, all through libvips.
//
// Reading decodes straight into the stored bitmap's layout (Cairo's premultiplied
// ARGB32). loadFile never turns the pixels: a file's EXIF orientation becomes the
// picture's orientation code, so the stored bitmap is exactly what the file holds;
// loadFileUpright turns them while decoding.
// Any failure (a missing, empty, damaged, truncated or oversized file, one whose
// header declares more pixels than its data can hold, or one that is no picture
// at all) comes back as an Error whose reason can be shown to the
// user as it stands; no half-decoded picture is ever returned.
//
// Writing is atomic: the bytes go to a temporary file in the destination folder,
// are flushed to the disk and only then renamed over the destination, so a crash
// or a full disk never leaves a partial file behind. What is written is the
// picture as shown (upright), with no orientation tag or other metadata.
//
// Every operation is safe to call from any thread.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/graphics/Image.h"

namespace lv {

class ImageCodec {
 public:
  // Pictures declaring more pixels than this are refused before any decoding, so
  // a small file cannot make us allocate gigabytes.
  static constexpr uint64_t kMaxPixels = 268'000'000;
  // The widest or tallest picture a stored bitmap can hold.
  static constexpr int kMaxSide = 32767;
  // JPEG quality used when the caller has no opinion.
  static constexpr int kDefaultJpegQuality = 90;

  // Starts libvips once for the process (safe from any thread, cheap after the
  // first call) with a small operation cache, and blocks the loaders libvips
  // marks as untrusted for the whole process. Every other operation calls it, so
  // callers never need to.
  static void initialize();

  // Reads a picture file: the stored bitmap as the file holds it, scale 1, the
  // orientation code from the file's EXIF orientation (Up when there is none).
  static Result<Image> loadFile(const std::string& path);
  // The same picture made upright while it is decoded (orientation Up): each
  // strip of the file's pixels goes straight to its upright place, so a turned
  // photo is never held twice. Pixel for pixel what fixOrientation makes of
  // loadFile's picture.
  static Result<Image> loadFileUpright(const std::string& path);
  // The same for a picture held in memory (a download, the clipboard).
  static Result<Image> loadData(std::span<const uint8_t> bytes);

  // Writes the picture as shown as a PNG file, keeping transparency.
  static Status savePng(const Image& image, const std::string& path);
  // Writes the picture as shown as a JPEG file of the given quality (1–100).
  // JPEG has no transparency: transparent and partly transparent pixels are laid
  // over black, which is also what keeping the premultiplied colour amounts to.
  static Status saveJpeg(const Image& image, const std::string& path, int quality = kDefaultJpegQuality);
  // The picture as shown encoded as PNG bytes in memory (for the clipboard).
  static Result<std::vector<uint8_t>> encodePng(const Image& image);

  // An upright picture read on demand, a rectangle at a time and possibly from
  // several threads at once: for a picture that is not held whole while it is
  // encoded (one still being drawn into, whose reader hands out its pixels as
  // they were when it was taken).
  class PixelSource {
   public:
    virtual ~PixelSource() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Copies the `width` x `height` pixels at (x, y), premultiplied ARGB32 as a
    // bitmap lays them out, into `out`, rows `stride` bytes apart.
    virtual void read(int x, int y, int width, int height, uint8_t* out, std::size_t stride) const = 0;
  };
  // The same for such a picture; `source` is read only during the call.
  static Result<std::vector<uint8_t>> encodePng(const PixelSource& source);

  // A small upright copy of a picture file, shrunk while loading so that it fits
  // inside maxWidth × maxHeight pixels without changing its proportions. Pictures
  // that already fit are not enlarged. Orientation Up, scale 1.
  static Result<Image> thumbnail(const std::string& path, int maxWidth, int maxHeight);

  // What a picture file's header tells: its size as shown (upright, its EXIF
  // orientation applied) in pixels, and whether its decoder can skip pixels
  // when asked for a reduced copy (JPEG's DCT scaling). No pixels are decoded.
  struct FileInfo {
    Size uprightSize;
    bool shrinksOnLoad = false;
  };
  static Result<FileInfo> fileInfo(const std::string& path);
  // An upright copy of a picture file at exactly pixelWidth × pixelHeight,
  // shrunk while loading (JPEG DCT scaling, then a resampling to the exact size),
  // for showing a large photo on the screen without decoding all its pixels.
  // Orientation Up, scale 1. A size more than one pixel larger than the
  // picture along a side is refused: this only reduces.
  static Result<Image> reducedCopy(const std::string& path, int pixelWidth, int pixelHeight);
};

}  // namespace lv
