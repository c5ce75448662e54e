// Start-up: from the command to the first drawn frame of the desktop window,
// against a bare GTK 4 window's first frame measured in the same run. Each
// iteration starts a fresh process that quits after its first frame and prints
// when that frame was done ("first-frame NS", the monotonic clock); the time is
// from the start of the command to then. Taking the process down is left out,
// for both: it is no part of what the user waits for. The window is timed on a
// first start (intro and photo access question) and on a returning user's
// start; all the starts take turns. Needs a display
// (scripts/bench.sh runs it under a virtual one) and a build with the desktop
// window. The bare window also runs on GTK's Cairo renderer, for information:
// under a virtual display OpenGL is drawn in software, and Cairo starts faster
// there.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/BenchSupport.h"

extern char** environ;

namespace {

double monotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Started {
  double firstFrame = -1;  // seconds after the start
  double exited = -1;
};

// Runs `argv` to its end with `extraEnv` added, reading when its first frame was
// done from its standard output; nothing when it failed or did not say.
std::optional<Started> runOnce(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const double start = monotonicSeconds();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  Started started;
  started.exited = monotonicSeconds() - start;
  const auto at = text.find("first-frame ");
  if (at == std::string::npos) return std::nullopt;
  started.firstFrame = std::strtod(text.c_str() + at + 12, nullptr) / 1e9 - start;
  return started;
}

void timeStarts(benchmark::State& state, const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  double exited = 0;
  for (auto _ : state) {
    const auto started = runOnce(argv, env);
    if (!started) {
      state.SkipWithError(("failed or no first frame: " + argv[0]).c_str());
      return;
    }
    state.SetIterationTime(started->firstFrame);
    exited += started->exited;
  }
  // For information: until the process had gone.
  state.counters["exited_ms"] = benchmark::Counter(exited * 1000, benchmark::Counter::kAvgIterations);
}

std::string benchFolder(const char* name) {
  auto dir = std::filesystem::path(LV_BENCH_DIR) / name;
  std::filesystem::create_directories(dir);
  return dir.string();
}

// The window's command line on preferences in `prefs`, an empty photo library
// and a cache of the benchmark's own.
std::vector<std::string> lorvaneCommand(const std::string& prefs) {
  return {LV_LORVANE,
          "--zoom",
          "1",
          "--prefs",
          prefs,
          "--library",
          benchFolder("startup-library"),
          "--cache",
          benchFolder("startup-cache")};
}

// A first start: the intro over the screen, the photo access question asked
// (the preferences never get past it, start after start).
const std::string& firstStartPrefs() {
  static const std::string folder = benchFolder("startup-prefs");
  return folder;
}

// A returning user's preferences: the intro done and photo access granted, as a
// script leaves them (a source button tapped once).
const std::string& returningPrefs() {
  static const std::string folder = [] {
    const std::string prefs = benchFolder("startup-prefs-returning");
    const auto script = std::filesystem::path(LV_BENCH_DIR) / "startup-returning.lvs";
    std::FILE* f = std::fopen(script.c_str(), "w");
    if (f) {
      std::fprintf(f, "prefs %s\nlibrary %s\ncache %s\nphotos-access granted\nlaunch\npress \"Camera\"\nwait 1\n",
                   prefs.c_str(), benchFolder("startup-library").c_str(), benchFolder("startup-cache").c_str());
      std::fclose(f);
    }
    const std::string out = benchFolder("startup-script-out");
    runOnce({LV_LORVANE, "--headless", "--script", script.string(), "--out", out}, {});
    return prefs;
  }();
  return folder;
}

void BM_BareGtkWindowFirstFrame(benchmark::State& state) { timeStarts(state, {LV_BARE_WINDOW}, {}); }

// For information: the bare window on GTK's Cairo renderer (GSK_RENDERER=cairo).
void BM_BareGtkWindowCairoFirstFrame(benchmark::State& state) {
  timeStarts(state, {LV_BARE_WINDOW}, {"GSK_RENDERER=cairo"});
}

void BM_LorvaneFirstFrame(benchmark::State& state) {
  timeStarts(state, lorvaneCommand(firstStartPrefs()), {"LORVANE_QUIT_AFTER_FIRST_FRAME=1"});
}

void BM_LorvaneReturningFirstFrame(benchmark::State& state) {
  timeStarts(state, lorvaneCommand(returningPrefs()), {"LORVANE_QUIT_AFTER_FIRST_FRAME=1"});
}

BENCHMARK(BM_BareGtkWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15);
BENCHMARK(BM_BareGtkWindowCairoFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15);
BENCHMARK(BM_LorvaneFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15);
BENCHMARK(BM_LorvaneReturningFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15);

}  // namespace

int main(int argc, char** argv) {
  // The starts take turns in random order, so a machine whose
  // load changes during the run weighs on all alike (a flag given on the
  // command line still wins).
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  lv::bench::MedianCollector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nStart-up to the first drawn frame, fresh processes, wall time\n\n");
  lv::bench::printRatioTable(
      reporter,
      {{"first start / bare GTK 4 window", "BM_LorvaneFirstFrame", "BM_BareGtkWindowFirstFrame", 1.3},
       {"returning user / bare GTK 4 window", "BM_LorvaneReturningFirstFrame", "BM_BareGtkWindowFirstFrame", 1.3},
       {"first start / bare window on Cairo", "BM_LorvaneFirstFrame", "BM_BareGtkWindowCairoFirstFrame", 0},
       {"returning user / bare window on Cairo", "BM_LorvaneReturningFirstFrame", "BM_BareGtkWindowCairoFirstFrame",
        0}});
  return 0;
}
