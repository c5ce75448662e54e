#include "platform/graphics/Artwork.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <tuple>

#include "platform/graphics/ImageContext.h"
#include "platform/graphics/Resources.h"
#include "platform/graphics/backend/GraphicsBackend.h"
#include "platform/graphics/backend/PangoSetup.h"

namespace lv {

namespace {

struct CacheKey {
  std::string name;
  double scale;
  bool tinted;
  uint32_t tint;  // premultiplied ARGB of the tint colour
  bool operator<(const CacheKey& o) const {
    return std::tie(name, scale, tinted, tint) < std::tie(o.name, o.scale, o.tinted, o.tint);
  }
};

std::mutex gCacheMutex;
std::map<CacheKey, Image> gCache;

bool endsWith(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  return std::equal(tail.rbegin(), tail.rend(), s.rbegin(),
                    [](char t, char c) { return std::tolower(static_cast<unsigned char>(c)) == t; });
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The SVG's own size in points: its width and height, else its view box.
Size intrinsicSize(RsvgHandle* handle) {
  double w = 0, h = 0;
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0 && h > 0) return {w, h};
  gboolean hasViewBox = FALSE;
  RsvgRectangle viewBox{};
  rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
  if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) return {viewBox.width, viewBox.height};
  return {};
}

// A damaged SVG among the app's own artwork is a fault of the installation: the
// control shows without its picture, and the reason goes to standard error.
Image logMissing(const std::string& base, const GError* error) {
  logError("artwork " + base, Error{error ? error->message : "the SVG could not be read"});
  return {};
}

Image render(const std::string& base, double scale) {
  const std::filesystem::path file = Resources::path("artwork/" + base + ".svg");
  if (file.empty()) return {};
  const std::string data = readFile(file);
  if (data.empty()) return {};
  // SVG text goes through Pango: let it see the app's fonts.
  PangoSetup::install();
  GError* rawError = nullptr;
  const auto handle = GObjectPtr<RsvgHandle>::adopt(
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(data.data()), data.size(), &rawError));
  GErrorPtr error(rawError);
  if (!handle) return logMissing(base, error.get());
  const Size size = intrinsicSize(handle.get());
  if (size.isEmpty()) return {};
  ImageContext ctx(size, scale);
  if (!ctx.isValid()) return {};
  const RsvgRectangle viewport{0, 0, size.width, size.height};
  if (!rsvg_handle_render_document(handle.get(), GraphicsBackend::cairo(ctx.context()), &viewport, &rawError)) {
    error.reset(rawError);
    return logMissing(base, error.get());
  }
  return ctx.takeImage();
}

Image tint(const Image& image, const Color& color) {
  ImageContext ctx(image.size(), image.scale());
  GraphicsContext& gc = ctx.context();
  const Rect all({0, 0}, image.size());
  gc.drawImage(image, all);
  // Keep the coverage, replace the colour.
  gc.setBlendMode(BlendMode::SourceIn);
  gc.setFillColor(color);
  gc.fillRect(all);
  return ctx.takeImage();
}

Image lookup(const std::string& name, double scale, const Color* tintColor) {
  const std::string base = Artwork::baseName(name);
  if (base.empty()) return {};
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  const CacheKey key{base, scale, tintColor != nullptr, tintColor ? tintColor->premultipliedArgb() : 0};
  {
    std::lock_guard<std::mutex> lock(gCacheMutex);
    if (auto it = gCache.find(key); it != gCache.end()) return it->second;
  }
  // Rendered outside the lock; when two threads race for the same name, the first
  // stored picture wins and both return it.
  Image image = tintColor ? lookup(name, scale, nullptr) : render(base, scale);
  if (!image) return {};
  if (tintColor) image = tint(image, *tintColor);
  std::lock_guard<std::mutex> lock(gCacheMutex);
  return gCache.emplace(key, image).first->second;
}

}  // namespace

std::string Artwork::baseName(const std::string& name) {
  std::string base = name;
  for (const char* ext : {".png", ".jpg", ".jpeg"}) {
    if (endsWith(base, ext)) {
      base.resize(base.size() - std::char_traits<char>::length(ext));
      break;
    }
  }
  for (const char* mark : {"@2x", "@3x"}) {
    if (endsWith(base, mark)) {
      base.resize(base.size() - 3);
      break;
    }
  }
  // Names come from the app's own code, but a name is never a path: nothing
  // outside the artwork folder can be reached through it.
  if (base.empty() || base.find('/') != std::string::npos || base.find('\\') != std::string::npos ||
      base.find("..") != std::string::npos || base.find('\0') != std::string::npos)
    return {};
  return base;
}

Image Artwork::named(const std::string& name) { return named(name, ImageContext::screenScale()); }
Image Artwork::named(const std::string& name, double scale) { return lookup(name, scale, nullptr); }

Image Artwork::tinted(const std::string& name, const Color& color) {
  return tinted(name, color, ImageContext::screenScale());
}
Image Artwork::tinted(const std::string& name, const Color& color, double scale) { return lookup(name, scale, &color); }

void Artwork::clearCache() {
  std::lock_guard<std::mutex> lock(gCacheMutex);
  gCache.clear();
}

}  // namespace lv
