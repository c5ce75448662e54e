// Photo library benchmark, on a generated library of JPEGs (2,000 at 4000 × 3000,
// quality 85, unless LV_BENCH_LIBRARY_COUNT says another number):
//
//   cold thumbnails of the first screen (28 cells on the phone)
//                           vs vipsthumbnail on the same files              (goal <= 1.2)
//   cold thumbnails of the whole library vs vipsthumbnail on it             (goal <= 1.2)
//   opening the home screen with a warm index and thumbnail cache until the
//   first screen of cells shows thumbnails
//                           vs libvips decoding those thumbnail files       (goal <= 1.5)
//   a rescan of the unchanged library vs a cold scan (no index)             (goal <= 0.05)
//   memory the decoded thumbnails hold after scrolling a quarter of the
//   library and after scrolling all of it (counters: bounded, the same)
//
// Thumbnails are the desktop's "large" ones (256 pixels), the smallest that
// covers a cell of 87 points at scale 2; vipsthumbnail makes PNGs of that size.
// The library is made once, with libvips on every core, and kept in the build
// folder (about 3 MB a picture); index and thumbnails go to a cache folder
// beside it. Each side of a pair runs in the same process, one after the other.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>
#include <vips/vips8>

#include "host/common/LorvaneApp.h"
#include "host/headless/HeadlessHost.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/GLibHandles.h"
#include "platform/runtime/PreferencesStore.h"
#include "platform/runtime/RunLoop.h"
#include "platform/services/CachingImageManager.h"
#include "platform/services/LibraryCache.h"
#include "platform/services/PhotoLibraryIndex.h"
#include "platform/services/ThumbnailStore.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "sources/HomeViewController.h"
#include "sources/PhotoGalleryCell.h"
#include "sources/PhotoGrid.h"
#include "support/BenchSupport.h"

namespace {

namespace fs = std::filesystem;
using vips::VImage;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kQuality = 85;
// The phone's first screen: 7 rows of 4 cells below the navigation bar.
constexpr int kFirstScreen = 28;
// A cell of 87 points at scale 2.
constexpr double kCellPixels = 174;
constexpr int kThumbnailSize = 256;

int libraryCount() {
  if (const char* n = std::getenv("LV_BENCH_LIBRARY_COUNT")) return std::max(kFirstScreen, std::atoi(n));
  return 2000;
}

fs::path benchFolder() { return fs::path(LV_BENCH_DIR); }
fs::path libraryFolder() { return benchFolder() / ("library-" + std::to_string(libraryCount()) + "-4000x3000-q85"); }
fs::path cacheFolder() { return benchFolder() / "library-bench-cache"; }
fs::path thumbnailsFolder() { return cacheFolder() / "thumbnails"; }

// Index and thumbnails in the bench's own cache, never the user's: a headless
// host going away puts the default folders back.
void useBenchCache() { lv::LibraryCache::setFolder(cacheFolder()); }
fs::path referenceFolder() { return benchFolder() / "library-bench-vipsthumbnail"; }

std::string fileName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "photo-%05d.jpg", i);
  return name;
}

// A photo-like picture (shading, detail at several scales, grain), held in
// memory; each file shows it shifted and tinted, so no two files are alike.
VImage basePicture() {
  VImage xy = VImage::xyz(kWidth, kHeight);
  VImage shade = 1.0 - xy[1] / double(kHeight) * 0.5 - xy[0] / double(kWidth) * 0.2;
  VImage channels[3];
  const double base[3] = {150, 140, 120};
  for (int c = 0; c < 3; ++c) {
    VImage detail = VImage::black(kWidth, kHeight);
    double amplitude = 1.0;
    for (int cell : {1024, 256, 64, 16}) {
      detail = detail +
               VImage::perlin(kWidth, kHeight, VImage::option()->set("cell_size", cell)->set("seed", 10 * c + cell)) *
                   amplitude;
      amplitude *= 0.5;
    }
    const VImage grain = VImage::gaussnoise(kWidth, kHeight, VImage::option()->set("sigma", 4.0));
    channels[c] = shade * base[c] + detail * 70 + grain;
  }
  return VImage::bandjoin({channels[0], channels[1], channels[2]}).cast(VIPS_FORMAT_UCHAR).copy_memory();
}

// Makes the files that are missing, newest first by name: photo-00000.jpg is
// the newest (modification times a minute apart).
void makeLibrary() {
  const fs::path folder = libraryFolder();
  const fs::path done = folder / ".complete";
  if (fs::exists(done)) return;
  fs::create_directories(folder);
  const int count = libraryCount();
  std::printf("Making the benchmark library %s (%d pictures, once)...\n", folder.c_str(), count);
  std::fflush(stdout);
  const VImage base = basePicture();
  std::atomic<int> next{0}, made{0};
  const auto start = std::chrono::steady_clock::now();
  auto work = [&] {
    for (int i = next++; i < count; i = next++) {
      const fs::path file = folder / fileName(i);
      if (!fs::exists(file)) {
        const double tint = 0.85 + 0.3 * ((i * 37) % 100) / 100.0;
        VImage picture = base.wrap(VImage::option()->set("x", (i * 173) % kWidth)->set("y", (i * 97) % kHeight))
                             .linear({tint, 1.0, 2.0 - tint}, {0.0, 0.0, 0.0})
                             .cast(VIPS_FORMAT_UCHAR)
                             .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
        const fs::path temp = file.string() + ".part.jpg";
        picture.jpegsave(temp.c_str(), VImage::option()->set("Q", kQuality)->set("strip", true));
        fs::rename(temp, file);
      }
      fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::minutes(i + 1));
      if (const int m = ++made; m % 200 == 0) {
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("  %d of %d (%.0f s)\n", m, count, s);
        std::fflush(stdout);
      }
    }
  };
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t) threads.emplace_back(work);
  for (auto& t : threads) t.join();
  std::ofstream(done) << count << "\n";
}

const std::vector<lv::PhotoAsset>& assets() {
  static const std::vector<lv::PhotoAsset> all = [] {
    lv::PhotoLibraryIndex index(cacheFolder());
    auto fetched = index.fetchAssets(libraryFolder());
    if (!fetched || fetched->empty()) std::exit(1);
    return *fetched;
  }();
  return all;
}

// ---- Cold thumbnails ----

// The image manager's thumbnails of the first `count` assets, none in memory
// or on disk at the start; returns when every cell's final picture is there.
void ourThumbnails(benchmark::State& state, int count) {
  const std::vector<lv::PhotoAsset>& all = assets();
  for (auto _ : state) {
    state.PauseTiming();
    useBenchCache();
    fs::remove_all(thumbnailsFolder());
    auto manager = std::make_unique<lv::CachingImageManager>();
    state.ResumeTiming();
    int delivered = 0, failed = 0;
    for (int i = 0; i < count; ++i)
      manager->requestImageForAsset(all[static_cast<size_t>(i)], {kCellPixels, kCellPixels},
                                    lv::ImageContentMode::AspectFill, {},
                                    [&](const lv::Image& image, const lv::ImageRequestInfo& info) {
                                      if (info.degraded) return;
                                      ++delivered;
                                      if (!image) ++failed;
                                    });
    while (delivered < count) {
      lv::BackgroundQueue::global().waitUntilIdle();
      lv::RunLoop::main().runDue();
    }
    if (failed) state.SkipWithError("a thumbnail could not be made");
  }
}

// vipsthumbnail making PNGs of the same size from the same files, in as many
// processes at once as the image manager has threads, each given its share.
void vipsthumbnail(benchmark::State& state, int count) {
  const fs::path list = benchFolder() / "library-bench-files.txt";
  {
    std::ofstream out(list);
    for (int i = 0; i < count; ++i) out << assets()[static_cast<size_t>(i)].path.string() << "\n";
  }
  const int processes = 2;
  const std::string command = "xargs -a '" + list.string() + "' -d '\\n' -P " + std::to_string(processes) + " -n " +
                              std::to_string((count + processes - 1) / processes) + " vipsthumbnail -s " +
                              std::to_string(kThumbnailSize) + " -o '" + (referenceFolder() / "%s.png").string() + "'";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(referenceFolder());
    fs::create_directories(referenceFolder());
    state.ResumeTiming();
    if (std::system(command.c_str()) != 0) state.SkipWithError("vipsthumbnail failed");
  }
  if (static_cast<int>(std::distance(fs::directory_iterator(referenceFolder()), fs::directory_iterator())) != count)
    state.SkipWithError("vipsthumbnail left thumbnails out");
}

void BM_ColdFirstScreen(benchmark::State& state) { ourThumbnails(state, kFirstScreen); }
void BM_ColdFirstScreenVipsthumbnail(benchmark::State& state) { vipsthumbnail(state, kFirstScreen); }
void BM_ColdLibrary(benchmark::State& state) { ourThumbnails(state, static_cast<int>(assets().size())); }
void BM_ColdLibraryVipsthumbnail(benchmark::State& state) { vipsthumbnail(state, static_cast<int>(assets().size())); }

// ---- Warm open ----

lv::HomeViewController* home() {
  auto* nav = dynamic_cast<lv::NavigationController*>(lv::Application::shared().rootViewController());
  if (!nav || nav->viewControllers().empty()) return nullptr;
  return dynamic_cast<lv::HomeViewController*>(nav->viewControllers().front().get());
}

// How many of the grid's visible cells show their thumbnail.
int cellsShown(int* visible = nullptr) {
  lv::HomeViewController* h = home();
  lv::CollectionView* grid = h && h->photoGrid() ? h->photoGrid()->collectionView() : nullptr;
  if (!grid) return 0;
  int shown = 0, seen = 0;
  for (const lv::IndexPath& p : grid->indexPathsForVisibleItems()) {
    ++seen;
    auto* cell = dynamic_cast<lv::PhotoGalleryCell*>(grid->cellForItemAtIndexPath(p));
    if (cell && cell->photo()->image()) ++shown;
  }
  if (visible) *visible = seen;
  return shown;
}

std::unique_ptr<lv::HeadlessHost> launchOn(const fs::path& library) {
  auto host = std::make_unique<lv::HeadlessHost>([] { return lv::createLorvaneApp(); });
  const fs::path home = benchFolder() / "library-bench-home";
  host->setPreferencesFolder(home / "prefs");
  host->setPhotoLibraryFolder(library);
  host->setCacheFolder(cacheFolder());
  lv::PreferencesStore::standard().setBoolForKey(true, "ISSECONDRUN");
  if (!host->launch()) std::exit(1);
  return host;
}

void closeHost(std::unique_ptr<lv::HeadlessHost>& host) {
  host.reset();
  lv::Application::shared().reset();
  useBenchCache();
}

// Until every cell in sight (at least `atLeast`) shows its thumbnail; false
// when they never do.
bool untilFirstScreenShown(lv::HeadlessHost& host, int atLeast = kFirstScreen) {
  for (int i = 0; i < 20000; ++i) {
    int visible = 0;
    const int shown = cellsShown(&visible);
    if (shown == visible && visible >= atLeast) return true;
    host.wait(0);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

void BM_WarmOpen(benchmark::State& state) {
  {  // the index and the first screen's thumbnails on disk
    auto warm = launchOn(libraryFolder());
    if (!untilFirstScreenShown(*warm)) state.SkipWithError("the first screen never showed");
    closeHost(warm);
  }
  for (auto _ : state) {
    auto host = launchOn(libraryFolder());
    if (!untilFirstScreenShown(*host)) state.SkipWithError("the first screen never showed");
    state.PauseTiming();
    closeHost(host);
    state.ResumeTiming();
  }
}

// For information: the home screen on an empty library, until it is shown.
void BM_OpenEmptyLibrary(benchmark::State& state) {
  const fs::path empty = benchFolder() / "library-bench-empty";
  fs::create_directories(empty);
  for (auto _ : state) {
    auto host = launchOn(empty);
    host->wait(0);
    state.PauseTiming();
    closeHost(host);
    state.ResumeTiming();
  }
}

void BM_WarmOpenDecodeThumbnails(benchmark::State& state) {
  const lv::ThumbnailStore store(thumbnailsFolder());
  std::vector<std::string> files;
  for (int i = 0; i < kFirstScreen; ++i) files.push_back(store.fileFor(assets()[static_cast<size_t>(i)], 256));
  for (const auto& f : files)
    if (!fs::exists(f)) return state.SkipWithError("the thumbnails are not on disk");
  for (auto _ : state) {
    for (const auto& f : files) {
      VImage thumb = VImage::new_from_file(f.c_str(), VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
      size_t size = 0;
      const lv::GMemoryPtr pixels(thumb.write_to_memory(&size));
      benchmark::DoNotOptimize(pixels.get());
    }
  }
}

// ---- Scans ----

void BM_RescanUnchanged(benchmark::State& state) {
  assets();  // the index holds the library
  lv::PhotoLibraryIndex index(cacheFolder());
  for (auto _ : state) {
    auto fetched = index.fetchAssets(libraryFolder());
    if (!fetched || fetched->size() != assets().size() || index.filesProbedByLastFetch() != 0)
      state.SkipWithError("the rescan read files again");
  }
}

void BM_ColdScan(benchmark::State& state) {
  const fs::path folder = benchFolder() / "library-bench-cold-index";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(folder);
    fs::create_directories(folder);
    state.ResumeTiming();
    lv::PhotoLibraryIndex index(folder);
    auto fetched = index.fetchAssets(libraryFolder());
    if (!fetched || fetched->size() != assets().size()) state.SkipWithError("the scan missed pictures");
  }
}

// ---- Memory after scrolling ----

void BM_ThumbnailMemoryAfterScrolling(benchmark::State& state) {
  for (auto _ : state) {
    auto host = launchOn(libraryFolder());
    untilFirstScreenShown(*host);
    lv::PhotoGrid& grid = *home()->photoGrid();
    lv::CollectionView& view = *grid.collectionView();
    const double page = view.bounds().height();
    const double end = view.contentSize().height - page;
    double quarterBytes = 0;
    for (double y = view.contentOffset().y; y <= end; y += page) {
      view.setContentOffset({0, y});
      untilFirstScreenShown(*host, 1);
      if (quarterBytes == 0 && y >= end / 4) quarterBytes = static_cast<double>(grid.imageManager().memoryInUse());
    }
    state.counters["quarter_MB"] = quarterBytes / (1 << 20);
    state.counters["whole_MB"] = static_cast<double>(grid.imageManager().memoryInUse()) / (1 << 20);
    state.counters["limit_MB"] = static_cast<double>(grid.imageManager().memoryLimit()) / (1 << 20);
    state.counters["thumbnails"] = static_cast<double>(grid.imageManager().cachedImageCount());
    state.PauseTiming();
    closeHost(host);
    state.ResumeTiming();
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  lv::ImageCodec::initialize();
  useBenchCache();
  makeLibrary();
  std::printf("Library: %zu pictures of %d x %d, quality %d, in %s\n", assets().size(), kWidth, kHeight, kQuality,
              libraryFolder().c_str());

  const int reps = 3;
  benchmark::RegisterBenchmark("BM_ColdFirstScreen", BM_ColdFirstScreen)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(reps)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("BM_ColdFirstScreenVipsthumbnail", BM_ColdFirstScreenVipsthumbnail)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(reps)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("BM_ColdLibrary", BM_ColdLibrary)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(1)
      ->ReportAggregatesOnly(false);
  benchmark::RegisterBenchmark("BM_ColdLibraryVipsthumbnail", BM_ColdLibraryVipsthumbnail)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(1)
      ->ReportAggregatesOnly(false);
  benchmark::RegisterBenchmark("BM_WarmOpen", BM_WarmOpen)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3)
      ->Repetitions(reps)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("BM_WarmOpenDecodeThumbnails", BM_WarmOpenDecodeThumbnails)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(reps)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("BM_OpenEmptyLibrary", BM_OpenEmptyLibrary)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3)
      ->Repetitions(reps)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("BM_RescanUnchanged", BM_RescanUnchanged)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(reps)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("BM_ColdScan", BM_ColdScan)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(reps)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("BM_ThumbnailMemoryAfterScrolling", BM_ThumbnailMemoryAfterScrolling)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);

  lv::bench::MedianCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  // Single runs report no median: take their one time.
  std::printf("\n");
  lv::bench::printRatioTable(
      collector,
      {{"cold first screen vs vipsthumbnail", "BM_ColdFirstScreen", "BM_ColdFirstScreenVipsthumbnail", 1.2},
       {"cold library vs vipsthumbnail", "BM_ColdLibrary", "BM_ColdLibraryVipsthumbnail", 1.2},
       {"warm open vs decoding the thumbnails", "BM_WarmOpen", "BM_WarmOpenDecodeThumbnails", 1.5},
       {"empty-library open vs decoding the thumbnails", "BM_OpenEmptyLibrary", "BM_WarmOpenDecodeThumbnails", 0},
       {"rescan unchanged vs cold scan", "BM_RescanUnchanged", "BM_ColdScan", 0.05}});
  benchmark::Shutdown();
  return 0;
}
