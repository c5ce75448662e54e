// Drawing tools benchmark, in the headless host on the notched phone (screen
// scale 3) with a 24-megapixel photo (6000 × 4000 JPEG, quality 90) open:
//
//   one touch-move and the redraw that follows on the shape canvas
//     free hand (a stroke of 120 moves, one redraw each)           (goal < 4 ms)
//     arrow                                                         (goal < 4 ms)
//   one stroke commit: the canvas's picture, addImage onto the photo, the
//     push on the undo stack and the new display copy
//                                  vs memcpy of the picture's bytes (goal <= 3)
//
// The photo is made with libvips on the first run and kept in the build folder
// (or at $LV_BENCH_PHOTO). Medians of the runs are printed at the end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/CommonMethodsHelper.h"
#include "editor/EditorViewController.h"
#include "editor/SharedModel.h"
#include "host/common/LorvaneApp.h"
#include "host/common/ScreenRenderer.h"
#include "host/headless/HeadlessHost.h"
#include "imaging/ImageEffects.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageContext.h"
#include "platform/runtime/Device.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/BenchSupport.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
// Moves per free-hand stroke before it starts again: two seconds of a finger.
constexpr int kMovesPerStroke = 120;

std::string photoPath() {
  if (const char* p = std::getenv("LV_BENCH_PHOTO")) return p;
  return std::string(LV_BENCH_DIR) + "/photo-6000x4000-q90.jpg";
}

// The app in the headless host on the notched phone, the photo open in the
// editor; launched once for every benchmark.
lv::HeadlessHost& app() {
  lv::bench::ensureSyntheticPhoto(photoPath(), kWidth, kHeight);
  return lv::bench::app({.home = "draw-bench-home", .device = "phone-notched", .openFile = photoPath()});
}

// The editor with the photo.
lv::EditorViewController& editor() {
  app();
  return *lv::bench::visibleEditor();
}

// The open canvas, in window points: its centre and a radius that keeps a
// stroke inside it.
struct CanvasSpot {
  lv::Point center;
  double radius;
};

CanvasSpot openCanvas(const char* tool) {
  lv::HeadlessHost& a = app();
  lv::logIfFailed(a.tool(tool), "opening the tool");
  a.wait(0.1);
  lv::View* canvas = editor().padForTool("Draw");
  const lv::Rect r = canvas->convertRectToView(canvas->bounds(), nullptr);
  return {r.center(), std::min(r.width(), r.height()) * 0.4};
}

// The finger's place at move i of a stroke: round a circle, back to the start at
// the end, so the stroke ends where it began and is not committed.
lv::Point strokePoint(const CanvasSpot& spot, int i) {
  const double a = 2 * M_PI * i / kMovesPerStroke;
  return {spot.center.x + spot.radius * std::cos(a), spot.center.y + spot.radius * std::sin(a)};
}

void touchMoveAndRedraw(benchmark::State& state, const char* tool, bool renderScreen) {
  lv::HeadlessHost& a = app();
  const CanvasSpot spot = openCanvas(tool);
  lv::Window* window = a.window();
  int i = 0;
  window->touchDown(1, strokePoint(spot, 0));
  for (auto _ : state) {
    if (++i == kMovesPerStroke) {
      state.PauseTiming();
      window->touchMove(1, strokePoint(spot, 0));
      window->touchUp(1);
      i = 1;
      window->touchDown(1, strokePoint(spot, 0));
      state.ResumeTiming();
    }
    window->touchMove(1, strokePoint(spot, i));
    a.display();
    if (renderScreen) {
      lv::Image frame = lv::ScreenRenderer::render(window, nullptr, lv::Device::current().screenScale());
      benchmark::DoNotOptimize(frame);
    }
  }
  window->touchMove(1, strokePoint(spot, 0));
  window->touchUp(1);
}

void BM_TouchMoveFreeHand(benchmark::State& state) { touchMoveAndRedraw(state, "Draw", false); }
void BM_TouchMoveArrow(benchmark::State& state) { touchMoveAndRedraw(state, "Arrow", false); }
// Not a goal: the same with the whole screen composited after it, as the desktop
// window does once per frame.
void BM_TouchMoveFreeHandAndScreen(benchmark::State& state) { touchMoveAndRedraw(state, "Draw", true); }

// --- committing a stroke -------------------------------------------------------

void BM_StrokeCommit(benchmark::State& state) {
  lv::HeadlessHost& a = app();
  const CanvasSpot spot = openCanvas("Line");
  lv::Window* window = a.window();
  const lv::Point from = spot.center - lv::Point{spot.radius, spot.radius * 0.5};
  const lv::Point to = spot.center + lv::Point{spot.radius, spot.radius * 0.5};
  for (auto _ : state) {
    state.PauseTiming();
    window->touchDown(1, from);
    window->touchMove(1, to);
    a.display();
    state.ResumeTiming();
    // The canvas's picture, addImage onto the 24-megapixel photo, the push on
    // the undo stack and the display copy of the new photo.
    window->touchUp(1);
    state.PauseTiming();
    // Keep the undo stack at one step.
    (void)lv::CommonMethodsHelper::getLastSavedImage();
    a.display();
    state.ResumeTiming();
  }
}

// Not goals: the parts of a commit, one by one.
void BM_StepCanvasPicture(benchmark::State& state) {
  app();
  openCanvas("Line");
  lv::View* canvas = editor().padForTool("Draw");
  for (auto _ : state) {
    lv::Image layer = lv::CommonMethodsHelper::getScreenshotOfView(*canvas);
    benchmark::DoNotOptimize(layer);
  }
}

lv::Image canvasLayer() {
  lv::View* canvas = editor().padForTool("Draw");
  lv::ImageContext ctx = lv::ImageContext::screen(canvas->bounds().size);
  ctx.context().setStrokeColor(lv::Color(0.7, 0.2, 0.3, 1));
  ctx.context().setLineWidth(3);
  ctx.context().strokePath(lv::Path::polyline({{20, 20}, {300, 200}}));
  return ctx.takeImage();
}

void BM_StepAddImage(benchmark::State& state) {
  app();
  openCanvas("Line");
  const lv::Image photo = editor().getTargetImage();
  const lv::Image layer = canvasLayer();
  for (auto _ : state) {
    lv::Image composite = lv::addImage(photo, layer);
    benchmark::DoNotOptimize(composite);
  }
}

// The editor's side of a commit: addImage, the push and the display copy.
void BM_StepEditorTakesStroke(benchmark::State& state) {
  app();
  openCanvas("Line");
  lv::EditorViewController& open = editor();
  const lv::Image layer = canvasLayer();
  for (auto _ : state) {
    open.successfullyDrawnTextureDrawnLayer(nullptr, layer);
    state.PauseTiming();
    (void)lv::CommonMethodsHelper::getLastSavedImage();
    state.ResumeTiming();
  }
}

void BM_StepDisplayCopy(benchmark::State& state) {
  app();
  const lv::Image photo = editor().getTargetImage();
  const lv::Size shown = editor().imageView()->bounds().size;
  for (auto _ : state) {
    lv::Image copy = lv::scaledToSize(photo, shown);
    benchmark::DoNotOptimize(copy);
  }
}

// Not a goal: what addImage would cost if it copied the photo and laid the
// stretched stroke over the stroke's own area only, where the stroke has ink.
void BM_SketchAddImageOverInkOnly(benchmark::State& state) {
  app();
  const lv::Image photo = editor().getTargetImage();
  const lv::Image layer = canvasLayer();
  // The inked rows and columns of the layer, in its pixels, then in the photo's points.
  const lv::Bitmap& bmp = *layer.bitmap();
  int x0 = bmp.width(), y0 = bmp.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < bmp.height(); ++y)
    for (int x = 0; x < bmp.width(); ++x)
      if (bmp.pixel(x, y) >> 24) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  const double sx = photo.size().width / bmp.width(), sy = photo.size().height / bmp.height();
  const lv::Rect ink((x0 - 1) * sx, (y0 - 1) * sy, (x1 - x0 + 3) * sx, (y1 - y0 + 3) * sy);
  const lv::Rect whole({}, photo.size());
  for (auto _ : state) {
    lv::ImageContext ctx = lv::ImageContext::unit(photo.size());
    ctx.context().drawImage(photo, whole);
    ctx.context().save();
    ctx.context().clipToRect(ink);
    ctx.context().drawImage(layer, whole);
    ctx.context().restore();
    lv::Image composite = ctx.takeImage();
    benchmark::DoNotOptimize(composite);
  }
}

void BM_MemcpyPicture(benchmark::State& state) {
  const lv::Image photo = editor().getTargetImage();
  const lv::Bitmap& bmp = *photo.bitmap();
  const size_t bytes = static_cast<size_t>(bmp.stride()) * bmp.height();
  std::vector<uint8_t> destination(bytes, 1);
  for (auto _ : state) {
    std::memcpy(destination.data(), bmp.data(), bytes);
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
}

constexpr int kRepetitions = 5;

#define LV_DRAW_BENCH(fn, unit) \
  BENCHMARK(fn)->Unit(unit)->UseRealTime()->MinTime(0.5)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)

LV_DRAW_BENCH(BM_TouchMoveFreeHand, benchmark::kMicrosecond);
LV_DRAW_BENCH(BM_TouchMoveArrow, benchmark::kMicrosecond);
LV_DRAW_BENCH(BM_TouchMoveFreeHandAndScreen, benchmark::kMicrosecond);
LV_DRAW_BENCH(BM_StrokeCommit, benchmark::kMillisecond);
LV_DRAW_BENCH(BM_StepCanvasPicture, benchmark::kMillisecond);
LV_DRAW_BENCH(BM_StepAddImage, benchmark::kMillisecond);
LV_DRAW_BENCH(BM_StepEditorTakesStroke, benchmark::kMillisecond);
LV_DRAW_BENCH(BM_StepDisplayCopy, benchmark::kMillisecond);
LV_DRAW_BENCH(BM_SketchAddImageOverInkOnly, benchmark::kMillisecond);
LV_DRAW_BENCH(BM_MemcpyPicture, benchmark::kMillisecond);

// Prints one time, against its limit in milliseconds when it has one.
void printLimit(const lv::bench::MedianCollector& collector, const char* what, const char* name, double limitMs) {
  const auto found = collector.medians.find(name);
  if (found == collector.medians.end()) return;
  // Medians are kept in the benchmark's own unit: microseconds for the moves.
  const double ms = found->second / 1000.0;
  if (limitMs <= 0)
    std::printf("%-42s %10.2f ms\n", what, ms);
  else
    std::printf("%-42s %10.2f ms, goal < %.0f ms  %s\n", what, ms, limitMs, ms < limitMs ? "met" : "NOT MET");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  app();  // make the photo and open it before anything is timed

  lv::bench::MedianCollector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nDrawing benchmark, notched phone at scale 3, %d x %d JPEG (%s), medians of %d repetitions\n\n", kWidth,
              kHeight, photoPath().c_str(), kRepetitions);
  printLimit(reporter, "touch-move + redraw, free hand", "BM_TouchMoveFreeHand", 4);
  printLimit(reporter, "touch-move + redraw, arrow", "BM_TouchMoveArrow", 4);
  printLimit(reporter, "(info) free hand + whole screen", "BM_TouchMoveFreeHandAndScreen", 0);
  std::printf("\n");
  const std::vector<lv::bench::RatioPair> pairs = {
      {"stroke commit / memcpy", "BM_StrokeCommit", "BM_MemcpyPicture", 3.0},
      {"(info) canvas picture / memcpy", "BM_StepCanvasPicture", "BM_MemcpyPicture", 0},
      {"(info) editor takes the stroke / memcpy", "BM_StepEditorTakesStroke", "BM_MemcpyPicture", 0},
      {"(info) addImage / memcpy", "BM_StepAddImage", "BM_MemcpyPicture", 0},
      {"(info) display copy / memcpy", "BM_StepDisplayCopy", "BM_MemcpyPicture", 0},
      {"(info) sketch: addImage over the ink only", "BM_SketchAddImageOverInkOnly", "BM_MemcpyPicture", 0},
  };
  lv::bench::printRatioTable(reporter, pairs);
  std::printf("\n");
  lv::bench::closeApp();
  benchmark::Shutdown();
  // The goals are reported, not enforced: a busy machine should not fail a run.
  return 0;
}
