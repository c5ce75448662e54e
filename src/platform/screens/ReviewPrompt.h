#pragma once
// The platform's rating prompt. The app only asks for it; the platform decides
// whether it actually shows: at most three times in any 365 days, and never over
// a prompt that is already up. When it shows, a small sheet over the top screen
// asks the user to rate the app with one to five stars ("Not Now" closes it).
//
// The prompt remembers when it showed in its own record (ReviewPromptRecord),
// outside the app's preferences.
//
//   ReviewPrompt::requestReview();   // the app asks; maybe nothing happens

#include <chrono>
#include <functional>
#include <string>

#include "platform/graphics/Image.h"

namespace lv {

class ReviewPrompt {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  static constexpr int kMaxPromptsPerPeriod = 3;
  static constexpr std::chrono::hours kPeriod{24 * 365};

  // Shows the sheet when the platform allows it now; true when it did.
  static bool requestReview();

  // Whether a prompt asked for now would show (the limit and the screen allow it).
  static bool wouldShowNow();
  // How many prompts showed within the last 365 days.
  static int promptsInPeriod();

  // What the sheet names and shows: the app's name and icon.
  static void setAppIdentity(std::string name, Image icon);
  static const std::string& appName();
  static const Image& appIcon();

  // The wall clock the limit counts with (tests turn it); an empty function goes
  // back to the system clock.
  static void setClock(Clock clock);
};

}  // namespace lv
