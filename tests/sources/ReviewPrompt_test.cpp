// The rating prompt's own limit: three showings in any 365 days, counted in a
// record of its own outside the app's preferences.

#include <gtest/gtest.h>

#include <fstream>

#include "HomeFixture.h"
#include "platform/services/ReviewPromptSheet.h"

namespace lv {
namespace {

using test::HomeTest;
using Clock = std::chrono::system_clock;
using std::chrono::hours;

class ReviewPromptTest : public HomeTest {
 protected:
  void SetUp() override {
    reviewClock_ = [this] { return now_; };
    launch("phone", true);
  }
  // Asks for the prompt; when it shows, closes it again.
  bool askAndClose() {
    const bool shown = ReviewPrompt::requestReview();
    host().wait(0.5);
    if (shown) {
      EXPECT_NE(dynamic_cast<ReviewPromptSheet*>(top()), nullptr);
      EXPECT_TRUE(host().press("Not Now"));
      host().wait(0.5);
    }
    EXPECT_EQ(top(), rootNavigation());
    return shown;
  }

  Clock::time_point now_ = Clock::time_point(std::chrono::seconds(1'700'000'000));
};

TEST_F(ReviewPromptTest, ShowsThreeTimesInAnyYear) {
  const Clock::time_point first = now_;
  EXPECT_TRUE(askAndClose());
  now_ += hours(24 * 30);
  EXPECT_TRUE(askAndClose());
  now_ += hours(24 * 30);
  EXPECT_TRUE(askAndClose());
  now_ += hours(24 * 30);
  EXPECT_FALSE(askAndClose());
  EXPECT_EQ(ReviewPrompt::promptsInPeriod(), 3);

  // 365 days after the first showing it no longer counts.
  now_ = first + ReviewPrompt::kPeriod - hours(1);
  EXPECT_FALSE(askAndClose());
  now_ = first + ReviewPrompt::kPeriod + hours(1);
  EXPECT_TRUE(askAndClose());
  EXPECT_FALSE(askAndClose());
}

TEST_F(ReviewPromptTest, ItsCountLivesOutsideThePreferencesAndSurvivesFreshOnes) {
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(askAndClose());
  const auto record = ReviewPromptRecord::filePath();
  EXPECT_TRUE(std::filesystem::exists(record));
  EXPECT_FALSE(record.string().starts_with(PreferencesStore::directory().string()));
  EXPECT_FALSE(PreferencesStore::standard().dump().find("review") != std::string::npos);

  // A fresh preferences folder (a reinstalled app) asks in vain.
  launch("phone", true);
  EXPECT_FALSE(askAndClose());
}

TEST_F(ReviewPromptTest, ByDefaultTheRecordSitsBesideAChosenPreferencesFolder) {
  ReviewPromptRecord::setDirectory({});
  EXPECT_EQ(ReviewPromptRecord::directory(), prefsFolder_.parent_path() / "lorvane-state");
  // A script's relative folder, with or without a trailing slash, counts from the
  // working folder.
  for (const char* relative : {"scripts/prefs", "scripts/prefs/", "./scripts/prefs"}) {
    PreferencesStore::setDirectory(relative);
    EXPECT_EQ(ReviewPromptRecord::directory(), std::filesystem::current_path() / "scripts" / "lorvane-state")
        << relative;
  }
  PreferencesStore::setDirectory(prefsFolder_);
}

TEST_F(ReviewPromptTest, ADamagedRecordKeepsWhatCanBeRead) {
  std::filesystem::create_directories(ReviewPromptRecord::directory());
  const long long recent = std::chrono::duration_cast<std::chrono::seconds>(now_.time_since_epoch()).count() - 60;
  std::ofstream(ReviewPromptRecord::filePath())
      << "shown " << recent << "\ngarbage\n\x01\x02\nshown\nshown " << recent << "\n";
  EXPECT_EQ(ReviewPrompt::promptsInPeriod(), 2);
  EXPECT_TRUE(askAndClose());
  EXPECT_FALSE(askAndClose());
}

TEST_F(ReviewPromptTest, NeverOverAnotherPromptOrWithoutAScreen) {
  EXPECT_TRUE(ReviewPrompt::requestReview());
  host().wait(0.5);
  EXPECT_FALSE(ReviewPrompt::requestReview());
  EXPECT_EQ(ReviewPrompt::promptsInPeriod(), 1);

  // A star fills the stars up to it and turns "Not Now" into "Submit".
  ASSERT_TRUE(host().press("4 Stars"));
  auto* sheet = dynamic_cast<ReviewPromptSheet*>(top());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->rating(), 4);
  ASSERT_TRUE(host().press("Submit"));
  host().wait(0.5);
  EXPECT_EQ(top(), rootNavigation());

  Application::shared().reset();
  EXPECT_FALSE(ReviewPrompt::requestReview());
  EXPECT_EQ(ReviewPrompt::promptsInPeriod(), 1);
}

}  // namespace
}  // namespace lv
