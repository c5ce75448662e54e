// Image tools benchmark: what one finger movement costs in the blur tool and the
// focus glass, on the notched phone (375 × 812 points at scale 3) with a
// 24-megapixel photo (6000 × 4000, quality 90) open in the editor.
//
//   one pan report of the blur tool, 30-point squares       (absolute, goal < 2 ms)
//   one glass redraw while dragging the glass                (absolute, goal < 2 ms)
//     vs the same redraw shrinking the full-size picture     (information)
//   the whole screen rendered after a glass move             (information: what
//     the desktop window pays per frame while the glass moves)
//
// The app runs in the headless host; touches go through the window as the
// script runner sends them. The photo is made with libvips on the first run and
// kept in the build folder (or at $LV_BENCH_PHOTO).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/CommonMethodsHelper.h"
#include "editor/EditorViewController.h"
#include "host/common/LorvaneApp.h"
#include "host/headless/HeadlessHost.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "support/BenchSupport.h"
#include "tools/image/BlurImagePad.h"
#include "tools/image/LVMagnifyingGlass.h"
#include "tools/image/LVMagnifyingView.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kFinger = 1;
constexpr double kGoalMs = 2.0;

std::string photoPath() {
  if (const char* p = std::getenv("LV_BENCH_PHOTO")) return p;
  return std::string(LV_BENCH_DIR) + "/photo-6000x4000-q90.jpg";
}

using lv::bench::visibleEditor;

// The app on the notched phone with the photo open in the editor, made once.
lv::HeadlessHost& host() {
  lv::bench::ensureSyntheticPhoto(photoPath(), kWidth, kHeight);
  return lv::bench::app(
      {.home = "image-tools-bench-home", .device = "phone-notched", .openFile = photoPath(), .settleSeconds = 2});
}

lv::View* openTool(const char* toolName) { return lv::bench::openTool(host(), toolName); }
void closeTool() { lv::bench::closeTool(host()); }

// Points back and forth along a line, one per call.
struct Zigzag {
  lv::Point from, to;
  int steps;
  int i = 0;
  lv::Point next() {
    const int k = i++ % (2 * steps);
    const double t = static_cast<double>(k < steps ? k : 2 * steps - k) / steps;
    return from + (to - from) * t;
  }
};

// --- blur tool ----------------------------------------------------------------

void BM_BlurPanReport(benchmark::State& state) {
  lv::HeadlessHost& h = host();
  auto* pad = dynamic_cast<lv::BlurImagePad*>(openTool("Blur"));
  if (!pad || pad->blurRadius() != 30) {
    state.SkipWithError("the blur tool did not open with 30-point squares");
    closeTool();
    return;
  }
  const lv::Rect picture = pad->imgView()->convertRectToView(pad->imgView()->bounds(), nullptr);
  Zigzag path{{picture.minX() + 20, picture.midY()}, {picture.maxX() - 60, picture.midY() + 40}, 40};
  h.touchDown(kFinger, path.next());
  h.touchMove(kFinger, path.next());  // the pan begins
  for (auto _ : state) h.touchMove(kFinger, path.next());
  h.touchUp(kFinger);
  if (!pad->imgModified()) state.SkipWithError("nothing was blurred");
  closeTool();
}

// --- focus glass --------------------------------------------------------------

struct Glass {
  lv::LVMagnifyingView* view = nullptr;
  lv::LVMagnifyingGlass* glass = nullptr;
  Zigzag path;
};

// Opens the focus tool and puts a finger on the glass.
std::optional<Glass> grabGlass() {
  lv::HeadlessHost& h = host();
  auto* view = dynamic_cast<lv::LVMagnifyingView*>(openTool("Focus"));
  if (!view || !view->magnifyingGlass()) return std::nullopt;
  lv::LVMagnifyingGlass* glass = view->magnifyingGlass();
  const lv::Point centre = glass->superview()->convertPointToView(glass->center(), nullptr);
  const lv::Rect picture = view->convertRectToView(view->bounds(), nullptr);
  Glass g{view, glass, Zigzag{centre, {picture.minX() + 60, picture.minY() + 60}, 30}};
  h.touchDown(kFinger, g.path.next());
  return g;
}

void BM_GlassRedrawWhileDragging(benchmark::State& state) {
  lv::HeadlessHost& h = host();
  auto g = grabGlass();
  if (!g) {
    state.SkipWithError("the focus tool did not show its glass");
    closeTool();
    return;
  }
  (void)g->glass->snapshotImage();  // the enlarged copy is made once, with the first drawing
  for (auto _ : state) {
    h.touchMove(kFinger, g->path.next());
    benchmark::DoNotOptimize(g->glass->snapshotImage());
  }
  h.touchUp(kFinger);
  closeTool();
}

// What the same redraw costs when the glass draws the full-size picture under it
// each time, shrunk on the fly.
void BM_GlassRedrawFromFullPicture(benchmark::State& state) {
  lv::HeadlessHost& h = host();
  auto g = grabGlass();
  if (!g) {
    state.SkipWithError("the focus tool did not show its glass");
    closeTool();
    return;
  }
  lv::ImageView* picture = g->view->imageView();
  for (auto _ : state) {
    h.touchMove(kFinger, g->path.next());
    const lv::Size side = g->glass->bounds().size;
    lv::ImageContext ctx = lv::ImageContext::screen(side);
    lv::GraphicsContext& gc = ctx.context();
    gc.translate(side.width / 2, side.height / 2);
    gc.scale(g->glass->scale(), g->glass->scale());
    gc.translate(-g->glass->touchPoint().x, -g->glass->touchPoint().y);
    gc.drawImage(picture->image(), picture->bounds());
    benchmark::DoNotOptimize(ctx.takeImage());
  }
  h.touchUp(kFinger);
  closeTool();
}

void BM_ScreenAfterGlassMove(benchmark::State& state) {
  lv::HeadlessHost& h = host();
  auto g = grabGlass();
  if (!g) {
    state.SkipWithError("the focus tool did not show its glass");
    closeTool();
    return;
  }
  (void)h.screenshot();  // the copies the screen and the glass draw from are made once, here
  for (auto _ : state) {
    h.touchMove(kFinger, g->path.next());
    benchmark::DoNotOptimize(h.screenshot());
  }
  h.touchUp(kFinger);
  closeTool();
}

constexpr int kRepetitions = 5;

#define LV_TOOLS_BENCH(fn)            \
  BENCHMARK(fn)                       \
      ->Unit(benchmark::kMillisecond) \
      ->UseRealTime()                 \
      ->MinTime(0.5)                  \
      ->Repetitions(kRepetitions)     \
      ->ReportAggregatesOnly(true)

LV_TOOLS_BENCH(BM_BlurPanReport);
LV_TOOLS_BENCH(BM_GlassRedrawWhileDragging);
LV_TOOLS_BENCH(BM_GlassRedrawFromFullPicture);
LV_TOOLS_BENCH(BM_ScreenAfterGlassMove);

void printAbsolute(const lv::bench::MedianCollector& reporter, const char* name, const char* what, double goal) {
  const auto found = reporter.medians.find(name);
  if (found == reporter.medians.end()) return;
  if (goal > 0)
    std::printf("%-48s %8.2f ms   goal < %.1f ms  %s\n", what, found->second, goal,
                found->second < goal ? "met" : "MISSED");
  else
    std::printf("%-48s %8.2f ms   (information)\n", what, found->second);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  host();  // make the photo and open it before anything is timed

  lv::bench::MedianCollector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nImage tools on the notched phone (scale 3), %d x %d photo, medians of %d repetitions\n\n", kWidth,
              kHeight, kRepetitions);
  printAbsolute(reporter, "BM_BlurPanReport", "blur: one pan report, 30-point square", kGoalMs);
  printAbsolute(reporter, "BM_GlassRedrawWhileDragging", "focus: one glass redraw while dragging", kGoalMs);
  printAbsolute(reporter, "BM_GlassRedrawFromFullPicture", "focus: the same from the full-size picture", 0);
  printAbsolute(reporter, "BM_ScreenAfterGlassMove", "focus: whole screen after a glass move", 0);
  std::printf("\n");
  benchmark::Shutdown();
  // The goals are reported, not enforced: a busy machine should not fail a run.
  lv::bench::closeApp();
  return 0;
}
