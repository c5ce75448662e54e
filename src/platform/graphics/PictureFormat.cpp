#include "platform/graphics/PictureFormat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vips/vips.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/graphics/ImageCodec.h"

namespace lv {

namespace {

// How much of a JPEG is read to find its frame header: the metadata before it
// (EXIF with a preview, colour profiles) rarely comes near this.
constexpr size_t kJpegHeadBytes = 256 * 1024;

struct LoaderName {
  std::string_view nickname;
  PictureFormat::Kind kind;
};
constexpr LoaderName kLoaders[] = {
    {"jpegload", PictureFormat::Kind::jpeg}, {"pngload", PictureFormat::Kind::png},
    {"webpload", PictureFormat::Kind::webp}, {"heifload", PictureFormat::Kind::heif},
    {"tiffload", PictureFormat::Kind::tiff}, {"gifload", PictureFormat::Kind::gif},
};

uint16_t bigEndian16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

PictureFormat::Sniff sniffed(const char* loader) {
  PictureFormat::Sniff result;
  if (!loader) {
    vips_error_clear();
    return result;
  }
  result.picture = true;
  result.kind = PictureFormat::kindOfLoader(loader);
  return result;
}

}  // namespace

std::optional<PictureFormat::Kind> PictureFormat::kindOfLoader(const char* loaderClassName) {
  if (!loaderClassName) return std::nullopt;
  ImageCodec::initialize();
  const GType type = g_type_from_name(loaderClassName);
  const char* nickname = type ? vips_nickname_find(type) : nullptr;
  if (!nickname) return std::nullopt;
  std::string_view name(nickname);
  // The same loader reading a file, a buffer or a stream.
  for (std::string_view from : {"_buffer", "_source"})
    if (name.ends_with(from)) name.remove_suffix(from.size());
  for (const LoaderName& l : kLoaders)
    if (l.nickname == name) return l.kind;
  return std::nullopt;
}

bool PictureFormat::jpegDataCanHoldDeclaredSize(std::span<const uint8_t> start, uint64_t totalBytes) {
  if (start.size() < 4 || start[0] != 0xFF || start[1] != 0xD8) return true;
  size_t at = 2;
  while (at + 4 <= start.size()) {
    if (start[at] != 0xFF) return true;  // not a marker where one belongs: libjpeg judges
    const uint8_t marker = start[at + 1];
    if (marker == 0xFF) {  // fill byte before a marker
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
      at += 2;
      continue;
    }
    const size_t length = bigEndian16(&start[at + 2]);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (!frame) {
      if (marker == 0xDA || length < 2) return true;  // pixel data without a frame header
      at += 2 + length;
      continue;
    }
    // SOF9 to SOF15 are arithmetic-coded: a run of empty blocks can cost less
    // than a bit each.
    if (marker >= 0xC9) return true;
    if (at + 10 > start.size()) return true;
    const uint64_t height = bigEndian16(&start[at + 5]);
    const uint64_t width = bigEndian16(&start[at + 7]);
    const int components = start[at + 9];
    if (at + 10 + 3 * static_cast<size_t>(components) > start.size() || components == 0) return true;
    int maxH = 1, maxV = 1;
    for (int c = 0; c < components; ++c) {
      const uint8_t sampling = start[at + 10 + 3 * c + 1];
      maxH = std::max(maxH, sampling >> 4);
      maxV = std::max(maxV, sampling & 15);
    }
    // Every block of every component costs at least one bit of Huffman code
    // (its DC difference), whatever the tables or the progression.
    uint64_t bits = 0;
    for (int c = 0; c < components; ++c) {
      const uint8_t sampling = start[at + 10 + 3 * c + 1];
      const uint64_t h = std::max(1, sampling >> 4), v = std::max(1, sampling & 15);
      const uint64_t componentWidth = (width * h + maxH - 1) / maxH;
      const uint64_t componentHeight = (height * v + maxV - 1) / maxV;
      bits += ((componentWidth + 7) / 8) * ((componentHeight + 7) / 8);
    }
    return totalBytes >= bits / 8;
  }
  return true;
}

PictureFormat::Sniff PictureFormat::ofFile(const std::string& path) {
  ImageCodec::initialize();
  Sniff result = sniffed(vips_foreign_find_load(path.c_str()));
  if (result.kind != Kind::jpeg) return result;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return result;
  struct stat st {};
  std::vector<uint8_t> head;
  if (::fstat(fd, &st) == 0) {
    head.resize(std::min<uint64_t>(kJpegHeadBytes, static_cast<uint64_t>(st.st_size)));
    const ssize_t n = ::pread(fd, head.data(), head.size(), 0);
    head.resize(n > 0 ? static_cast<size_t>(n) : 0);
  }
  ::close(fd);
  result.declaredSizeImpossible = !jpegDataCanHoldDeclaredSize(head, static_cast<uint64_t>(st.st_size));
  return result;
}

PictureFormat::Sniff PictureFormat::ofData(std::span<const uint8_t> bytes) {
  ImageCodec::initialize();
  Sniff result = sniffed(vips_foreign_find_load_buffer(bytes.data(), bytes.size()));
  if (result.kind == Kind::jpeg)
    result.declaredSizeImpossible =
        !jpegDataCanHoldDeclaredSize(bytes.first(std::min(bytes.size(), kJpegHeadBytes)), bytes.size());
  return result;
}

}  // namespace lv
