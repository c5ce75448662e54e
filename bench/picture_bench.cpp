// Picture benchmark: how our picture paths compare with the plain library work
// beneath them on a 24-megapixel photo (6000 × 4000 JPEG, quality 90).
//
//   load into Image            vs libvips decoding the file to memory   (goal <= 1.3)
//   imageRotatedByDegrees(90)  vs libvips' quarter turn to memory       (goal <= 1)
//   addImage, full-size overlay vs memcpy of the picture's bytes        (goal <= 3)
//
// Every pair is measured in the same run; the ratios of their medians are printed
// at the end. The photo is synthetic but photo-like (smooth shading, texture at
// several scales, fine grain), made with libvips on the first run and kept in the
// build folder (or at $LV_BENCH_PHOTO).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <vips/vips8>

#include "imaging/ImageEffects.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageContext.h"
#include "platform/runtime/GLibHandles.h"
#include "support/BenchSupport.h"

namespace {

using vips::VImage;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

std::string photoPath() {
  if (const char* p = std::getenv("LV_BENCH_PHOTO")) return p;
  return std::string(LV_BENCH_DIR) + "/photo-6000x4000-q90.jpg";
}

struct Inputs {
  std::string path;
  lv::Image photo;
  lv::Image overlay;
};

// The shape-canvas result the editor lays over a picture: mostly transparent,
// with a few strokes and fills, at the picture's own pixel size.
lv::Image makeOverlay(const lv::Image& photo) {
  lv::ImageContext ctx = lv::ImageContext::unit(photo.size());
  lv::GraphicsContext& gc = ctx.context();
  gc.setStrokeColor(lv::Color(1, 0, 0, 1));
  gc.setLineWidth(24);
  gc.strokeRect(lv::Rect(600, 400, 2400, 1600));
  gc.setFillColor(lv::Color(0, 0.4, 1, 0.5));
  gc.fillRect(lv::Rect(3200, 2200, 2000, 1200));
  gc.strokePath(lv::Path::oval(lv::Rect(1000, 2500, 1500, 900)));
  return ctx.takeImage();
}

Inputs& inputs() {
  static Inputs* in = [] {
    lv::ImageCodec::initialize();
    auto* made = new Inputs;
    made->path = photoPath();
    if (!std::filesystem::exists(made->path)) lv::bench::makeSyntheticPhoto(made->path, kWidth, kHeight);
    auto loaded = lv::ImageCodec::loadFile(made->path);
    if (!loaded) {
      std::fprintf(stderr, "cannot load %s: %s\n", made->path.c_str(), loaded.reason().c_str());
      std::exit(1);
    }
    made->photo = loaded.value();
    made->overlay = makeOverlay(made->photo);
    return made;
  }();
  return *in;
}

// --- load -------------------------------------------------------------------

void BM_LoadIntoImage(benchmark::State& state) {
  const std::string& path = inputs().path;
  for (auto _ : state) {
    auto image = lv::ImageCodec::loadFile(path);
    if (!image) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(image);
  }
}

void BM_LibvipsDecodeToMemory(benchmark::State& state) {
  const std::string& path = inputs().path;
  for (auto _ : state) {
    VImage file = VImage::new_from_file(path.c_str(), VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
    size_t size = 0;
    const lv::GMemoryPtr pixels(file.write_to_memory(&size));
    benchmark::DoNotOptimize(pixels.get());
  }
}

// Not one of the goals: libvips decoding the file with nowhere to put the
// pixels, the floor under any way of loading it.
void BM_LibvipsDecodeOnly(benchmark::State& state) {
  const std::string& path = inputs().path;
  auto discard = [](VipsRegion*, VipsRect*, void*) { return 0; };
  for (auto _ : state) {
    VImage file = VImage::new_from_file(path.c_str(), VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
    if (vips_sink_disc(file.get_image(), discard, nullptr) != 0) state.SkipWithError("decode failed");
  }
}

// --- quarter turn -------------------------------------------------------------

void BM_ImageRotatedBy90(benchmark::State& state) {
  const lv::Image& photo = inputs().photo;
  for (auto _ : state) {
    lv::Image turned = lv::imageRotatedByDegrees(photo, 90);
    benchmark::DoNotOptimize(turned);
  }
}

void BM_LibvipsRot90ToMemory(benchmark::State& state) {
  const lv::Bitmap& bmp = *inputs().photo.bitmap();
  // The same 32-bit pixels our picture holds, read in place.
  const VImage pixels =
      VImage::new_from_memory(const_cast<uint8_t*>(bmp.data()), static_cast<size_t>(bmp.stride()) * bmp.height(),
                              bmp.stride() / 4, bmp.height(), 4, VIPS_FORMAT_UCHAR);
  for (auto _ : state) {
    size_t size = 0;
    const lv::GMemoryPtr turned(pixels.rot(VIPS_ANGLE_D90).write_to_memory(&size));
    benchmark::DoNotOptimize(turned.get());
  }
}

// --- overlay ------------------------------------------------------------------

void BM_AddImageFullSizeOverlay(benchmark::State& state) {
  const lv::Image& photo = inputs().photo;
  const lv::Image& overlay = inputs().overlay;
  for (auto _ : state) {
    lv::Image combined = lv::addImage(photo, overlay);
    benchmark::DoNotOptimize(combined);
  }
}

void BM_MemcpyPicture(benchmark::State& state) {
  const lv::Bitmap& bmp = *inputs().photo.bitmap();
  const size_t bytes = static_cast<size_t>(bmp.stride()) * bmp.height();
  // A destination already in memory, so only the copy itself is timed.
  std::vector<uint8_t> destination(bytes, 1);
  for (auto _ : state) {
    std::memcpy(destination.data(), bmp.data(), bytes);
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
}

// Not one of the goals: the cheapest way to make a new picture of the same size
// (allocate a bitmap and copy into it), which bounds what any operation
// returning a new full-size picture can reach.
void BM_CopyIntoNewBitmap(benchmark::State& state) {
  const lv::Bitmap& bmp = *inputs().photo.bitmap();
  for (auto _ : state) {
    auto copy = bmp.copy();
    benchmark::DoNotOptimize(copy);
  }
}

constexpr int kRepetitions = 5;

#define LV_PICTURE_BENCH(fn)          \
  BENCHMARK(fn)                       \
      ->Unit(benchmark::kMillisecond) \
      ->UseRealTime()                 \
      ->MinTime(0.5)                  \
      ->Repetitions(kRepetitions)     \
      ->ReportAggregatesOnly(true)

LV_PICTURE_BENCH(BM_LoadIntoImage);
LV_PICTURE_BENCH(BM_LibvipsDecodeToMemory);
LV_PICTURE_BENCH(BM_LibvipsDecodeOnly);
LV_PICTURE_BENCH(BM_ImageRotatedBy90);
LV_PICTURE_BENCH(BM_LibvipsRot90ToMemory);
LV_PICTURE_BENCH(BM_AddImageFullSizeOverlay);
LV_PICTURE_BENCH(BM_MemcpyPicture);
LV_PICTURE_BENCH(BM_CopyIntoNewBitmap);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  inputs();  // make and load the photo before anything is timed

  lv::bench::MedianCollector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const std::vector<lv::bench::RatioPair> pairs = {
      {"load into Image / libvips decode", "BM_LoadIntoImage", "BM_LibvipsDecodeToMemory", 1.3},
      {"(info) load into Image / libvips decode only", "BM_LoadIntoImage", "BM_LibvipsDecodeOnly", 0},
      {"imageRotatedByDegrees 90 / libvips rot90", "BM_ImageRotatedBy90", "BM_LibvipsRot90ToMemory", 1.0},
      {"addImage full-size overlay / memcpy", "BM_AddImageFullSizeOverlay", "BM_MemcpyPicture", 3.0},
      {"(info) addImage / copy into a new bitmap", "BM_AddImageFullSizeOverlay", "BM_CopyIntoNewBitmap", 0},
  };
  std::printf("\nPicture benchmark, %d x %d JPEG quality 90 (%s), medians of %d repetitions\n\n", kWidth, kHeight,
              inputs().path.c_str(), kRepetitions);
  lv::bench::printRatioTable(reporter, pairs);
  std::printf("\n");
  benchmark::Shutdown();
  // The ratios are reported, not enforced: a busy machine should not fail a run.
  return 0;
}
