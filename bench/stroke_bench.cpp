// Stroke commit benchmark: what committing a drawn stroke costs the main thread,
// and the memory twenty of them leave, on a 24-megapixel photo (6000 × 4000)
// open in the editor of the desktop window (1280 × 800).
//
//   main-thread time of one commit of a stroke across the whole picture area
//                                                               (goal < 16 ms)
//   peak memory after 20 such strokes vs the peak with the photo just open
//                                                               (goal <= 1.3 x)
//   "Undo" and "Apply" after the strokes                      (as fast as before)
//
// Each way runs in a process of its own, so each has its own peak: "now" drives
// the editor (the stroke handed to the session, which draws it off the main
// thread), "kept" does the same with a pause after each stroke long enough for
// the editor to keep the unsaved picture for recovery (the clock moved on, the
// picture still being written while the next strokes come), "before" repeats
// on the main thread what a commit did before: the whole picture composed
// anew, the display copy composed, the new picture pushed on an undo stack
// that compares it with the one below. Each stroke's layer is made just
// before it is handed over, so the memory is the editor's.
//
//   build/bench/stroke_bench                  every way, the table
//   build/bench/stroke_bench --way=now        one way, one line of figures
//
// The photo is made with libvips on the first run and kept in the build folder
// (or at $LV_BENCH_PHOTO).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "editor/EditorSession.h"
#include "editor/EditorViewController.h"
#include "editor/UndoImageStack.h"
#include "host/common/LorvaneApp.h"
#include "host/headless/HeadlessHost.h"
#include "imaging/ImageEffects.h"
#include "platform/graphics/ImageContext.h"
#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "support/BenchSupport.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kStrokes = 20;
constexpr int kTimedUndos = 5;

std::string photoPath() {
  if (const char* p = std::getenv("LV_BENCH_PHOTO")) return p;
  return std::string(LV_BENCH_DIR) + "/photo-6000x4000-q90.jpg";
}

// The process's peak resident memory so far, in MB.
double peakMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return 0;
}

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A free-hand stroke across the whole picture area, as the canvas hands it over:
// a transparent layer of the shown size at the screen's scale with a wavy line,
// 6 points wide, from one side to the other, in another place each time.
lv::Image screenStroke(lv::Size canvas, int index) {
  lv::ImageContext ctx = lv::ImageContext::screen(canvas);
  lv::GraphicsContext& gc = ctx.context();
  gc.setStrokeColor(lv::Color(0.9, 0.1 + 0.04 * (index % 20), 0.2, 1));
  gc.setLineWidth(6);
  gc.setLineCap(lv::LineCap::Round);
  gc.setLineJoin(lv::LineJoin::Round);
  std::vector<lv::Point> points;
  for (int i = 0; i <= 80; ++i) {
    const double t = i / 80.0;
    const double y = canvas.height * (0.5 + 0.45 * std::sin(t * 6.3 + index * 0.7));
    points.push_back({canvas.width * (0.02 + 0.96 * t), y});
  }
  gc.strokePath(lv::Path::polyline(points));
  return ctx.takeImage();
}

struct Figures {
  double openPeak = 0, strokesPeak = 0;
  double commitMs = 0, commitWorstMs = 0;
  double drawnMs = 0;  // now: from the hand-over to the stroke drawn and pushed
  double undoMs = 0, applyMs = 0;
  double keepWorstMs = 0;  // kept: the main loop's turn that keeps the picture, slowest
};

int runWay(const std::string& way) {
  const bool now = way != "before";
  const bool pauses = way == "kept";
  lv::bench::ensureSyntheticPhoto(photoPath(), kWidth, kHeight);
  lv::HeadlessHost& host =
      lv::bench::app({.home = "stroke-bench-" + way, .device = "desktop", .openFile = photoPath(), .settleSeconds = 1});
  lv::EditorViewController* editor = lv::bench::visibleEditor();
  if (!editor || !host.tool("Draw").ok()) {
    std::fprintf(stderr, "stroke_bench: the photo or the drawing tool did not open\n");
    return 1;
  }
  host.wait(0.2);
  Figures f;
  f.openPeak = peakMegabytes();
  const lv::Size canvas = editor->imageView()->bounds().size;

  std::vector<double> commits, drawn, undos;
  auto undoButton = lv::Button::create();
  if (now) {
    for (int i = 0; i < kStrokes; ++i) {
      const lv::Image layer = screenStroke(canvas, i);
      const auto start = std::chrono::steady_clock::now();
      editor->successfullyDrawnTextureDrawnLayer(nullptr, layer);
      commits.push_back(msSince(start));
      editor->session().finishStrokes();
      drawn.push_back(msSince(start));
      if (pauses) {
        // The keep falls due: on the main loop only, the writer left running.
        const auto keep = std::chrono::steady_clock::now();
        lv::RunLoop::main().advance(lv::EditorViewController::kKeepDelay + 0.1);
        f.keepWorstMs = std::max(f.keepWorstMs, msSince(keep));
      } else {
        host.wait(0.05);
      }
    }
    f.strokesPeak = peakMegabytes();
    lv::BackgroundQueue::global().waitUntilIdle();
    for (int i = 0; i < kTimedUndos; ++i) {
      editor->successfullyDrawnTextureDrawnLayer(nullptr, screenStroke(canvas, kStrokes + i));
      editor->session().finishStrokes();
      const auto start = std::chrono::steady_clock::now();
      editor->onClickUndo(*undoButton);
      undos.push_back(msSince(start));
    }
    const auto start = std::chrono::steady_clock::now();
    editor->onClickApply(*undoButton);
    f.applyMs = msSince(start);
  } else {
    // What a commit did before, step for step.
    lv::EditorSession& session = editor->session();
    lv::UndoImageStack stack;
    lv::Image picture = session.target();
    lv::Image display = session.displayCopy(picture, canvas);
    stack.push(picture, display);
    for (int i = 0; i < kStrokes; ++i) {
      const lv::Image layer = screenStroke(canvas, i);
      const auto start = std::chrono::steady_clock::now();
      picture = lv::addImage(picture, layer);
      display = lv::Image(lv::addImage(lv::Image(display.bitmap()), lv::Image(layer.bitmap())).bitmap(), layer.scale());
      stack.push(picture, display);
      editor->imageView()->setImage(display);
      commits.push_back(msSince(start));
      host.wait(0.05);
    }
    f.strokesPeak = peakMegabytes();
    for (int i = 0; i < kTimedUndos; ++i) {
      picture = lv::addImage(picture, screenStroke(canvas, kStrokes + i));
      stack.push(picture, display);
      picture = {};
      const auto start = std::chrono::steady_clock::now();
      stack.pop();
      picture = stack.back();
      undos.push_back(msSince(start));
    }
    // "Apply" took the picture as it was: the same work as now but for the
    // wait for strokes, measured on the editor.
    session.setWorkInProgress(picture);
    const auto start = std::chrono::steady_clock::now();
    editor->onClickApply(*undoButton);
    f.applyMs = msSince(start);
  }
  f.commitMs = median(commits);
  f.commitWorstMs = *std::max_element(commits.begin(), commits.end());
  f.drawnMs = median(drawn);
  f.undoMs = median(undos);
  std::printf("%.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f\n", f.openPeak, f.strokesPeak, f.commitMs, f.commitWorstMs,
              f.drawnMs, f.undoMs, f.applyMs, f.keepWorstMs);
  std::fflush(stdout);
  lv::bench::closeEditor();
  lv::bench::closeApp();
  return 0;
}

bool runChild(const char* self, const char* way, Figures& f) {
  const std::string command = std::string("'") + self + "' --way=" + way;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char line[512] = {};
  bool got = false;
  while (std::fgets(line, sizeof line, pipe)) {
    got = std::sscanf(line, "%lf %lf %lf %lf %lf %lf %lf %lf", &f.openPeak, &f.strokesPeak, &f.commitMs,
                      &f.commitWorstMs, &f.drawnMs, &f.undoMs, &f.applyMs, &f.keepWorstMs) == 8;
  }
  return pclose(pipe) == 0 && got;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strncmp(argv[1], "--way=", 6) == 0) return runWay(argv[1] + 6);
  Figures before, now, kept;
  if (!runChild(argv[0], "before", before) || !runChild(argv[0], "now", now) || !runChild(argv[0], "kept", kept)) {
    std::fprintf(stderr, "stroke_bench: a run failed\n");
    return 1;
  }
  std::printf("\nStroke commits on the desktop window, %d x %d photo, %d strokes across the picture area\n\n", kWidth,
              kHeight, kStrokes);
  auto ms = [](const char* what, double b, double n, double k, const char* goal) {
    std::printf("%-48s %9.1f ms %9.1f ms %9.1f ms %10s\n", what, b, n, k, goal);
  };
  auto mb = [](const char* what, double b, double n, double k) {
    std::printf("%-48s %9.0f MB %9.0f MB %9.0f MB\n", what, b, n, k);
  };
  std::printf("%-48s %12s %12s %12s %10s\n", "", "before", "now", "now, kept", "goal");
  ms("main thread per commit (median)", before.commitMs, now.commitMs, kept.commitMs, "< 16 ms");
  ms("main thread per commit (slowest)", before.commitWorstMs, now.commitWorstMs, kept.commitWorstMs, "");
  ms("main loop's turn that keeps the picture (slowest)", 0, 0, kept.keepWorstMs, "< 16 ms");
  ms("(info) hand-over to drawn and pushed (median)", 0, now.drawnMs, kept.drawnMs, "");
  mb("peak memory, photo just open", before.openPeak, now.openPeak, kept.openPeak);
  mb("peak memory after the strokes", before.strokesPeak, now.strokesPeak, kept.strokesPeak);
  std::printf("%-48s %10.2f x %10.2f x %10.2f x %10s\n", "  after the strokes / just open",
              before.strokesPeak / before.openPeak, now.strokesPeak / now.openPeak, kept.strokesPeak / kept.openPeak,
              "<= 1.3 x");
  ms("\"Undo\" after the strokes (median)", before.undoMs, now.undoMs, kept.undoMs, "as before");
  ms("\"Apply\" after the strokes", before.applyMs, now.applyMs, kept.applyMs, "as before");
  std::printf("\n");
  return 0;
}
