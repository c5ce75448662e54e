// Seeding the random source from the command line and from scripts, before or
// after launch, so scripted sessions place their markers the same every time.

#include <gtest/gtest.h>

#include <sstream>

#include "host/common/CommandLine.h"
#include "host/headless/ScriptRunner.h"
#include "platform/runtime/Random.h"
#include "support/DemoApp.h"
#include "support/TempDir.h"

namespace lv {
namespace {

// The value the random source gives next after being seeded with `seed`.
int64_t firstAfter(uint64_t seed) {
  Random::seed(seed);
  return Random::random();
}

TEST(SeedOptionTest, TheCommandLineTakesAWholeNumber) {
  auto parsed = CommandLine::parse({"--headless", "--script", "s.lvs", "--seed", "99"});
  ASSERT_TRUE(parsed) << parsed.reason();
  EXPECT_EQ(parsed->seed, 99u);
  EXPECT_FALSE(CommandLine::parse({"photo.jpg"})->seed);
  for (const char* bad : {"-3", "ten", "1e3", "18446744073709551616"}) {
    auto wrong = CommandLine::parse({"--seed", bad});
    ASSERT_FALSE(wrong) << bad;
    EXPECT_EQ(wrong.reason(), "--seed needs a whole number from 0 to 18446744073709551615");
  }
  EXPECT_EQ(CommandLine::parse({"--seed"}).reason(), "option --seed needs a value");
  EXPECT_NE(CommandLine::helpText().find("--seed N"), std::string::npos);
}

TEST(SeedOptionTest, TheScriptCommandWorksBeforeAndAfterLaunch) {
  const int64_t expected = firstAfter(7);
  test::TempDir dir;
  for (const char* script : {"seed 7\nlaunch\n", "launch\nseed 7\n"}) {
    HeadlessHost host([] { return std::make_unique<test::DemoApp>(); });
    std::ostringstream out;
    ScriptRunner runner(host, {dir.path(), dir.path()}, out);
    Random::seed(1);
    const Status s = runner.run(script);
    ASSERT_TRUE(s) << s.reason();
    EXPECT_EQ(Random::random(), expected) << script;
  }
  HeadlessHost host([] { return std::make_unique<test::DemoApp>(); });
  std::ostringstream out;
  ScriptRunner runner(host, {dir.path(), dir.path()}, out);
  EXPECT_EQ(runner.run("launch\nseed -2\n").reason(),
            "line 2: expected a whole number from 0 to 18446744073709551615 for N, got \"-2\"");
  EXPECT_EQ(runner.run("seed\n").reason(), "line 1: expected: seed N");
}

}  // namespace
}  // namespace lv
