// Camera benchmark: from the shutter to the editor showing the shot, on the test
// source (1920 x 1080 at 30 frames a second, in real time), against libvips
// decoding a JPEG of the same size into memory.
//
//   shutter to editor  vs libvips decode of a 1920 x 1080 JPEG   (goal <= 1.5)
//
// The shutter waits for the camera's next frame, half a frame interval on
// average (about 17 ms at 30 frames a second); the second figure starts from the
// shot in hand ("Use Photo") to show the app's own share. The picker's and the
// editor's animations run in the headless host's virtual time, so they cost no
// waiting; the editor's first screen is drawn to end each run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vips/vips8>

#include "editor/CommonMethodsHelper.h"
#include "editor/EditorViewController.h"
#include "host/common/LorvaneApp.h"
#include "host/headless/HeadlessHost.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/runtime/GLibHandles.h"
#include "platform/runtime/PreferencesStore.h"
#include "platform/screens/ImagePickerCameraScreen.h"
#include "platform/screens/ImagePickerController.h"
#include "platform/services/CameraSource.h"
#include "platform/services/CameraStream.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "sources/HomeViewController.h"
#include "support/BenchSupport.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

std::string photoPath() { return std::string(LV_BENCH_DIR) + "/photo-1920x1080-q90.jpg"; }

lv::HeadlessHost& app() {
  lv::bench::ensureSyntheticPhoto(photoPath(), kWidth, kHeight);
  return lv::bench::app({.home = "camera-bench-home", .introDone = true, .beforeLaunch = [](lv::HeadlessHost& h) {
                           h.setCameraSource(lv::CameraSource::Test);
                         }});
}

using lv::bench::closeEditor;
using lv::bench::visibleEditor;

// Opens the camera and waits (in real time) until it streams.
lv::ImagePickerCameraScreen* openCamera() {
  lv::HeadlessHost& host = app();
  if (!host.press("Camera")) return nullptr;
  host.wait(0.6);
  auto* picker = dynamic_cast<lv::ImagePickerController*>(lv::Application::shared().topViewController());
  auto* screen = picker ? dynamic_cast<lv::ImagePickerCameraScreen*>(picker->topViewController()) : nullptr;
  if (!screen || !screen->stream()) return nullptr;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (screen->stream()->frameCount() < 2 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return screen->stream()->frameCount() >= 2 ? screen : nullptr;
}

// The editor presented on the shot, its first screen drawn.
bool finishInEditor(benchmark::State& state) {
  app().wait(1.0);
  lv::EditorViewController* editor = visibleEditor();
  if (!editor) {
    state.SkipWithError("the editor did not open");
    return false;
  }
  lv::Image frame = editor->view()->snapshotImage();
  benchmark::DoNotOptimize(frame);
  return true;
}

void BM_ShutterToEditor(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    lv::ImagePickerCameraScreen* screen = openCamera();
    if (!screen) {
      state.SkipWithError("the camera did not stream");
      break;
    }
    state.ResumeTiming();
    screen->takePicture();
    screen->usePhoto();
    if (!finishInEditor(state)) break;
    state.PauseTiming();
    closeEditor();
    state.ResumeTiming();
  }
}

void BM_UsePhotoToEditor(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    lv::ImagePickerCameraScreen* screen = openCamera();
    if (!screen) {
      state.SkipWithError("the camera did not stream");
      break;
    }
    screen->takePicture();
    state.ResumeTiming();
    screen->usePhoto();
    if (!finishInEditor(state)) break;
    state.PauseTiming();
    closeEditor();
    state.ResumeTiming();
  }
}

// Not a goal: the editor opened on a frame-sized picture straight from the home
// screen, with no camera, for the editor's own share of the figures above.
void BM_StepEditorOnPicture(benchmark::State& state) {
  app();
  const lv::Image picture = lv::ImageCodec::loadFile(photoPath()).value();
  auto* nav = dynamic_cast<lv::NavigationController*>(lv::Application::shared().rootViewController());
  auto* home = nav ? dynamic_cast<lv::HomeViewController*>(nav->viewControllers().front().get()) : nullptr;
  if (!home) {
    state.SkipWithError("no home screen");
    return;
  }
  for (auto _ : state) {
    home->openEditorWithImage(picture);
    if (!finishInEditor(state)) break;
    state.PauseTiming();
    closeEditor();
    state.ResumeTiming();
  }
}

void BM_LibvipsDecodeSameSizeJpeg(benchmark::State& state) {
  const std::string path = photoPath();
  for (auto _ : state) {
    vips::VImage file =
        vips::VImage::new_from_file(path.c_str(), vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
    size_t size = 0;
    const lv::GMemoryPtr pixels(file.write_to_memory(&size));
    benchmark::DoNotOptimize(pixels.get());
  }
}

constexpr int kRepetitions = 5;

#define LV_CAMERA_BENCH(fn)           \
  BENCHMARK(fn)                       \
      ->Unit(benchmark::kMillisecond) \
      ->UseRealTime()                 \
      ->Iterations(10)                \
      ->Repetitions(kRepetitions)     \
      ->ReportAggregatesOnly(true)

LV_CAMERA_BENCH(BM_ShutterToEditor);
LV_CAMERA_BENCH(BM_UsePhotoToEditor);
LV_CAMERA_BENCH(BM_StepEditorOnPicture);
LV_CAMERA_BENCH(BM_LibvipsDecodeSameSizeJpeg);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  app();  // make the photo and launch the app before anything is timed

  lv::bench::MedianCollector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const std::vector<lv::bench::RatioPair> pairs = {
      {"shutter to editor / libvips decode", "BM_ShutterToEditor", "BM_LibvipsDecodeSameSizeJpeg", 1.5},
      {"(info) Use Photo to editor / libvips decode", "BM_UsePhotoToEditor", "BM_LibvipsDecodeSameSizeJpeg", 0},
      {"(info) editor alone / libvips decode", "BM_StepEditorOnPicture", "BM_LibvipsDecodeSameSizeJpeg", 0},
  };
  std::printf(
      "\nCamera benchmark, test source %d x %d at 30 frames a second against a JPEG quality 90 of that size, "
      "medians of %d repetitions\n\n",
      kWidth, kHeight, kRepetitions);
  lv::bench::printRatioTable(reporter, pairs);
  std::printf("\n");
  lv::bench::closeApp();
  benchmark::Shutdown();
  return 0;
}
