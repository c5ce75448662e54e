// Editor benchmark: how opening a photo in the editor and "Apply" compare with
// the plain library work beneath them, on a 24-megapixel JPEG (6000 × 4000,
// quality 90) that carries EXIF orientation 6 (shown a quarter turned).
//
//   open in the editor: decode, make upright, display copy, first render
//                                  vs libvips decoding the file with nowhere
//                                     to put the pixels (avg)               (goal <= 1.2)
//   fixOrientation of the photo (orientation 6) vs its quarter turn          (goal <= 1.2)
//   "Undo" after free-hand strokes vs memcpy of the picture's bytes          (goal <= 2)
//   "Apply" after one drawn overlay vs memcpy of the picture's bytes         (goal <= 4)
//   memory the undo stack holds after 20 free-hand strokes vs one picture    (goal <= 3, printed)
//
// The app runs in the headless host as the script runner drives it. The photo is
// made with libvips on the first run and kept in the build folder (or at
// $LV_BENCH_PHOTO_O6); medians of the runs are printed as ratios at the end.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <vips/vips8>

#include "editor/CommonMethodsHelper.h"
#include "editor/EditorViewController.h"
#include "editor/SharedModel.h"
#include "editor/UndoImageStack.h"
#include "host/common/LorvaneApp.h"
#include "host/headless/HeadlessHost.h"
#include "imaging/ImageEffects.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageContext.h"
#include "platform/runtime/GLibHandles.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "support/BenchSupport.h"

namespace {

using vips::VImage;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

std::string photoPath() {
  if (const char* p = std::getenv("LV_BENCH_PHOTO_O6")) return p;
  return std::string(LV_BENCH_DIR) + "/photo-6000x4000-q90-orientation6.jpg";
}

// The app in the headless host, launched once for every benchmark.
lv::HeadlessHost& app() {
  lv::bench::ensureSyntheticPhoto(photoPath(), kWidth, kHeight, 6);
  return lv::bench::app({.home = "editor-bench-home"});
}

using lv::bench::closeEditor;
using lv::bench::visibleEditor;

// --- opening ----------------------------------------------------------------

void BM_OpenInEditor(benchmark::State& state) {
  const std::filesystem::path path = photoPath();
  lv::HeadlessHost& host = app();
  for (auto _ : state) {
    const lv::Status opened = host.app()->openPictureFile(path);
    lv::EditorViewController* editor = visibleEditor();
    if (!opened || !editor) {
      state.SkipWithError("the photo did not open");
      break;
    }
    // The first frame of the editor's screen.
    lv::Image frame = editor->view()->snapshotImage();
    benchmark::DoNotOptimize(frame);
    state.PauseTiming();
    closeEditor();
    state.ResumeTiming();
  }
}

// Not goals: the steps of opening, one by one.
void BM_StepLoadFile(benchmark::State& state) {
  const std::string path = photoPath();
  app();
  for (auto _ : state) {
    auto image = lv::ImageCodec::loadFile(path);
    benchmark::DoNotOptimize(image);
  }
}

const lv::Image& loadedPhoto() {
  static const lv::Image photo = lv::ImageCodec::loadFile(photoPath()).value();
  return photo;
}

void BM_StepFixOrientation(benchmark::State& state) {
  app();
  const lv::Image& photo = loadedPhoto();
  for (auto _ : state) {
    lv::Image upright = lv::fixOrientation(photo);
    benchmark::DoNotOptimize(upright);
  }
}

void BM_StepDisplayCopy(benchmark::State& state) {
  app();
  static const lv::Image upright = lv::fixOrientation(loadedPhoto());
  for (auto _ : state) {
    lv::Image shown = lv::scaledToSize(upright, lv::Size(344, 517));
    benchmark::DoNotOptimize(shown);
  }
}

void BM_QuarterTurn(benchmark::State& state) {
  app();
  // The same stored bitmap taken as upright and turned a quarter: the work
  // fixOrientation does for orientation 6.
  static const lv::Image stored(loadedPhoto().bitmap());
  for (auto _ : state) {
    lv::Image turned = lv::imageRotatedByDegrees(stored, 90);
    benchmark::DoNotOptimize(turned);
  }
}

void BM_LibvipsDecodeOnly(benchmark::State& state) {
  const std::string path = photoPath();
  app();
  for (auto _ : state) {
    VImage file = VImage::new_from_file(path.c_str(), VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
    double mean = file.avg();
    benchmark::DoNotOptimize(mean);
  }
}

void BM_LibvipsDecodeToMemory(benchmark::State& state) {
  const std::string path = photoPath();
  app();
  for (auto _ : state) {
    VImage file = VImage::new_from_file(path.c_str(), VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
    size_t size = 0;
    const lv::GMemoryPtr pixels(file.write_to_memory(&size));
    benchmark::DoNotOptimize(pixels.get());
  }
}

// --- "Apply" ------------------------------------------------------------------

void BM_ApplyAfterOneOverlay(benchmark::State& state) {
  lv::HeadlessHost& host = app();
  if (!host.app()->openPictureFile(photoPath()) || !visibleEditor()) {
    state.SkipWithError("the photo did not open");
    return;
  }
  host.wait(0.5);
  lv::EditorViewController& editor = *visibleEditor();
  if (!host.tool("Arrow").ok()) {
    state.SkipWithError("the arrow tool did not open");
    return;
  }
  // A stroke as the shape canvas hands it over: the canvas with the shape,
  // transparent elsewhere, at the screen's scale.
  const lv::Size canvas = editor.imageView()->frame().size;
  lv::ImageContext ctx = lv::ImageContext::screen(canvas);
  ctx.context().setStrokeColor(lv::Color(0.7, 0.2, 0.3, 1));
  ctx.context().setLineWidth(3);
  ctx.context().strokeRect(lv::Rect(40, 40, canvas.width - 80, canvas.height - 80));
  const lv::Image layer = ctx.takeImage();
  auto apply = lv::Button::create();
  for (auto _ : state) {
    state.PauseTiming();
    if (!host.tool("Arrow").ok()) {
      state.SkipWithError("the arrow tool did not open");
      break;
    }
    editor.successfullyDrawnTextureDrawnLayer(nullptr, layer);
    editor.session().finishStrokes();
    state.ResumeTiming();
    editor.onClickApply(*apply);
    benchmark::DoNotOptimize(editor.resultImage());
  }
  closeEditor();
}

// --- free-hand strokes and "Undo" ----------------------------------------------

// A free-hand stroke as the drawing canvas hands it over: a transparent layer of
// the shown size at the screen's scale with one wavy line, 6 points wide, across
// a part of the picture that changes from stroke to stroke.
lv::Image freeHandLayer(lv::Size canvas, int index) {
  lv::ImageContext ctx = lv::ImageContext::screen(canvas);
  lv::GraphicsContext& gc = ctx.context();
  gc.setStrokeColor(lv::Color(0.9, 0.1 + 0.04 * (index % 20), 0.2, 1));
  gc.setLineWidth(6);
  gc.setLineCap(lv::LineCap::Round);
  gc.setLineJoin(lv::LineJoin::Round);
  const double x0 = canvas.width * (0.1 + 0.05 * (index % 7));
  const double y0 = canvas.height * (0.1 + 0.1 * (index % 8));
  std::vector<lv::Point> points;
  for (int i = 0; i <= 40; ++i) {
    const double t = i / 40.0;
    points.push_back({x0 + t * canvas.width * 0.4, y0 + std::sin(t * 9 + index) * canvas.height * 0.06});
  }
  gc.strokePath(lv::Path::polyline(points));
  return ctx.takeImage();
}

constexpr int kStrokes = 20;
// Measured once, printed at the end: held bytes of the undo stack after the
// strokes, and one picture's bytes.
std::size_t gUndoHeldBytes = 0;
std::size_t gPictureBytes = 0;

size_t pictureBytes(const lv::Image& picture) {
  return static_cast<size_t>(picture.bitmap()->stride()) * picture.pixelHeight();
}

void BM_UndoAfterStrokes(benchmark::State& state) {
  lv::HeadlessHost& host = app();
  if (!host.app()->openPictureFile(photoPath()) || !visibleEditor()) {
    state.SkipWithError("the photo did not open");
    return;
  }
  host.wait(0.5);
  lv::EditorViewController& editor = *visibleEditor();
  if (lv::Status opened = host.tool("Draw"); !opened) {
    state.SkipWithError(opened.reason().c_str());
    return;
  }
  const lv::Size canvas = editor.imageView()->frame().size;
  std::vector<lv::Image> layers;
  for (int i = 0; i < kStrokes; ++i) layers.push_back(freeHandLayer(canvas, i));
  for (const lv::Image& layer : layers) editor.successfullyDrawnTextureDrawnLayer(nullptr, layer);
  editor.session().finishStrokes();
  gUndoHeldBytes = lv::SharedModel::sharedInstance().tempImages().heldBytes();
  gPictureBytes = pictureBytes(editor.getTargetImage());
  auto undo = lv::Button::create();
  int next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Keep the stack as deep as after the strokes: one more stroke, then undo it.
    editor.successfullyDrawnTextureDrawnLayer(nullptr, layers[next++ % kStrokes]);
    editor.session().finishStrokes();
    state.ResumeTiming();
    editor.onClickUndo(*undo);
    benchmark::DoNotOptimize(editor.modifiedImage());
  }
  closeEditor();
}

void BM_MemcpyPicture(benchmark::State& state) {
  app();
  auto loaded = lv::ImageCodec::loadFile(photoPath());
  if (!loaded) {
    state.SkipWithError("cannot load the photo");
    return;
  }
  const lv::Bitmap& bmp = *loaded->bitmap();
  const size_t bytes = static_cast<size_t>(bmp.stride()) * bmp.height();
  std::vector<uint8_t> destination(bytes, 1);
  for (auto _ : state) {
    std::memcpy(destination.data(), bmp.data(), bytes);
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
}

constexpr int kRepetitions = 5;

#define LV_EDITOR_BENCH(fn)           \
  BENCHMARK(fn)                       \
      ->Unit(benchmark::kMillisecond) \
      ->UseRealTime()                 \
      ->MinTime(0.5)                  \
      ->Repetitions(kRepetitions)     \
      ->ReportAggregatesOnly(true)

LV_EDITOR_BENCH(BM_OpenInEditor);
LV_EDITOR_BENCH(BM_LibvipsDecodeOnly);
LV_EDITOR_BENCH(BM_LibvipsDecodeToMemory);
LV_EDITOR_BENCH(BM_StepLoadFile);
LV_EDITOR_BENCH(BM_StepFixOrientation);
LV_EDITOR_BENCH(BM_QuarterTurn);
LV_EDITOR_BENCH(BM_StepDisplayCopy);
LV_EDITOR_BENCH(BM_UndoAfterStrokes);
LV_EDITOR_BENCH(BM_ApplyAfterOneOverlay);
LV_EDITOR_BENCH(BM_MemcpyPicture);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  app();  // make the photo and launch the app before anything is timed

  lv::bench::MedianCollector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const std::vector<lv::bench::RatioPair> pairs = {
      {"open in the editor / libvips decode-only", "BM_OpenInEditor", "BM_LibvipsDecodeOnly", 1.2},
      {"fixOrientation (6) / quarter turn", "BM_StepFixOrientation", "BM_QuarterTurn", 1.2},
      {"Undo after strokes / memcpy", "BM_UndoAfterStrokes", "BM_MemcpyPicture", 2.0},
      {"Apply after one overlay / memcpy", "BM_ApplyAfterOneOverlay", "BM_MemcpyPicture", 4.0},
      {"(info) open in the editor / libvips decode to memory", "BM_OpenInEditor", "BM_LibvipsDecodeToMemory", 0},
      {"(info) load the file / libvips decode-only", "BM_StepLoadFile", "BM_LibvipsDecodeOnly", 0},
      {"(info) display copy by shrinking / libvips decode-only", "BM_StepDisplayCopy", "BM_LibvipsDecodeOnly", 0},
  };
  std::printf("\nEditor benchmark, %d x %d JPEG quality 90, EXIF orientation 6 (%s), medians of %d repetitions\n\n",
              kWidth, kHeight, photoPath().c_str(), kRepetitions);
  lv::bench::printRatioTable(reporter, pairs);
  if (gPictureBytes > 0) {
    std::printf("\nundo stack after %d free-hand strokes: %.1f MB held, one picture %.1f MB: %.2f x (goal <= 3)\n",
                kStrokes, gUndoHeldBytes / 1e6, gPictureBytes / 1e6,
                static_cast<double>(gUndoHeldBytes) / static_cast<double>(gPictureBytes));
  }
  std::printf("\n");
  // Tear the app down before libvips and the statics go.
  lv::bench::closeApp();
  benchmark::Shutdown();
  // The ratios are reported, not enforced: a busy machine should not fail a run.
  return 0;
}
