// Starting the desktop's programs: addresses are checked before anything starts,
// and the desktop's own backend reports how a real program ended.

#include "platform/services/DesktopLauncher.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/VirtualRunLoop.h"
#include "platform/services/AddressOpener.h"
#include "support/FreshApp.h"

namespace lv {
namespace {

// Calls test::freshApp on both sides of every test, so no test depends on what an earlier one left
// behind.
class DesktopLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override { test::freshApp(); }
  void TearDown() override { test::freshApp(); }
  // Waits for the report of a launch.
  std::optional<Status> settle(const std::optional<Status>& reported) {
    // Runs up to 100 rounds of letting background work finish and then running the main loop's due
    // tasks, since a report may need both. The caller's optional is read by reference, so the loop
    // sees the completion write it and stops. If no report comes after 100 rounds it returns
    // empty, and callers catch that with ASSERT_TRUE.
    for (int i = 0; i < 100 && !reported; ++i) {
      BackgroundQueue::global().waitUntilIdle();
      RunLoop::main().runDue();
    }
    return reported;
  }
};

TEST_F(DesktopLauncherTest, SchemesAreReadOnlyFromWellFormedAddresses) {
  // Schemes come back lower-cased and may hold '+'. A scheme must start with a letter and end at a
  // colon, so "1http", "-x" and "://x" give an empty scheme, as does text with no colon.
  const std::vector<std::pair<std::string, std::string>> cases = {{"https://example.org/", "https"},
                                                                  {"AppStream://org.example.App", "appstream"},
                                                                  {"mailto:a@b.org", "mailto"},
                                                                  {"svn+ssh://host/x", "svn+ssh"},
                                                                  {"no scheme here", ""},
                                                                  {"://x", ""},
                                                                  {"1http://x", ""},
                                                                  {"-x:y", ""},
                                                                  {"", ""}};
  for (const auto& [address, scheme] : cases) EXPECT_EQ(AddressOpener::schemeOf(address), scheme) << address;
}

TEST_F(DesktopLauncherTest, AnAddressThatCannotBeOpenedStartsNothing) {
  // This backend claims that every handler and program exists and only counts launches. Any
  // refusal therefore comes from checking the address itself.
  class Refusing : public DesktopLauncher::Backend {
   public:
    bool hasHandlerForScheme(const std::string&) override { return true; }
    bool hasProgram(const std::string&) override { return true; }
    void launch(const std::vector<std::string>&, DesktopLauncher::Completion) override { ++launches; }
    int launches = 0;
  };
  auto backend = std::make_shared<Refusing>();
  DesktopLauncher::setBackend(backend);
  // These addresses lack a scheme, hold a space, hold a newline followed by an option, or start
  // with a dash. Each must be reported as failed while launches stays at 0.
  for (const char* address : {"example.org", "https://example.org/a b", "https://x/\n--help", "-y"}) {
    std::optional<Status> reported;
    AddressOpener::openURL(address, [&](Status s) { reported = s; });
    reported = settle(reported);
    ASSERT_TRUE(reported) << address;
    EXPECT_FALSE(*reported) << address;
  }
  EXPECT_EQ(backend->launches, 0);
}

TEST_F(DesktopLauncherTest, TheDesktopBackendReportsHowTheProgramEnded) {
  struct Case {
    std::vector<std::string> argv;
    bool launched;
    const char* reason;
  };
  // No backend is set in this test, so these run real programs: "true" succeeds, "false" exits
  // with status 1, and a program that is not installed gets its own reason.
  const std::vector<Case> cases = {
      {{"true"}, true, ""},
      {{"false"}, false, "false ended with status 1."},
      {{"lorvane-no-such-program"}, false, "The program lorvane-no-such-program is not installed."},
  };
  for (const Case& c : cases) {
    std::optional<Status> reported;
    DesktopLauncher::launch(c.argv, [&](Status s) { reported = s; });
    reported = settle(reported);
    ASSERT_TRUE(reported) << c.argv[0];
    // A Status tests true on success; reason() is only checked for failures.
    EXPECT_EQ(static_cast<bool>(*reported), c.launched) << c.argv[0];
    if (!c.launched) {
      EXPECT_EQ(reported->reason(), c.reason);
    }
  }
}

}  // namespace
}  // namespace lv
