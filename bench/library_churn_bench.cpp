// The app's exit after folders churned in its photo library: a thread makes 40
// short chains of empty folders ("churn-N/a/b") inside a library of 4 folders
// of 10 pictures and removes them again, over and over, for
// LV_BENCH_CHURN_SECONDS (10 unless told) while the home screen's grid watches
// the library and scans it; then the app is taken down. LV_BENCH_EXIT_RUNS
// (3 unless told) exits are measured for each line.
//
//   exit after the churn has stopped                       (goal <= 100 ms)
//   exit while the churn goes on                           (goal <= 100 ms)
//
// Counters: the inotify watches the process holds just before the exit (as the
// kernel counts them) and the folders of the library at that moment (goal: the
// same, once the churn has stopped), and the rounds of churn. Only the exit is
// timed (manual time); the churn before it is not.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vips/vips8>

#include "host/common/LorvaneApp.h"
#include "host/headless/HeadlessHost.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/runtime/PreferencesStore.h"
#include "platform/ui/Application.h"
#include "support/BenchSupport.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFolders = 4;
constexpr int kPicturesPerFolder = 10;
constexpr int kChurnChains = 40;

int exitRuns() {
  if (const char* s = std::getenv("LV_BENCH_EXIT_RUNS")) return std::max(1, std::atoi(s));
  return 3;
}

double churnSeconds() {
  if (const char* s = std::getenv("LV_BENCH_CHURN_SECONDS")) return std::max(0.5, std::atof(s));
  return 10;
}

fs::path home() { return fs::path(LV_BENCH_DIR) / "library-churn-bench"; }
fs::path library() { return home() / "library"; }

void makeLibrary() {
  fs::remove_all(home());
  for (int f = 0; f < kFolders; ++f) {
    const fs::path folder = library() / ("f" + std::to_string(f));
    fs::create_directories(folder);
    for (int i = 0; i < kPicturesPerFolder; ++i) {
      const vips::VImage grey = vips::VImage::black(64, 48, vips::VImage::option()->set("bands", 3)) + (f * 40 + i);
      grey.cast(VIPS_FORMAT_UCHAR).jpegsave((folder / ("p" + std::to_string(i) + ".jpg")).c_str());
    }
  }
}

// The folders a watcher of the library should watch: the library and every
// folder under it.
long folderCount() {
  long count = 1;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(library(), ec), end; !ec && it != end; it.increment(ec))
    if (it->symlink_status(ec).type() == fs::file_type::directory) ++count;
  return count;
}

// The inotify watches of this process, as the kernel counts them.
long kernelWatchCount() {
  long count = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc/self/fdinfo", ec)) {
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("inotify wd:")) ++count;
  }
  return count;
}

// Folders coming and going inside the library until stopped.
class Churn {
 public:
  Churn() {
    thread_ = std::thread([this] {
      while (!stop_) {
        std::error_code ec;
        for (int i = 0; i < kChurnChains; ++i)
          fs::create_directories(library() / ("churn-" + std::to_string(i)) / "a" / "b", ec);
        for (int i = 0; i < kChurnChains; ++i) fs::remove_all(library() / ("churn-" + std::to_string(i)), ec);
        ++rounds_;
      }
    });
  }
  ~Churn() { stop(); }
  void stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  long rounds() const { return rounds_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<long> rounds_{0};
  std::thread thread_;
};

std::unique_ptr<lv::HeadlessHost> launch() {
  auto host = std::make_unique<lv::HeadlessHost>([] { return lv::createLorvaneApp(); });
  host->setPreferencesFolder(home() / "prefs");
  host->setPhotoLibraryFolder(library());
  lv::PreferencesStore::standard().setBoolForKey(true, "ISSECONDRUN");
  if (!host->launch()) std::exit(1);
  host->wait(1);
  return host;
}

// The grid scans the library again at each wait while the folders churn.
void churnFor(lv::HeadlessHost& host, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) host.wait(0.5);
}

void exitAfterChurn(benchmark::State& state, bool churnGoesOn) {
  long watches = 0, folders = 0, rounds = 0;
  for (auto _ : state) {
    auto host = launch();
    auto churn = std::make_unique<Churn>();
    churnFor(*host, churnSeconds());
    if (!churnGoesOn) {
      churn->stop();
      // The watcher catches up with the last of the churn (up to a few seconds).
      const auto end = Clock::now() + std::chrono::seconds(5);
      while (kernelWatchCount() != folderCount() && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    watches = kernelWatchCount();
    folders = folderCount();
    rounds = churn->rounds();
    const auto start = Clock::now();
    host.reset();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    churn.reset();
    lv::Application::shared().reset();
  }
  state.counters["watches"] = static_cast<double>(watches);
  state.counters["folders"] = static_cast<double>(folders);
  state.counters["churn_rounds"] = static_cast<double>(rounds);
}

void BM_ExitAfterChurn(benchmark::State& state) { exitAfterChurn(state, false); }
void BM_ExitDuringChurn(benchmark::State& state) { exitAfterChurn(state, true); }

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  lv::ImageCodec::initialize();
  makeLibrary();
  std::printf("Library: %d folders of %d pictures, %d chains of folders churning for %.1f s before each exit\n",
              kFolders, kPicturesPerFolder, kChurnChains, churnSeconds());
  for (auto [name, fn] :
       {std::pair{"BM_ExitAfterChurn", &BM_ExitAfterChurn}, std::pair{"BM_ExitDuringChurn", &BM_ExitDuringChurn}})
    benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(exitRuns());
  lv::bench::MedianCollector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf(
      "\nExit goal: at most 100 ms after a churn (the watcher stops at once); watches = folders once the "
      "churn has stopped.\n");
  return 0;
}
