// The random source: repeatable from a seed, non-negative, and seeds read strictly.

#include "platform/runtime/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace lv {
namespace {

// Reseeds the shared source before drawing, so each call starts its sequence afresh and two calls
// with one seed must give equal vectors.
std::vector<int64_t> firstValues(uint64_t seed, int n) {
  Random::seed(seed);
  std::vector<int64_t> values;
  for (int i = 0; i < n; ++i) values.push_back(Random::random());
  return values;
}

TEST(RandomTest, ASeedRepeatsItsSequenceOfNonNegativeValues) {
  const std::vector<int64_t> a = firstValues(12345, 1000);
  EXPECT_EQ(firstValues(12345, 1000), a);
  EXPECT_NE(firstValues(12346, 1000), a);
  bool highBitSeen = false;
  for (int64_t v : a) {
    ASSERT_GE(v, 0);
    ASSERT_LE(v, Random::kMaximum);
    // A value above half the maximum shows the top of the range is reached, not only small values.
    highBitSeen = highBitSeen || v > Random::kMaximum / 2;
  }
  EXPECT_TRUE(highBitSeen) << "the whole range is used";
}

TEST(RandomTest, SeedsAreWholeDecimalNumbersThatFit) {
  struct Case {
    const char* text;
    std::optional<uint64_t> seed;
  };
  // UINT64_MAX still reads and one more overflows; signs, fractions, stray characters, a leading
  // space and empty text are all refused.
  const Case cases[] = {
      {"0", 0},
      {"42", 42},
      {"18446744073709551615", UINT64_MAX},
      {"18446744073709551616", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {"1.5", std::nullopt},
      {"7x", std::nullopt},
      {" 7", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Random::parseSeed(c.text), c.seed) << '"' << c.text << '"';
}

}  // namespace
}  // namespace lv
