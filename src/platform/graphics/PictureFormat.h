#pragma once
// The kinds of picture file the app opens, as libvips tells them apart by the
// nickname of the loader it picks ("jpegload", "gifload"), never by the
// loader's class name, which differs between libvips versions.
//
// A file of a kind the app opens is also checked for a header that lies about
// its size: a JPEG's entropy-coded data needs at least one bit for every 8 × 8
// block of every component, so a small file whose header declares a huge picture
// is damaged, and is refused before anything is decoded.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace lv {

class PictureFormat {
 public:
  enum class Kind { jpeg, png, webp, heif, tiff, gif };

  // What a file or some bytes hold, as far as their start tells.
  struct Sniff {
    // libvips knows a loader for it (trusted or not).
    bool picture = false;
    // Set only for the kinds the app opens.
    std::optional<Kind> kind;
    // The header declares more pixels than the data could possibly hold.
    bool declaredSizeImpossible = false;
  };

  static Sniff ofFile(const std::string& path);
  static Sniff ofData(std::span<const uint8_t> bytes);

  // The kind a libvips loader (class name as vips_foreign_find_load gives it)
  // reads, when it is one the app opens.
  static std::optional<Kind> kindOfLoader(const char* loaderClassName);

  // Whether `totalBytes` of JPEG data starting with `start` can hold the
  // picture its frame header declares. True when no frame header is found in
  // `start` or the data is arithmetic-coded (no lower bound is known then).
  static bool jpegDataCanHoldDeclaredSize(std::span<const uint8_t> start, uint64_t totalBytes);
};

}  // namespace lv
