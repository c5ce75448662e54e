// Blur benchmark: the general blur effect's box blurs on the largest phone screen
// (1242 × 2208 pixels, a 414 × 736 point picture at scale 3) and the blur tool's
// cheap blur on the squares it works on.
//
//   three box passes, kernel 57 (radius 10 at scale 3)  vs libvips gaussblur of the
//                                                          same standard deviation  (goal <= 0.25)
//   the whole general effect (light preset)              vs the three box passes   (info)
//   applyBlurEffect on a 60 × 60 point square at scale 2 (absolute: one per pan event)
//
// Both sides of a pair are measured in the same run; the ratios of their medians
// are printed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include <vips/vips8>

#include "imaging/BlurEffects.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/ImageProcessing.h"
#include "platform/runtime/GLibHandles.h"
#include "support/BenchSupport.h"

namespace {

using vips::VImage;

constexpr int kWidth = 1242;
constexpr int kHeight = 2208;
constexpr int kKernel = 57;            // ⌊30 · 3 · √(2π) / 4 + 0.5⌋, odd
constexpr double kInputRadius = 30.0;  // radius 10 points at scale 3

// A picture with detail everywhere, so no pass can take a shortcut on flat areas.
std::vector<uint8_t> noisyPixels() {
  std::vector<uint8_t> bytes(static_cast<size_t>(kWidth) * kHeight * 4);
  uint32_t s = 12345;
  for (uint8_t& b : bytes) {
    s = s * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(s >> 24);
  }
  return bytes;
}

void BM_ThreeBoxPasses(benchmark::State& state) {
  std::vector<uint8_t> a = noisyPixels(), b(a.size());
  const lv::PixelBuffer in{a.data(), kWidth, kHeight, static_cast<size_t>(kWidth) * 4};
  const lv::PixelBuffer out{b.data(), kWidth, kHeight, static_cast<size_t>(kWidth) * 4};
  for (auto _ : state) {
    lv::Status passes = lv::ImageProcessing::boxConvolve(in, out, kKernel, kKernel);
    if (passes) passes = lv::ImageProcessing::boxConvolve(out, in, kKernel, kKernel);
    if (passes) passes = lv::ImageProcessing::boxConvolve(in, out, kKernel, kKernel);
    if (!passes) {
      state.SkipWithError(passes.reason().c_str());
      break;
    }
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}

void BM_LibvipsGaussblur(benchmark::State& state) {
  std::vector<uint8_t> a = noisyPixels();
  const VImage source = VImage::new_from_memory(a.data(), a.size(), kWidth, kHeight, 4, VIPS_FORMAT_UCHAR);
  for (auto _ : state) {
    size_t size = 0;
    const lv::GMemoryPtr pixels(
        source.gaussblur(kInputRadius, VImage::option()->set("precision", VIPS_PRECISION_INTEGER))
            .write_to_memory(&size));
    benchmark::DoNotOptimize(pixels.get());
  }
}

lv::Image screenPicture(int pointsWide, int pointsHigh, double scale) {
  lv::ImageContext ctx(lv::Size(pointsWide, pointsHigh), scale);
  lv::GraphicsContext& gc = ctx.context();
  for (int i = 0; i < 40; ++i) {
    gc.setFillColor(lv::Color((i * 37 % 100) / 100.0, (i * 59 % 100) / 100.0, (i * 13 % 100) / 100.0));
    gc.fillRect(lv::Rect(i * 10 % pointsWide, i * 17 % pointsHigh, 80, 60));
  }
  return ctx.takeImage();
}

void BM_LightEffectFullScreen(benchmark::State& state) {
  lv::ImageContext::setScreenScale(3);
  const lv::Image picture = screenPicture(414, 736, 3);
  for (auto _ : state) benchmark::DoNotOptimize(lv::applyLightEffect(picture));
}

void BM_ApplyBlurEffectSquare(benchmark::State& state) {
  const lv::Image square = screenPicture(60, 60, 2);
  for (auto _ : state) benchmark::DoNotOptimize(lv::applyBlurEffect(square));
}

constexpr int kRepetitions = 5;

#define LV_BLUR_BENCH(fn)             \
  BENCHMARK(fn)                       \
      ->Unit(benchmark::kMillisecond) \
      ->UseRealTime()                 \
      ->MinTime(0.5)                  \
      ->Repetitions(kRepetitions)     \
      ->ReportAggregatesOnly(true)

LV_BLUR_BENCH(BM_ThreeBoxPasses);
LV_BLUR_BENCH(BM_LibvipsGaussblur);
LV_BLUR_BENCH(BM_LightEffectFullScreen);
LV_BLUR_BENCH(BM_ApplyBlurEffectSquare);

}  // namespace

int main(int argc, char** argv) {
  if (VIPS_INIT(argv[0])) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  lv::bench::MedianCollector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const std::vector<lv::bench::RatioPair> pairs = {
      {"three box passes / libvips gaussblur", "BM_ThreeBoxPasses", "BM_LibvipsGaussblur", 0.25},
      {"(info) light effect / three box passes", "BM_LightEffectFullScreen", "BM_ThreeBoxPasses", 0},
  };
  std::printf("\nBlur benchmark, %d x %d pixels, kernel %d, medians of %d repetitions\n\n", kWidth, kHeight, kKernel,
              kRepetitions);
  lv::bench::printRatioTable(reporter, pairs);
  if (const auto square = reporter.medians.find("BM_ApplyBlurEffectSquare"); square != reporter.medians.end())
    std::printf("%-42s %10.2f ms\n", "applyBlurEffect, 60 x 60 points at scale 2", square->second);
  std::printf("\n");
  benchmark::Shutdown();
  // The ratios are reported, not enforced: a busy machine should not fail a run.
  return 0;
}
