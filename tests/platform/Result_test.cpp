/*
 * Tests the Result error type and its LV_TRY macro. parseDigit yields either a value or an Error.
 * sumDigits and checkAll chain it through LV_TRY, so the first bad character ends the whole call
 * with that digit's error. logIfFailed writes to stderr only when handed a failure.
 */
#include "platform/core/Result.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lv {
namespace {

Result<int> parseDigit(char c) {
  if (c < '0' || c > '9') return Error{std::string("'") + c + "' is not a digit"};
  return c - '0';
}

// Adds the digits up, stopping at the first that is not one; `seen` records how far it got.
Result<int> sumDigits(const std::string& text, std::vector<int>& seen) {
  int sum = 0;
  for (char c : text) {
    // LV_TRY unwraps the digit or returns parseDigit's Error from sumDigits at once, so for "12x4"
    // seen holds only 1 and 2 and sum is never updated for 4.
    const int digit = LV_TRY(parseDigit(c));
    seen.push_back(digit);
    sum += digit;
  }
  return sum;
}

Status checkAll(const std::string& text) {
  std::vector<int> seen;
  // The sum is discarded: LV_TRY here only carries a failure out, and the Error from a Result<int>
  // becomes this Status, keeping its reason.
  LV_TRY(sumDigits(text, seen));
  return ok();
}

TEST(Result, TryGivesTheValueOrReturnsTheFirstErrorAtOnce) {
  std::vector<int> seen;
  const Result<int> sum = sumDigits("123", seen);
  ASSERT_TRUE(sum.ok());
  EXPECT_EQ(*sum, 6);

  seen.clear();
  const Result<int> bad = sumDigits("12x4", seen);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.reason(), "'x' is not a digit");
  EXPECT_EQ(seen, (std::vector<int>{1, 2})) << "nothing after the failure runs";

  EXPECT_TRUE(checkAll("42").ok());
  EXPECT_EQ(checkAll("4-2").reason(), "'-' is not a digit");
}

TEST(Result, LogIfFailedWritesTheReasonAndOnlyOnFailure) {
  testing::internal::CaptureStderr();
  logIfFailed(checkAll("7"), "digits");
  logIfFailed(checkAll("7?"), "digits");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "lorvane: digits: '?' is not a digit\n");
}

}  // namespace
}  // namespace lv
