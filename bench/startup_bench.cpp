// Start-up: from the command to the first drawn frame of the desktop window,
// against a bare GTK 4 window's first frame measured in the same run. Each
// iteration starts a fresh process that quits after its first frame; the time
// is the wall time until it has exited. Needs a display (scripts/bench.sh runs
// it under a virtual one) and a build with the desktop window.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/BenchSupport.h"

extern char** environ;

namespace {

// Runs `argv` to its end with `extraEnv` added; false when it failed.
bool runToExit(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), envp.data()) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void timeStarts(benchmark::State& state, const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!runToExit(argv, env)) {
      state.SkipWithError(("failed: " + argv[0]).c_str());
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

const std::string& prefsFolder() {
  static const std::string folder = [] {
    auto dir = std::filesystem::path(LV_BENCH_DIR) / "startup-prefs";
    std::filesystem::create_directories(dir);
    return dir.string();
  }();
  return folder;
}

void BM_BareGtkWindowFirstFrame(benchmark::State& state) { timeStarts(state, {LV_BARE_WINDOW}, {}); }

void BM_LorvaneFirstFrame(benchmark::State& state) {
  timeStarts(state, {LV_LORVANE, "--zoom", "1", "--prefs", prefsFolder()}, {"LORVANE_QUIT_AFTER_FIRST_FRAME=1"});
}

BENCHMARK(BM_BareGtkWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(BM_LorvaneFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  lv::bench::MedianCollector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nStart-up to the first drawn frame, fresh processes, wall time\n\n");
  lv::bench::printRatioTable(
      reporter, {{"lorvane / bare GTK 4 window", "BM_LorvaneFirstFrame", "BM_BareGtkWindowFirstFrame", 1.5}});
  return 0;
}
