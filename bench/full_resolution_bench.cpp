// Full-resolution results benchmark: what crop, blur and focus cost now that
// "Apply" hands back the photo at its own size, on the notched phone (scale 3)
// with a 24-megapixel photo (6000 × 4000) open in the editor.
//
//   one blur drag step on the shown copy, now vs the shown-copy blur it replaced
//                                                                (goal <= 1.5 x)
//   crop "Apply" (the first rectangle)          vs a memcpy of the photo (goal < 3 x)
//   blur "Apply" after one drag across the photo  vs a memcpy of the photo (goal < 3 x)
//   focus "Apply" (the glass in the middle)       vs a memcpy of the photo (goal < 3 x)
//
// The app runs in the headless host; the drag goes through the window as the
// script runner sends it. The photo is made with libvips on the first run and
// kept in the build folder (or at $LV_BENCH_PHOTO).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/EditorViewController.h"
#include "host/headless/HeadlessHost.h"
#include "imaging/BlurEffects.h"
#include "imaging/ImageEffects.h"
#include "imaging/PictureRegions.h"
#include "platform/ui/ImageView.h"
#include "support/BenchSupport.h"
#include "tools/image/BlurImagePad.h"
#include "tools/image/ImageCropper.h"
#include "tools/image/LVMagnifyingView.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kFinger = 1;

std::string photoPath() {
  if (const char* p = std::getenv("LV_BENCH_PHOTO")) return p;
  return std::string(LV_BENCH_DIR) + "/photo-6000x4000-q90.jpg";
}

lv::HeadlessHost& host() {
  lv::bench::ensureSyntheticPhoto(photoPath(), kWidth, kHeight);
  return lv::bench::app(
      {.home = "full-resolution-bench-home", .device = "phone-notched", .openFile = photoPath(), .settleSeconds = 2});
}

lv::View* openTool(const char* toolName) { return lv::bench::openTool(host(), toolName); }

// Opens the tool and takes its pad as `Pad`; marks the benchmark skipped when it
// does not open as one.
template <class Pad>
Pad* openToolAs(benchmark::State& state, const char* toolName) {
  auto* pad = dynamic_cast<Pad*>(openTool(toolName));
  if (!pad) state.SkipWithError((std::string("the ") + toolName + " tool did not open").c_str());
  return pad;
}
void closeTool() { lv::bench::closeTool(host()); }

lv::Image targetPicture() {
  lv::EditorViewController* editor = lv::bench::visibleEditor();
  return editor ? editor->getTargetImage() : lv::Image();
}

// The squares of one drag step, 30 points, along the middle of the shown copy.
lv::Rect stepSquare(const lv::Image& shown, int i) {
  const double x = 10 + (i * 7) % static_cast<int>(shown.size().width - 50);
  return {x, shown.size().height / 2, 30, 30};
}

void BM_MemcpyOfThePhoto(benchmark::State& state) {
  const lv::Image photo = targetPicture();
  if (!photo) {
    state.SkipWithError("no photo open");
    return;
  }
  const lv::Bitmap& pixels = *photo.bitmap();
  const std::size_t bytes = static_cast<std::size_t>(pixels.stride()) * pixels.height();
  std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes]);
  for (auto _ : state) {
    std::memcpy(copy.get(), pixels.data(), bytes);
    benchmark::DoNotOptimize(copy.get());
    benchmark::ClobberMemory();
  }
}

// The step the blur tool took on its shown copy before: cut the square, the
// cheap shifted-redraw blur, lay it back over a new copy at the screen's scale.
void BM_BlurStepBefore(benchmark::State& state) {
  auto* pad = openToolAs<lv::BlurImagePad>(state, "Blur");
  if (!pad) return;
  lv::Image shown = pad->imgView()->image();
  int i = 0;
  for (auto _ : state) {
    const lv::Rect square = stepSquare(shown, i++);
    const lv::Image piece = lv::cropImage(shown, square);
    shown = lv::drawImageInRect(shown, lv::applyBlurEffect(piece), square);
    benchmark::DoNotOptimize(shown);
  }
  closeTool();
}

// The blur tool's step now: the opaque blur of the square on a copy of the shown copy.
void BM_BlurStepNow(benchmark::State& state) {
  auto* pad = openToolAs<lv::BlurImagePad>(state, "Blur");
  if (!pad) return;
  lv::Image shown = pad->imgView()->image();
  int i = 0;
  for (auto _ : state) {
    shown = lv::blurSquare(shown, stepSquare(shown, i++));
    benchmark::DoNotOptimize(shown);
  }
  closeTool();
}

// The whole pan report as the window delivers it (touch, step, redraw request).
void BM_BlurPanReport(benchmark::State& state) {
  lv::HeadlessHost& h = host();
  auto* pad = openToolAs<lv::BlurImagePad>(state, "Blur");
  if (!pad) return;
  const lv::Rect picture = pad->imgView()->convertRectToView(pad->imgView()->bounds(), nullptr);
  h.touchDown(kFinger, {picture.minX() + 20, picture.midY()});
  int i = 0;
  for (auto _ : state) {
    const double t = (i++ % 40) / 40.0;
    h.touchMove(kFinger, {picture.minX() + 20 + t * (picture.width() - 80), picture.midY() + 20 * t});
  }
  h.touchUp(kFinger);
  closeTool();
}

void BM_CropApply(benchmark::State& state) {
  auto* cropper = openToolAs<lv::ImageCropper>(state, "Crop");
  if (!cropper) return;
  for (auto _ : state) benchmark::DoNotOptimize(cropper->getCroppedImage());
  closeTool();
}

// One drag across the photo (a pan report every 4 points), then "Apply"'s work:
// the recorded squares blurred on the photo in its own pixels.
void BM_BlurApplyAfterADrag(benchmark::State& state) {
  lv::HeadlessHost& h = host();
  auto* pad = openToolAs<lv::BlurImagePad>(state, "Blur");
  if (!pad) return;
  const lv::Rect picture = pad->imgView()->convertRectToView(pad->imgView()->bounds(), nullptr);
  const int steps = static_cast<int>((picture.width() - 60) / 4);
  h.drag({picture.minX() + 10, picture.midY()}, {picture.maxX() - 50, picture.midY()}, steps);
  state.counters["squares"] = static_cast<double>(pad->blurredSquares().size());
  for (auto _ : state) benchmark::DoNotOptimize(lv::blurSquares(pad->imgOrignal(), pad->blurredSquares()));
  closeTool();
}

void BM_FocusApply(benchmark::State& state) {
  auto* view = dynamic_cast<lv::LVMagnifyingView*>(openTool("Focus"));
  if (!view || !view->magnifyingGlass()) {
    state.SkipWithError("the focus tool did not show its glass");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(view->pictureWithGlass());
  closeTool();
}

constexpr int kRepetitions = 5;

#define LV_FULL_BENCH(fn)             \
  BENCHMARK(fn)                       \
      ->Unit(benchmark::kMillisecond) \
      ->UseRealTime()                 \
      ->MinTime(0.5)                  \
      ->Repetitions(kRepetitions)     \
      ->ReportAggregatesOnly(true)

LV_FULL_BENCH(BM_MemcpyOfThePhoto);
LV_FULL_BENCH(BM_BlurStepBefore);
LV_FULL_BENCH(BM_BlurStepNow);
LV_FULL_BENCH(BM_BlurPanReport);
LV_FULL_BENCH(BM_CropApply);
LV_FULL_BENCH(BM_BlurApplyAfterADrag);
LV_FULL_BENCH(BM_FocusApply);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  host();  // make the photo and open it before anything is timed

  lv::bench::MedianCollector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nFull-resolution results on the notched phone (scale 3), %d x %d photo, medians of %d repetitions\n\n",
              kWidth, kHeight, kRepetitions);
  const std::vector<lv::bench::RatioPair> pairs = {
      {"blur drag step: now vs before", "BM_BlurStepNow", "BM_BlurStepBefore", 1.5},
      {"crop \"Apply\" vs memcpy of the photo", "BM_CropApply", "BM_MemcpyOfThePhoto", 3},
      {"blur \"Apply\" after a drag vs memcpy", "BM_BlurApplyAfterADrag", "BM_MemcpyOfThePhoto", 3},
      {"focus \"Apply\" vs memcpy of the photo", "BM_FocusApply", "BM_MemcpyOfThePhoto", 3},
  };
  lv::bench::printRatioTable(reporter, pairs);
  if (const auto report = reporter.medians.find("BM_BlurPanReport"); report != reporter.medians.end())
    std::printf("%-42s %10.2f ms\n", "blur: one pan report through the window", report->second);
  std::printf("\n");
  benchmark::Shutdown();
  lv::bench::closeApp();
  return 0;
}
