#include "platform/screens/ReviewPrompt.h"

#include <algorithm>

#include "platform/screens/ReviewPromptSheet.h"
#include "platform/services/ReviewPromptRecord.h"
#include "platform/ui/Application.h"

namespace lv {

namespace {

struct PromptState {
  ReviewPrompt::Clock clock;
  std::string appName = "this app";
  Image appIcon;
};

PromptState& state() {
  static PromptState s;
  return s;
}

std::chrono::system_clock::time_point now() {
  return state().clock ? state().clock() : std::chrono::system_clock::now();
}

// The showings that still count: those of the last 365 days.
std::vector<ReviewPromptRecord::TimePoint> recentShowings() {
  const auto since = now() - ReviewPrompt::kPeriod;
  std::vector<ReviewPromptRecord::TimePoint> times = ReviewPromptRecord::shownTimes();
  std::erase_if(times, [&](const auto& t) { return t <= since; });
  return times;
}

// The screen a sheet would go over: the top one, when it is settled.
ViewController* presenter() {
  Application& app = Application::shared();
  if (!app.hasKeyWindow()) return nullptr;
  ViewController* top = app.topViewController();
  if (!top || top->isBeingDismissed() || top->isBeingPresented()) return nullptr;
  if (dynamic_cast<ReviewPromptSheet*>(top)) return nullptr;
  return top;
}

}  // namespace

int ReviewPrompt::promptsInPeriod() { return static_cast<int>(recentShowings().size()); }

bool ReviewPrompt::wouldShowNow() { return presenter() && promptsInPeriod() < kMaxPromptsPerPeriod; }

bool ReviewPrompt::requestReview() {
  ViewController* top = presenter();
  if (!top) return false;
  std::vector<ReviewPromptRecord::TimePoint> times = recentShowings();
  if (static_cast<int>(times.size()) >= kMaxPromptsPerPeriod) return false;
  // Only a showing that could be remembered is allowed: a prompt whose record
  // cannot be written would otherwise come back every time.
  times.push_back(now());
  if (!ReviewPromptRecord::storeShownTimes(times)) return false;
  return top->presentViewController(ReviewPromptSheet::create(state().appName, state().appIcon), true);
}

void ReviewPrompt::setAppIdentity(std::string name, Image icon) {
  state().appName = std::move(name);
  state().appIcon = std::move(icon);
}

const std::string& ReviewPrompt::appName() { return state().appName; }
const Image& ReviewPrompt::appIcon() { return state().appIcon; }

void ReviewPrompt::setClock(Clock clock) { state().clock = std::move(clock); }

}  // namespace lv
