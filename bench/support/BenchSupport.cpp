/*
 * Builds the synthetic photo with libvips from a shading ramp, fractal Perlin noise and Gaussian
 * grain, and writes it under a temporary name before renaming it into place. It also keeps the
 * headless app in one function-local static pointer, so app() launches it once and closeApp()
 * destroys it. It walks the presented screens to find the editor, and collects Google Benchmark
 * medians for the ratio table printed afterwards. Callers launch the app with app() before
 * visibleEditor() or openTool(), and call closeEditor() before closeApp(), since closeEditor waits
 * on the host only while it exists.
 */
#include "support/BenchSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <vips/vips8>

#include "editor/CommonMethodsHelper.h"
#include "editor/EditorViewController.h"
#include "editor/SharedModel.h"
#include "host/common/LorvaneApp.h"
#include "host/headless/HeadlessHost.h"
#include "platform/core/Result.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/runtime/PreferencesStore.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"

namespace lv::bench {

using vips::VImage;

namespace {

// Fractal noise: layers of Perlin noise from coarse to fine, each half as strong.
VImage fractal(int width, int height, int seed) {
  // Starts from black and adds four octaves whose amplitudes run 1, 0.5, 0.25 and 0.125; each
  // octave takes the next seed, so seed 11 gives octaves seeded 11 to 14.
  VImage sum = VImage::black(width, height);
  double amplitude = 1.0;
  for (int cell : {1024, 256, 64, 16}) {
    sum =
        sum + VImage::perlin(width, height, VImage::option()->set("cell_size", cell)->set("seed", seed++)) * amplitude;
    amplitude *= 0.5;
  }
  return sum;
}

}  // namespace

void ensureSyntheticPhoto(const std::string& path, int width, int height, std::optional<int> exifOrientation) {
  // Remembers each path for the rest of the process, so a second call with the same path returns
  // at once, even if the file was removed in between.
  static std::set<std::string> checked;
  if (!checked.insert(path).second) return;
  ImageCodec::initialize();
  if (!std::filesystem::exists(path)) makeSyntheticPhoto(path, width, height, exifOrientation);
}

void makeSyntheticPhoto(const std::string& path, int width, int height, std::optional<int> exifOrientation) {
  std::printf("Making the benchmark photo %s (once)...\n", path.c_str());
  // Band 0 of xyz is the column and band 1 the row. The shade is 1.0 at the top-left corner and
  // falls to about 1 − 0.5 − 0.2 = 0.3 at the bottom-right, so red's base of 150 runs from 150
  // down to about 45 before noise.
  VImage xy = VImage::xyz(width, height);
  VImage shade = 1.0 - xy[1] / double(height) * 0.5 - xy[0] / double(width) * 0.2;
  VImage channels[3];
  const double base[3] = {150, 140, 120};
  for (int c = 0; c < 3; ++c) {
    const VImage grain = VImage::gaussnoise(width, height, VImage::option()->set("sigma", 4.0)->set("mean", 0.0));
    // The seeds are 10·c + 1, giving octave seeds 1–4, 11–14 and 21–24, so the three channels get
    // different detail.
    channels[c] = shade * base[c] + fractal(width, height, 10 * c + 1) * 70 + grain;
  }
  VImage photo = VImage::bandjoin({channels[0], channels[1], channels[2]})
                     .cast(VIPS_FORMAT_UCHAR)
                     .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
  // Saving to a side name and renaming means an interrupted run never leaves a half-written file
  // at path, which ensureSyntheticPhoto would otherwise take as done.
  const std::string temp = path + ".part.jpg";
  if (exifOrientation) {
    photo.set("orientation", *exifOrientation);
    photo.jpegsave(temp.c_str(), VImage::option()->set("Q", 90));
  } else {
    photo.jpegsave(temp.c_str(), VImage::option()->set("Q", 90)->set("strip", true));
  }
  std::filesystem::rename(temp, path);
}

namespace {

// One host for the process, shared by app(), closeApp() and closeEditor().
std::unique_ptr<HeadlessHost>& theApp() {
  static std::unique_ptr<HeadlessHost> host;
  return host;
}

}  // namespace

HeadlessHost& app(const AppSetup& setup) {
  std::unique_ptr<HeadlessHost>& host = theApp();
  // A later call ignores its setup entirely and returns the running host.
  if (host) return *host;
  ImageCodec::initialize();
  const std::filesystem::path folder = std::filesystem::path(LV_BENCH_DIR) / setup.home;
  // Every launch starts with an empty preferences folder and an empty library under the build
  // folder.
  std::filesystem::remove_all(folder);
  host = std::make_unique<HeadlessHost>([] { return createLorvaneApp(); });
  host->setPreferencesFolder(folder / "prefs");
  host->setPhotoLibraryFolder(folder / "library");
  if (!host->setDevice(setup.device)) std::exit(1);
  SharedModel::sharedInstance().resetForCurrentDevice();
  // Marked before launch, so the app reads it while starting.
  if (setup.introDone) PreferencesStore::standard().setBoolForKey(true, "ISSECONDRUN");
  if (setup.beforeLaunch) setup.beforeLaunch(*host);
  if (!host->launch()) std::exit(1);
  if (!setup.openFile.empty()) {
    if (!host->app()->openPictureFile(setup.openFile)) std::exit(1);
    // The editor must be showing once settleSeconds have passed, or the process exits.
    host->wait(setup.settleSeconds);
    if (!visibleEditor()) std::exit(1);
  }
  return *host;
}

void closeApp() { theApp().reset(); }

EditorViewController* visibleEditor() {
  // Follows the chain of presented screens from the root; a navigation controller is judged by its
  // top screen, and the first editor met wins.
  for (ViewController* c = Application::shared().rootViewController(); c; c = c->presentedViewController()) {
    auto* nav = dynamic_cast<NavigationController*>(c);
    if (auto* e = dynamic_cast<EditorViewController*>(nav ? nav->topViewController() : c)) return e;
  }
  return nullptr;
}

void closeEditor() {
  if (ViewController* root = Application::shared().rootViewController()) root->dismissViewController(false);
  // Waits only when the app exists, so calling this after closeApp() skips the wait and still
  // clears the kept images.
  if (theApp()) theApp()->wait(0.1);
  CommonMethodsHelper::clearSavedImages();
}

View* openTool(HeadlessHost& host, const char* toolName) {
  if (const Status tapped = host.tool(toolName); !tapped) {
    std::fprintf(stderr, "%s: %s\n", toolName, tapped.reason().c_str());
    return nullptr;
  }
  host.wait(0.1);
  EditorViewController* editor = visibleEditor();
  return editor ? editor->padForTool(toolName) : nullptr;
}

void closeTool(HeadlessHost& host) {
  logIfFailed(host.press("Editor"), "leaving the tool");
  host.wait(0.1);
}

// Keeps the median aggregate, or the single time of a benchmark without repetitions, keyed by
// function name; a later run of the same name overwrites an earlier one.
void MedianCollector::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
      medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    // A benchmark run once has no median: its one time stands for it.
    else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
      medians[run.run_name.function_name] = run.GetAdjustedRealTime();
  }
  // Hands the runs on, so the usual console table still prints.
  ConsoleReporter::ReportRuns(runs);
}

void printRatioTable(const MedianCollector& collector, const std::vector<RatioPair>& pairs) {
  std::printf("%-42s %10s %10s %7s %6s  %s\n", "ratio", "ours ms", "ref ms", "ratio", "goal", "");
  int shown = 0;
  for (const RatioPair& p : pairs) {
    const auto ours = collector.medians.find(p.ours);
    const auto ref = collector.medians.find(p.reference);
    // Skips pairs with either side unmeasured, and a zero reference, which would divide by zero.
    // Example: ours 12.0, reference 10.0 gives 1.20, which meets a goal of 1.30.
    if (ours == collector.medians.end() || ref == collector.medians.end() || ref->second <= 0) continue;
    const double ratio = ours->second / ref->second;
    ++shown;
    if (p.goal > 0)
      std::printf("%-42s %10.1f %10.1f %7.2f %6.2f  %s\n", p.what, ours->second, ref->second, ratio, p.goal,
                  ratio <= p.goal ? "met" : "NOT MET");
    else
      std::printf("%-42s %10.1f %10.1f %7.2f %6s\n", p.what, ours->second, ref->second, ratio, "-");
  }
  // Printed when every pair was skipped.
  if (shown == 0) std::printf("(no pair was run: a --benchmark_filter left one side out)\n");
}

}  // namespace lv::bench
