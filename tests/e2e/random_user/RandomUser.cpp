// The random user: runs episodes of random but plausible actions against the
// headless app, one process each, from fixed seeds (1, 2, 3, … until the time
// budget is spent). An episode that crashes, ends with a sanitizer's report or a
// failed check, or does not end in time is a failure: its script is shrunk by
// removing actions while it still fails the same way, and the seed and the
// shortest script are printed.
//
//   random_user [--budget SECONDS] [--first-seed N] [--actions N] [--timeout SECONDS]
//               [--shrink SECONDS] [--keep DIR] [--known TEXT]…
//   random_user --seed N          one episode, shrunk when it fails
//   random_user --replay FILE     runs a script again (in a fresh folder) as an
//                                 episode did; --strict stops at a refused line
//
// Exit status: 0 when every episode ended well, 1 when one failed, 2 on bad
// arguments.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Episode.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace lv::random_user;

namespace {

constexpr int kRefusedExit = kRefusedExitStatus;

struct Options {
  double budget = 180;
  uint64_t firstSeed = 1;
  std::optional<uint64_t> onlySeed;
  int actions = 60;
  double timeout = 120;
  double shrink = 150;
  fs::path keep;
  // Error output that marks a fault already known: such an episode is listed,
  // not shrunk, and not counted as a failure.
  std::vector<std::string> known;
};

// How a child process ended.
struct Outcome {
  bool hang = false;
  bool signalled = false;
  int code = 0;  // exit status, or the signal
  bool ok() const { return !hang && !signalled && code == 0; }
  bool refused() const { return !hang && !signalled && code == kRefusedExit; }
  bool sameFault(const Outcome& o) const { return hang == o.hang && signalled == o.signalled && code == o.code; }
  std::string describe() const {
    if (hang) return "did not end in time (a hang)";
    if (signalled) return std::string("killed by signal ") + std::to_string(code) + " (" + strsignal(code) + ")";
    return "exit status " + std::to_string(code);
  }
};

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> readLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void writeLines(const fs::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file, std::ios::trunc);
  for (const auto& l : lines) out << l << "\n";
}

// Runs this program with `args`, its output into `work`/stdout.txt and
// stderr.txt, for at most `timeout` seconds.
Outcome spawn(const std::vector<std::string>& args, const fs::path& work, double timeout) {
  const pid_t pid = fork();
  if (pid < 0) {
    perror("fork");
    std::exit(2);
  }
  if (pid == 0) {
    const int out = ::open((work / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open((work / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) dup2(out, 1);
    if (err >= 0) dup2(err, 2);
    std::vector<char*> argv;
    std::string self = "random_user";
    argv.push_back(self.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv("/proc/self/exe", argv.data());
    _exit(127);
  }
  const auto deadline = Clock::now() + std::chrono::duration<double>(timeout);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      Outcome o;
      if (WIFSIGNALED(status)) {
        o.signalled = true;
        o.code = WTERMSIG(status);
      } else {
        o.code = WEXITSTATUS(status);
      }
      return o;
    }
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      Outcome o;
      o.hang = true;
      return o;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

fs::path makeTemporaryFolder(const fs::path& parent, const std::string& name) {
  fs::create_directories(parent);
  std::string pattern = (parent / (name + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) {
    perror("mkdtemp");
    std::exit(2);
  }
  return pattern;
}

// The last lines of what a child wrote to its error output: the crash report.
std::string tail(const std::string& text, size_t lines) {
  size_t pos = text.size();
  for (size_t n = 0; n <= lines && pos > 0;) {
    pos = text.rfind('\n', pos - 1);
    if (pos == std::string::npos) return text;
    ++n;
  }
  return text.substr(pos + 1);
}

class Runner {
 public:
  explicit Runner(Options options) : o_(std::move(options)) {
    const char* tmp = std::getenv("LV_TEST_TMP");
    base_ = makeTemporaryFolder(tmp && *tmp ? fs::path(tmp) : fs::temp_directory_path(), "random-user");
    if (o_.keep.empty()) o_.keep = base_.parent_path() / "random-user-failures";
  }
  ~Runner() {
    std::error_code ec;
    fs::remove_all(base_, ec);
  }

  int run() {
    const auto started = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };
    std::map<std::string, int> perDevice;
    std::set<std::string> pressed;
    int episodes = 0, actions = 0, refused = 0;
    std::vector<std::string> failures, knownFaults;
    for (uint64_t seed = o_.onlySeed.value_or(o_.firstSeed);; ++seed) {
      if (o_.onlySeed ? seed != *o_.onlySeed : elapsed() >= o_.budget) break;
      const fs::path work = makeTemporaryFolder(base_, "seed-" + std::to_string(seed));
      const Outcome outcome =
          spawn({"--episode", std::to_string(seed), "--actions", std::to_string(o_.actions), "--work", work.string()},
                work, o_.timeout);
      ++episodes;
      ++perDevice[deviceForSeed(seed)];
      // The child's summary: actions, refused, then one pressed label a line.
      std::istringstream summary(readFile(work / "summary.txt"));
      int a = 0, r = 0;
      summary >> a >> r;
      actions += a;
      refused += r;
      std::string label;
      std::getline(summary, label);
      while (std::getline(summary, label))
        if (!label.empty()) pressed.insert(label);
      if (!outcome.ok() && isKnown(work)) {
        knownFaults.push_back("seed " + std::to_string(seed) + " (" + deviceForSeed(seed) + "): " + outcome.describe());
        std::cout << "random user: seed " << seed << " met a known fault: " << outcome.describe() << std::endl;
        fs::create_directories(o_.keep);
        writeLines(o_.keep / ("seed-" + std::to_string(seed) + "-known.lvs"), readLines(work / "script.lvs"));
        std::error_code ec;
        fs::remove_all(work, ec);
      } else if (!outcome.ok()) {
        failures.push_back(report(seed, outcome, work));
      } else {
        std::error_code ec;
        fs::remove_all(work, ec);
      }
      if (o_.onlySeed) break;
    }
    std::cout << "random user: " << episodes << " episodes (seeds " << o_.onlySeed.value_or(o_.firstSeed) << " to "
              << o_.onlySeed.value_or(o_.firstSeed) + episodes - 1 << "), " << actions << " actions (" << refused
              << " refused), " << pressed.size() << " different labels pressed, in " << static_cast<int>(elapsed())
              << " s; devices:";
    for (const auto& [device, n] : perDevice) std::cout << " " << device << " " << n;
    std::cout << "\n";
    std::cout << "labels pressed:";
    for (const auto& l : pressed) std::cout << " " << l;
    std::cout << "\n";
    for (const auto& f : knownFaults) std::cout << "known fault: " << f << "\n";
    for (const auto& f : failures) std::cout << "FAILED: " << f << "\n";
    return failures.empty() ? 0 : 1;
  }

 private:
  bool isKnown(const fs::path& work) const {
    const std::string errors = readFile(work / "stderr.txt");
    for (const std::string& text : o_.known)
      if (errors.find(text) != std::string::npos) return true;
    return false;
  }

  // Reports a failed episode: shrinks its script, prints the seed and the script,
  // and keeps both under o_.keep. Returns a one-line summary.
  std::string report(uint64_t seed, const Outcome& outcome, const fs::path& work) {
    const std::string errors = readFile(work / "stderr.txt");
    std::cout << "random user: seed " << seed << " (" << deviceForSeed(seed) << ") failed: " << outcome.describe()
              << "\n--- the app's error output (end) ---\n"
              << tail(errors, 40) << "\n";
    const std::vector<std::string> script = readLines(work / "script.lvs");
    fs::create_directories(o_.keep);
    const fs::path full = o_.keep / ("seed-" + std::to_string(seed) + ".lvs");
    writeLines(full, script);
    const std::vector<std::string> minimal = shrink(script, outcome);
    const fs::path small = o_.keep / ("seed-" + std::to_string(seed) + "-minimal.lvs");
    writeLines(small, minimal);
    // Whether the shortest script runs line by line as it is, every line taken.
    const fs::path strictWork = makeTemporaryFolder(base_, "strict");
    const Outcome strict =
        spawn({"--replay", small.string(), "--work", strictWork.string(), "--strict"}, strictWork, o_.timeout);
    std::cout << "--- shortest script that fails the same way (" << minimal.size() << " of " << script.size()
              << " lines; " << (strict.sameFault(outcome) ? "every line runs" : "some lines are refused and skipped")
              << "), kept at " << small.string() << " ---\n";
    for (const auto& l : minimal) std::cout << l << "\n";
    std::cout << "--- rerun: random_user --seed " << seed << "   or   random_user --replay " << small.string() << " ---"
              << std::endl;
    return "seed " + std::to_string(seed) + " (" + deviceForSeed(seed) + "): " + outcome.describe() + ", " +
           small.string();
  }

  Outcome replayOutcome(const std::vector<std::string>& lines) {
    const fs::path work = makeTemporaryFolder(base_, "shrink");
    writeLines(work / "candidate.lvs", lines);
    const Outcome o = spawn({"--replay", (work / "candidate.lvs").string(), "--work", work.string()}, work, o_.timeout);
    std::error_code ec;
    fs::remove_all(work, ec);
    return o;
  }

  // Removes chunks of actions (halves, quarters, … single lines) while the
  // script still fails the same way, within the shrink budget. The lines up to
  // `launch` stay.
  std::vector<std::string> shrink(const std::vector<std::string>& script, const Outcome& fault) {
    const auto started = Clock::now();
    auto timeLeft = [&] { return std::chrono::duration<double>(Clock::now() - started).count() < o_.shrink; };
    size_t launch = 0;
    while (launch < script.size() && script[launch] != "launch") ++launch;
    const std::vector<std::string> head(script.begin(),
                                        script.begin() + static_cast<long>(std::min(script.size(), launch + 1)));
    std::vector<std::string> actions(script.begin() + static_cast<long>(head.size()), script.end());
    auto joined = [&](const std::vector<std::string>& body) {
      std::vector<std::string> all = head;
      all.insert(all.end(), body.begin(), body.end());
      return all;
    };
    if (!replayOutcome(joined(actions)).sameFault(fault)) {
      std::cout << "(the replay does not fail the same way: the script is not shrunk)" << std::endl;
      return script;
    }
    // A fault at the end often needs only the last few actions: the shortest
    // tail of 1, 2, 4, … actions that fails first.
    for (size_t keep = 1; keep < actions.size() && timeLeft(); keep *= 2) {
      std::vector<std::string> tailOnly(actions.end() - static_cast<long>(keep), actions.end());
      if (replayOutcome(joined(tailOnly)).sameFault(fault)) {
        actions = std::move(tailOnly);
        break;
      }
    }
    for (size_t chunk = std::max<size_t>(1, actions.size() / 2); chunk >= 1 && timeLeft(); chunk /= 2) {
      for (size_t at = 0; at < actions.size() && timeLeft();) {
        std::vector<std::string> candidate = actions;
        candidate.erase(candidate.begin() + static_cast<long>(at),
                        candidate.begin() + static_cast<long>(std::min(actions.size(), at + chunk)));
        if (replayOutcome(joined(candidate)).sameFault(fault)) {
          actions = std::move(candidate);
        } else {
          at += chunk;
        }
      }
      if (chunk == 1) break;
    }
    if (!timeLeft()) std::cout << "(shrinking stopped at its time limit)" << std::endl;
    return withoutRefusedLines(joined(actions), fault, timeLeft);
  }

  // Removes the lines the app refuses, one at a time, while the script still
  // fails the same way with every line taken, so that the script runs as it is
  // (the headless host's --script stops at a refused line).
  template <typename TimeLeft>
  std::vector<std::string> withoutRefusedLines(std::vector<std::string> lines, const Outcome& fault,
                                               const TimeLeft& timeLeft) {
    for (int tries = 0; tries < 30 && timeLeft(); ++tries) {
      const fs::path work = makeTemporaryFolder(base_, "strict");
      writeLines(work / "candidate.lvs", lines);
      const Outcome o =
          spawn({"--replay", (work / "candidate.lvs").string(), "--work", work.string(), "--strict"}, work, o_.timeout);
      const std::string errors = readFile(work / "stderr.txt");
      std::error_code ec;
      fs::remove_all(work, ec);
      if (!o.refused()) break;
      // "refused line N: why" names the refused line.
      const std::string marker = "refused line ";
      const size_t at = errors.rfind(marker);
      if (at == std::string::npos) break;
      const size_t number = std::strtoul(errors.c_str() + at + marker.size(), nullptr, 10);
      if (number == 0 || number > lines.size()) break;
      std::vector<std::string> candidate = lines;
      candidate.erase(candidate.begin() + static_cast<long>(number - 1));
      if (!replayOutcome(candidate).sameFault(fault)) break;
      lines = std::move(candidate);
    }
    return lines;
  }

  Options o_;
  fs::path base_;
};

int usage(const std::string& why) {
  std::cerr << "random_user: " << why
            << "\nusage: random_user [--budget SECONDS] [--first-seed N] [--seed N] [--actions N] [--timeout SECONDS]"
               " [--shrink SECONDS] [--keep DIR] [--known TEXT]\n       random_user --replay FILE [--strict]\n";
  return 2;
}

// The child's side: one episode or one replay, in the folder given.
int child(const std::map<std::string, std::string>& args, bool strict) {
  const fs::path work = args.at("--work");
  if (args.count("--episode")) {
    const uint64_t seed = std::stoull(args.at("--episode"));
    const int actions = args.count("--actions") ? std::stoi(args.at("--actions")) : 60;
    const EpisodeResult r = runEpisode(seed, actions, work, work / "script.lvs");
    std::ofstream summary(work / "summary.txt");
    summary << r.actions << " " << r.refused << "\n";
    for (const auto& l : r.pressed) summary << l << "\n";
    return 0;
  }
  (void)replay(args.at("--replay"), work, strict);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> args;
  bool strict = false;
  std::vector<std::string> known;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--strict") {
      strict = true;
    } else if (a == "--known" && i + 1 < argc) {
      known.push_back(argv[++i]);
    } else if (a.rfind("--", 0) == 0 && i + 1 < argc) {
      args[a] = argv[++i];
    } else {
      return usage("unexpected argument \"" + a + "\"");
    }
  }
  try {
    if (args.count("--work")) return child(args, strict);
    if (args.count("--replay")) {
      // A replay by hand: in a fresh folder, its outcome printed.
      const fs::path base = makeTemporaryFolder(fs::temp_directory_path(), "random-user-replay");
      args["--work"] = base.string();
      std::vector<std::string> childArgs = {"--replay", fs::absolute(args.at("--replay")).string(), "--work",
                                            base.string()};
      if (strict) childArgs.push_back("--strict");
      const Outcome o = spawn(childArgs, base, 600);
      std::cout << readFile(base / "stdout.txt") << readFile(base / "stderr.txt");
      std::cout << "random_user: the replay "
                << (o.ok()        ? "ended well"
                    : o.refused() ? "met a refused line"
                                  : "failed: " + o.describe())
                << "\n";
      std::error_code ec;
      fs::remove_all(base, ec);
      return o.ok() ? 0 : 1;
    }
    Options o;
    if (args.count("--budget")) o.budget = std::stod(args.at("--budget"));
    if (args.count("--first-seed")) o.firstSeed = std::stoull(args.at("--first-seed"));
    if (args.count("--seed")) o.onlySeed = std::stoull(args.at("--seed"));
    if (args.count("--actions")) o.actions = std::stoi(args.at("--actions"));
    if (args.count("--timeout")) o.timeout = std::stod(args.at("--timeout"));
    if (args.count("--shrink")) o.shrink = std::stod(args.at("--shrink"));
    if (args.count("--keep")) o.keep = args.at("--keep");
    o.known = known;
    return Runner(o).run();
  } catch (const std::exception& e) {
    return usage(e.what());
  }
}
