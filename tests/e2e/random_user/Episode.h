#pragma once
// One episode of the random user: a fresh app on one device, driven by random but
// plausible actions chosen from what the screen shows, each written as a script
// line (the headless host's script language) before it runs, so a crash leaves
// the script that led to it. A replay runs such a script again, line by line,
// the same way: a line the app refuses (a covered button, no text field) is
// skipped in both, as a user's missed tap would be.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lv::random_user {

// Every device the app knows, in the order seeds pick them.
const std::vector<std::string>& devices();

// The device an episode's seed runs on.
std::string deviceForSeed(uint64_t seed);

struct EpisodeResult {
  int actions = 0;
  // Lines the app refused (not an error: the user tapped where nothing was).
  int refused = 0;
  // Distinct labels pressed that the app took.
  std::vector<std::string> pressed;
};

// Makes the episode's files in `work` (the library, the pictures to open, the
// folders for preferences, cache and shares), always the same ones.
void prepareWorkFolder(const std::filesystem::path& work);

// Runs episode `seed` with 1 to 2 × `actions` actions (the seed picks) in `work`, appending each line to
// `script` before running it. Prints nothing but what the app prints.
EpisodeResult runEpisode(uint64_t seed, int actions, const std::filesystem::path& work,
                         const std::filesystem::path& script);

// The exit status of a strict replay that met a refused line.
constexpr int kRefusedExitStatus = 3;

// Runs the lines of `script` in `work` as an episode does. `strict` ends the
// process at the first refused line, with kRefusedExitStatus and "refused line
// N: why" on the error output.
EpisodeResult replay(const std::filesystem::path& script, const std::filesystem::path& work, bool strict);

}  // namespace lv::random_user
