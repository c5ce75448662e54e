/*
 * Finds the folder for the rating prompt's record and reads and writes that record as lines of the
 * form "shown <seconds>". directory prefers a folder set with setDirectory, then a "lorvane-state"
 * sibling of a preferences folder other than the default, then the XDG state home. filePath,
 * shownTimes and storeShownTimes resolve the folder on each call, so setDirectory takes effect at
 * the next read or write.
 */
#include "platform/services/ReviewPromptRecord.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/PreferencesStore.h"

namespace lv {

namespace fs = std::filesystem;

namespace {

// A function-local static, built on first use; empty means no folder was chosen.
fs::path& chosenDirectory() {
  static fs::path dir;
  return dir;
}

// A relative or empty XDG_STATE_HOME is ignored; with no HOME either the record goes under
// /tmp/.local/state/lorvane.
fs::path stateHome() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && *state && fs::path(state).is_absolute()) return fs::path(state) / "lorvane";
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/tmp") / ".local" / "state" / "lorvane";
}

}  // namespace

fs::path ReviewPromptRecord::directory() {
  if (!chosenDirectory().empty()) return chosenDirectory();
  const fs::path prefs = PreferencesStore::directory();
  if (prefs != PreferencesStore::defaultDirectory()) {
    // A relative folder (a script's "prefs prefs") has its parent in the working
    // folder, not nowhere.
    std::error_code ec;
    // If the absolute path cannot be formed, the path is kept as given.
    fs::path folder = fs::absolute(prefs, ec);
    if (ec) folder = prefs;
    folder = folder.lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();  // "a/prefs/" is "a/prefs"
    const fs::path parent = folder.parent_path();
    // "/x/prefs" gives "/x/lorvane-state"; a bare relative "prefs" whose absolute form failed has
    // an empty parent and falls through to the state home.
    if (!parent.empty()) return parent / "lorvane-state";
  }
  return stateHome();
}

void ReviewPromptRecord::setDirectory(fs::path directory) { chosenDirectory() = std::move(directory); }

std::vector<ReviewPromptRecord::TimePoint> ReviewPromptRecord::shownTimes() {
  std::vector<TimePoint> times;
  std::ifstream in(filePath());
  std::string line;
  // One line a showing: "shown <seconds since 1970>". Anything else is skipped.
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    long long seconds = 0;
    // "shown 120" is read as 120 seconds; "shown soon" or a line with another first word is
    // skipped.
    if (!(words >> kind >> seconds) || kind != "shown") continue;
    times.push_back(TimePoint(std::chrono::seconds(seconds)));
  }
  // Sorted here because the file's order is not relied on, while callers get oldest first.
  std::sort(times.begin(), times.end());
  return times;
}

Status ReviewPromptRecord::storeShownTimes(const std::vector<TimePoint>& times) {
  const fs::path dir = directory();
  std::error_code ec;
  // An existing folder is no error, so repeated stores succeed.
  fs::create_directories(dir, ec);
  if (ec) return Error{"could not create " + dir.string() + ": " + ec.message()};

  std::string text;
  for (const TimePoint& t : times)
    text += "shown " + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count()) +
            "\n";

  // Kept like the preferences it sits beside: private, flushed to the disk.
  const Status written = AtomicFile::write(filePath(), text, AtomicFile::Durability::Flushed, AtomicFile::kPrivateMode);
  // The old record stays whole when this write fails.
  if (!written) return Error{"could not write the rating prompt's record: " + written.reason()};
  return ok();
}

}  // namespace lv
