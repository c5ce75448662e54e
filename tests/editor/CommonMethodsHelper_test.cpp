/*
 * Checks the rule that fits a size inside a box, using a table of cases run through one
 * parameterized test and a separate test for boxes too narrow to hold a whole point. Each case
 * carries its input, box, expected result and a reason that is printed when the result differs.
 */
#include "editor/CommonMethodsHelper.h"

#include <gtest/gtest.h>

namespace lv {
namespace {

// One table row: `why` is streamed into the failure message, so a failing row names itself.
struct FitCase {
  Size size;
  Size box;
  Size expected;
  const char* why;
};

class FittedSize : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedSize, MatchesTheFittingRule) {
  const FitCase& c = GetParam();
  EXPECT_EQ(CommonMethodsHelper::modifiedSizeScaledToSize(c.size, c.box), c.expected) << c.why;
}

// Worked row: 1000 x 750 scaled by 375/1000 gives 375 x 281.25, and the height truncates to 281.
INSTANTIATE_TEST_SUITE_P(
    Cases, FittedSize,
    ::testing::Values(
        FitCase{{1000, 750}, {375, 517}, {375, 281}, "both sides too large, wider: scaled by width"},
        FitCase{{600, 800}, {375, 517}, {375, 500}, "taller: by height to 387 x 517, then by width"},
        FitCase{{300, 200}, {375, 517}, {300, 200}, "fits: never enlarged"},
        FitCase{{900, 1000}, {500, 800}, {499, 555}, "720 x 800, then the single-precision 499.99997 truncates"},
        FitCase{{375, 517}, {375, 517}, {375, 517}, "exactly the box"},
        FitCase{{376, 517}, {375, 517}, {375, 515}, "one point wider, not higher: scaled by width"},
        FitCase{{375, 518}, {375, 517}, {374, 517}, "one point higher, not wider: scaled by height"},
        FitCase{{400, 400}, {100, 171}, {100, 100}, "a square goes by width first (by height it would end 99 x 99)"},
        FitCase{{400, 400}, {113, 114}, {113, 112}, "a square by width: the double-precision side truncates"},
        FitCase{{300.7, 200.9}, {375, 517}, {300.7, 200.9}, "a fitting size keeps its fractions"},
        FitCase{{1000.6, 750.6}, {375, 517}, {375, 281}, "a too-large size comes out whole"}));

TEST(FittedSizeDegenerate, ABoxThatHoldsNoWholePointFitsNothing) {
  // 0.7 is truncated to 0 before the ratio is taken; the rule cannot make progress.
  EXPECT_EQ(CommonMethodsHelper::modifiedSizeScaledToSize({0.7, 50}, {0.5, 100}), Size());
  // A zero-wide box shrinks the picture to nothing rather than looping.
  EXPECT_EQ(CommonMethodsHelper::modifiedSizeScaledToSize({100, 50}, {0, 100}), Size(0, 0));
}

}  // namespace
}  // namespace lv
