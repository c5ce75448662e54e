// Start-up: from the command to the first drawn frame of the desktop window,
// against a bare GTK 4 window's first frame measured in the same run. Each
// iteration starts a fresh process that quits after its first frame and prints
// when that frame was done ("first-frame NS", the monotonic clock); the time is
// from the start of the command to then. Taking the process down is left out,
// for both: it is no part of what the user waits for. Needs a display
// (scripts/bench.sh runs it under a virtual one) and a build with the desktop
// window.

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
