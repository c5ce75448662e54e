// Editor benchmark: how opening a photo in the editor and "Apply" compare with
// the plain library work beneath them, on a 24-megapixel JPEG (6000 × 4000,
// quality 90) that carries EXIF orientation 6 (shown a quarter turned).
//
//   open in the editor: decode, make upright, display copy, first render
//                                  vs libvips decoding the file to memory   (goal <= 1.5)
//   "Apply" after one drawn overlay vs memcpy of the picture's bytes         (goal <= 4)
//
// The app runs in the headless host as the script runner drives it. The photo is
// made with libvips on the first run and kept in the build folder (or at
// $LV_BENCH_PHOTO_O6); medians of the runs are printed as ratios at the end.

#include <benchmark/benchmark.h>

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
struct App {
  std::filesystem::path folder;
  std::unique_ptr<lv::HeadlessHost> host;
};

App& app() {
  static App* a = [] {
    lv::ImageCodec::initialize();
    if (!std::filesystem::exists(photoPath())) lv::bench::makeSyntheticPhoto(photoPath(), kWidth, kHeight, 6);
    auto* made = new App;
    made->folder = std::filesystem::path(LV_BENCH_DIR) / "editor-bench-home";
    std::filesystem::remove_all(made->folder);
    made->host = std::make_unique<lv::HeadlessHost>([] { return lv::createLorvaneApp(); });
    made->host->setPreferencesFolder(made->folder / "prefs");
    made->host->setPhotoLibraryFolder(made->folder / "library");
    if (!made->host->launch()) std::exit(1);
    return made;
  }();
  return *a;
}

lv::EditorViewController* visibleEditor() {
  for (lv::ViewController* c = lv::Application::shared().rootViewController(); c; c = c->presentedViewController()) {
    auto* nav = dynamic_cast<lv::NavigationController*>(c);
    if (auto* e = dynamic_cast<lv::EditorViewController*>(nav ? nav->topViewController() : c)) return e;
  }
  return nullptr;
}

// Ends the session at once (no animation), as "Cancel" does once the editor has gone.
void closeEditor() {
  if (lv::ViewController* root = lv::Application::shared().rootViewController()) root->dismissViewController(false);
  app().host->wait(0.1);
  lv::CommonMethodsHelper::clearSavedImages();
}

// --- opening ----------------------------------------------------------------

void BM_OpenInEditor(benchmark::State& state) {
  const std::filesystem::path path = photoPath();
  lv::HeadlessHost& host = *app().host;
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
  lv::HeadlessHost& host = *app().host;
  if (!host.app()->openPictureFile(photoPath()) || !visibleEditor()) {
    state.SkipWithError("the photo did not open");
    return;
  }
  host.wait(0.5);
  lv::EditorViewController& editor = *visibleEditor();
  if (!host.app()->tapTool("Arrow")) {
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
    if (!host.app()->tapTool("Arrow")) {
      state.SkipWithError("the arrow tool did not open");
      break;
    }
    editor.successfullyDrawnTextureDrawnLayer(nullptr, layer);
    state.ResumeTiming();
    editor.onClickApply(*apply);
    benchmark::DoNotOptimize(editor.resultImage());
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
LV_EDITOR_BENCH(BM_LibvipsDecodeToMemory);
LV_EDITOR_BENCH(BM_StepLoadFile);
LV_EDITOR_BENCH(BM_StepFixOrientation);
LV_EDITOR_BENCH(BM_StepDisplayCopy);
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
      {"open in the editor / libvips decode", "BM_OpenInEditor", "BM_LibvipsDecodeToMemory", 1.5},
      {"(info) load the file / libvips decode", "BM_StepLoadFile", "BM_LibvipsDecodeToMemory", 0},
      {"(info) fixOrientation / libvips decode", "BM_StepFixOrientation", "BM_LibvipsDecodeToMemory", 0},
      {"(info) display copy / libvips decode", "BM_StepDisplayCopy", "BM_LibvipsDecodeToMemory", 0},
      {"Apply after one overlay / memcpy", "BM_ApplyAfterOneOverlay", "BM_MemcpyPicture", 4.0},
  };
  std::printf("\nEditor benchmark, %d x %d JPEG quality 90, EXIF orientation 6 (%s), medians of %d repetitions\n\n",
              kWidth, kHeight, photoPath().c_str(), kRepetitions);
  lv::bench::printRatioTable(reporter, pairs);
  std::printf("\n");
  // Tear the app down before libvips and the statics go.
  app().host.reset();
  benchmark::Shutdown();
  // The ratios are reported, not enforced: a busy machine should not fail a run.
  return 0;
}
