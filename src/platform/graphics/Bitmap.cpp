#include "platform/graphics/Bitmap.h"

#include <sys/mman.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/core/Verify.h"
#include "platform/graphics/backend/GraphicsBackend.h"

namespace lv {

namespace {
cairo_format_t cairoFormat(PixelFormat f) { return f == PixelFormat::Rgb24 ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32; }

// Large bitmaps (photos, their turned and composited copies) get a mapping of their
// own with transparent huge pages. Touching fresh memory 4 KB page by page costs
// more than a whole quarter turn of a 24 MP photo on a virtual machine, where each
// first touch of a page is a trip to the host; 2 MB pages make that cost vanish.
// A fresh mapping starts zeroed, as a new bitmap must.
constexpr size_t kOwnMappingBytes = size_t{4} << 20;

struct Mapping {
  void* address;
  size_t length;
};
const cairo_user_data_key_t kMappingKey{};

// The last few freed mappings are kept for bitmaps whose maker writes every pixel
// (turns, composites): reusing one skips the page faults and the zeroing that a
// fresh mapping costs, which is as much as the work itself. Bitmaps may be freed
// on any thread, and until the very end of the process, so the store is locked and
// never destroyed.
class SpareMappings {
 public:
  static SpareMappings& shared() {
    static SpareMappings& store = *new SpareMappings;  // NOLINT: outlives every bitmap
    return store;
  }
  // A kept mapping of at least `length` bytes that wastes no more than an eighth.
  std::optional<Mapping> take(size_t length) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = spares_.rbegin(); it != spares_.rend(); ++it) {
      if (it->length >= length && it->length - length <= length / 8) {
        const Mapping m = *it;
        spares_.erase(std::next(it).base());
        return m;
      }
    }
    return std::nullopt;
  }
  void give(Mapping m) {
    Mapping oldest{};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      spares_.push_back(m);
      if (spares_.size() <= kKept) return;
      oldest = spares_.front();
      spares_.erase(spares_.begin());
    }
    munmap(oldest.address, oldest.length);
  }

 private:
  static constexpr size_t kKept = 2;
  std::mutex mutex_;
  std::vector<Mapping> spares_;  // most recently freed last
};

void releaseMapping(void* data) {
  std::unique_ptr<Mapping> m(static_cast<Mapping*>(data));
  SpareMappings::shared().give(*m);
}

// An image surface over a huge-page mapping of its own: a fresh, zeroed one, or,
// when `zeroed` is false, a kept one whose pixels are left as they are. Null when
// the bitmap is small or no mapping can be had (the caller then lets Cairo allocate).
CairoSurfacePtr createMappedSurface(cairo_format_t format, int width, int height, bool zeroed) {
  const int stride = cairo_format_stride_for_width(format, width);
  if (stride <= 0) return {};
  const size_t length = static_cast<size_t>(stride) * static_cast<size_t>(height);
  if (length < kOwnMappingBytes) return {};
  std::optional<Mapping> kept = zeroed ? std::nullopt : SpareMappings::shared().take(length);
  Mapping fresh{nullptr, length};
  if (!kept) {
    fresh.address = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (fresh.address == MAP_FAILED) return {};
    madvise(fresh.address, length, MADV_HUGEPAGE);
  }
  auto mapping = std::make_unique<Mapping>(kept ? *kept : fresh);
  void* address = mapping->address;
  auto s = CairoSurfacePtr::adopt(
      cairo_image_surface_create_for_data(static_cast<unsigned char*>(address), format, width, height, stride));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(s.get(), &kMappingKey, mapping.get(), releaseMapping) != CAIRO_STATUS_SUCCESS) {
    s.reset();
    munmap(mapping->address, mapping->length);
    return {};
  }
  static_cast<void>(mapping.release());  // the surface hands it back when it goes
  return s;
}

std::shared_ptr<Bitmap> createSurface(int width, int height, PixelFormat format, bool zeroed) {
  if (width <= 0 || height <= 0) return nullptr;
  CairoSurfacePtr s = createMappedSurface(cairoFormat(format), width, height, zeroed);
  if (!s) s = CairoSurfacePtr::adopt(cairo_image_surface_create(cairoFormat(format), width, height));
  return GraphicsBackend::adoptSurface(std::move(s));
}
}  // namespace

Bitmap::Bitmap(std::unique_ptr<Surface> surface) : surface_(std::move(surface)) {
  cairo_surface_t* s = surface_->cairo.get();
  cairo_surface_flush(s);
  data_ = cairo_image_surface_get_data(s);
  width_ = cairo_image_surface_get_width(s);
  height_ = cairo_image_surface_get_height(s);
  stride_ = cairo_image_surface_get_stride(s);
  format_ = cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24 ? PixelFormat::Rgb24 : PixelFormat::Argb32;
}

Bitmap::~Bitmap() = default;

void Bitmap::pixelsChanged() { cairo_surface_mark_dirty(surface_->cairo.get()); }

std::shared_ptr<Bitmap> Bitmap::create(int width, int height, PixelFormat format) {
  return createSurface(width, height, format, true);
}

std::shared_ptr<Bitmap> Bitmap::createForOverwrite(int width, int height, PixelFormat format) {
  return createSurface(width, height, format, false);
}

namespace {
const cairo_user_data_key_t kReleaseKey{};

void runRelease(void* data) {
  std::unique_ptr<std::function<void()>> release(static_cast<std::function<void()>*>(data));
  if (*release) (*release)();
}
}  // namespace

std::shared_ptr<Bitmap> Bitmap::wrap(uint8_t* pixels, int width, int height, int stride, PixelFormat format,
                                     std::function<void()> release) {
  auto owner = std::make_unique<std::function<void()>>(std::move(release));
  if (!pixels || width <= 0 || height <= 0 || stride < cairo_format_stride_for_width(cairoFormat(format), width)) {
    runRelease(owner.release());
    return nullptr;
  }
  auto s =
      CairoSurfacePtr::adopt(cairo_image_surface_create_for_data(pixels, cairoFormat(format), width, height, stride));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(s.get(), &kReleaseKey, owner.get(), runRelease) != CAIRO_STATUS_SUCCESS) {
    s.reset();
    runRelease(owner.release());
    return nullptr;
  }
  static_cast<void>(owner.release());  // the surface runs it when it goes
  return GraphicsBackend::adoptSurface(std::move(s));
}

uint32_t Bitmap::pixel(int x, int y) const {
  // A read outside is a fault of the caller's arithmetic; answering 0 would hide it.
  LV_VERIFY(x >= 0 && y >= 0 && x < width_ && y < height_, "a pixel is read outside the bitmap");
  uint32_t v;
  std::memcpy(&v, data_ + static_cast<size_t>(y) * stride_ + static_cast<size_t>(x) * 4, 4);
  if (format_ == PixelFormat::Rgb24) v |= 0xff000000u;
  return v;
}

std::shared_ptr<Bitmap> Bitmap::cropped(const Rect& pixelRect) const {
  if (pixelRect.isNull()) return nullptr;
  const Rect whole = pixelRect.standardized().integral();
  const Rect clipped = whole.intersection(Rect(0, 0, width_, height_));
  if (clipped.isNull() || clipped.isEmpty()) return nullptr;
  const int x0 = static_cast<int>(clipped.minX());
  const int y0 = static_cast<int>(clipped.minY());
  const int w = static_cast<int>(clipped.width());
  const int h = static_cast<int>(clipped.height());
  auto out = create(w, h, format_);
  if (!out) return nullptr;
  for (int row = 0; row < h; ++row) {
    std::memcpy(out->data_ + static_cast<size_t>(row) * out->stride_,
                data_ + static_cast<size_t>(y0 + row) * stride_ + static_cast<size_t>(x0) * 4,
                static_cast<size_t>(w) * 4);
  }
  out->pixelsChanged();
  return out;
}

std::shared_ptr<Bitmap> Bitmap::copy() const {
  auto out = create(width_, height_, format_);
  if (!out) return nullptr;
  if (out->stride_ == stride_) {
    std::memcpy(out->data_, data_, static_cast<size_t>(stride_) * height_);
  } else {
    for (int row = 0; row < height_; ++row)
      std::memcpy(out->data_ + static_cast<size_t>(row) * out->stride_, data_ + static_cast<size_t>(row) * stride_,
                  static_cast<size_t>(width_) * 4);
  }
  out->pixelsChanged();
  return out;
}

}  // namespace lv
