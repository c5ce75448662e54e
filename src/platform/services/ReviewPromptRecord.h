#pragma once
// The rating prompt's own memory: when the prompt was shown. It is kept apart from
// the app's preferences, in a small text file of its own, so clearing the app's
// preferences does not let the app ask again sooner. Where it lives:
//  - beside a preferences folder the host chose (tests, scripts, --prefs): in
//    that folder's parent, under lorvane-state/;
//  - otherwise in $XDG_STATE_HOME/lorvane (else ~/.local/state/lorvane).
// Writes are atomic (temporary file, flush, rename); an unreadable or damaged
// record reads as "never shown" line by line, keeping what can be read.

#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/core/Result.h"

namespace lv {

class ReviewPromptRecord {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  static constexpr const char* fileName = "review-prompt";

  // The folder of the record: the one set with setDirectory, else as above.
  static std::filesystem::path directory();
  // An empty path goes back to the rule above.
  static void setDirectory(std::filesystem::path directory);
  static std::filesystem::path filePath() { return directory() / fileName; }

  // The times the prompt was shown, oldest first.
  static std::vector<TimePoint> shownTimes();
  // Replaces the stored times.
  static Status storeShownTimes(const std::vector<TimePoint>& times);
};

}  // namespace lv
