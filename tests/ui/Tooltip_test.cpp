// Where a tooltip goes: below the pointer and centred on it, kept inside the
// screen, above the pointer when there is no room below.

#include "platform/ui/Tooltip.h"

#include <gtest/gtest.h>

namespace lv {
namespace {

TEST(Tooltip, SitsBelowThePointerInsideTheScreen) {
  const Rect screen(0, 0, 375, 667);
  const Size box(60, 28);
  struct Case {
    const char* name;
    Point pointer;
    Rect expected;
  };
  const Case cases[] = {
      {"in the middle: below, centred", {180, 300}, {150, 320, 60, 28}},
      {"at the left edge: slid right", {5, 300}, {4, 320, 60, 28}},
      {"at the right edge: slid left", {370, 300}, {311, 320, 60, 28}},
      {"over the bottom bar: above", {180, 640}, {150, 606, 60, 28}},
      {"at the top, no room above either: below", {180, 0}, {150, 20, 60, 28}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Tooltip::placement(box, c.pointer, screen), c.expected);
  }
}

TEST(Tooltip, FitsItsTextAndTakesNoTouches) {
  auto shortTip = Tooltip::create("Crop");
  auto longTip = Tooltip::create("Photo Library");
  EXPECT_EQ(shortTip->text(), "Crop");
  EXPECT_GT(longTip->bounds().width(), shortTip->bounds().width());
  EXPECT_GT(shortTip->bounds().height(), Tooltip::kTextSize);
  EXPECT_FALSE(shortTip->isUserInteractionEnabled());
  EXPECT_TRUE(shortTip->accessibilityLabel().empty()) << "a press by label never finds the tooltip";
}

}  // namespace
}  // namespace lv
