// The number tool as a user meets it: the row of numbers, placing a marker at a
// random place, dragging it within the picture, the double-tap delete that frees
// its number, the burn-in on "Apply" and the re-fit when the iPad turns.

#include "tools/image/NumberPadView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "editor/EditorFixture.h"
#include "platform/runtime/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "support/FreshApp.h"
#include "support/PixelAssert.h"
#include "tools/image/DraggableIV.h"

namespace lv::test {
namespace {

class NumberPadTest : public EditorTest {
 protected:
  // Launches on `device`, opens `picture` and taps "Number".
  void openPad(const Image& picture, const std::string& device = "phone") {
    test::freshApp(device);
    launch();
    open(picture);
    tool("Number");
    ASSERT_NE(pad(), nullptr);
  }
  NumberPadView* pad() const { return dynamic_cast<NumberPadView*>(editor()->padForRole(PadRole::numberPad)); }
  Button* button(int number) const {
    for (const auto& sub : pad()->numberRow()->subviews())
      if (sub->tag() == number) return dynamic_cast<Button*>(sub.get());
    return nullptr;
  }
  // The marker carrying `number`, or nullptr.
  DraggableIV* marker(int number) const {
    for (const auto& sub : pad()->numView()->subviews())
      if (sub->tag() == number) return dynamic_cast<DraggableIV*>(sub.get());
    return nullptr;
  }
  std::size_t markerCount() const { return pad()->numView()->subviews().size(); }
  static Point onScreen(const View* v) { return v->convertRectToView(v->bounds(), nullptr).center(); }
  // Drags a marker by its centre to `to` (screen points).
  void dragMarker(int number, Point to) {
    DraggableIV* m = marker(number);
    ASSERT_NE(m, nullptr);
    host_.drag(onScreen(m), to, 12);
  }
};

// ---- Per device: the row and the drag bounds ----

struct DeviceCase {
  const char* device;
  double side;
  double contentWidth;
  double halfMarker;  // trunc(side / 2)
};

class NumberPadOnDevice : public NumberPadTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(NumberPadOnDevice, TheRowHoldsFiftyNumbersAndScrollsSideways) {
  const DeviceCase& c = GetParam();
  openPad(gradientImage(60, 40), c.device);
  NumberPadView* p = pad();
  EXPECT_EQ(p->annotationWidth(), c.side);
  EXPECT_EQ(p->totalAnnotations(), 50);
  ScrollView* row = p->numberRow();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->frame(), Rect({}, p->viewBottomBack()->bounds().size));
  EXPECT_EQ(row->contentSize(), Size(c.contentWidth, 0));
  ASSERT_EQ(row->subviews().size(), 50u);
  for (int k = 1; k <= 50; ++k) {
    Button* b = button(k);
    ASSERT_NE(b, nullptr) << k;
    EXPECT_EQ(b->accessibilityLabel(), std::to_string(k));
    EXPECT_EQ(b->frame(), Rect((k - 1) * (c.side + 5), row->frame().height() / 2 - c.side / 2, c.side, c.side)) << k;
    EXPECT_TRUE(b->currentImage()) << k;
  }
  // The markers lie exactly over the shown picture.
  EXPECT_EQ(p->numView()->frame(), Rect({}, p->imgView()->bounds().size));
}

TEST_P(NumberPadOnDevice, ADraggedMarkerStopsHalfAMarkerInsideThePicture) {
  const DeviceCase& c = GetParam();
  openPad(solidImage(300, 200, Color(0.2, 0.5, 0.8, 1)), c.device);
  ASSERT_EQ(pad()->imgView()->bounds().size, Size(300, 200));
  pad()->numberPickAction(*button(1));
  DraggableIV* m = marker(1);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->frame().size, Size(c.side, c.side));

  dragMarker(1, {-400, -400});
  EXPECT_EQ(m->center(), Point(c.halfMarker, c.halfMarker));
  dragMarker(1, {2000, 2000});
  EXPECT_EQ(m->center(), Point(std::trunc(300 - c.side / 2), std::trunc(200 - c.side / 2)));
  // Inside the bounds the marker follows the finger exactly.
  const Point target = pad()->numView()->convertPointToView({100.25, 80.5}, nullptr);
  dragMarker(1, target);
  EXPECT_NEAR(m->center().x, 100.25, 1e-6);
  EXPECT_NEAR(m->center().y, 80.5, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Devices, NumberPadOnDevice,
                         ::testing::Values(DeviceCase{"phone", 35, 1995, 17}, DeviceCase{"ipad", 44, 2445, 22}),
                         [](const auto& info) { return std::string(info.param.device); });

// ---- Placing and deleting ----

TEST_F(NumberPadTest, PlacingSevenDisablesItAndDeletingItFreesIt) {
  openPad(solidImage(600, 400, Color(1, 1, 1, 1)));
  for (int k = 1; k <= 7; ++k) press(std::to_string(k));
  ASSERT_EQ(markerCount(), 7u);
  std::vector<Point> before;
  for (int k = 1; k <= 7; ++k) {
    ASSERT_NE(marker(k), nullptr) << k;
    EXPECT_FALSE(button(k)->isEnabled()) << k;
    before.push_back(marker(k)->center());
  }
  EXPECT_TRUE(button(8)->isEnabled());
  // A disabled number cannot be placed twice (a finger taps it all the same).
  host_.tap(onScreen(button(7)));
  EXPECT_EQ(markerCount(), 7u);

  host_.doubleTap(onScreen(marker(7)));
  // The three 0.2-second steps of the animation run before the number is freed.
  host_.wait(0.45);
  ASSERT_NE(marker(7), nullptr);
  EXPECT_FALSE(button(7)->isEnabled());
  host_.wait(0.3);
  EXPECT_EQ(marker(7), nullptr);
  EXPECT_TRUE(button(7)->isEnabled());
  ASSERT_EQ(markerCount(), 6u);
  for (int k = 1; k <= 6; ++k) {
    ASSERT_NE(marker(k), nullptr) << "no renumbering: " << k;
    EXPECT_EQ(marker(k)->center(), before[static_cast<std::size_t>(k - 1)]) << k;
    EXPECT_FALSE(button(k)->isEnabled()) << k;
  }
  host_.tap(onScreen(button(7)));
  EXPECT_NE(marker(7), nullptr);
  EXPECT_FALSE(button(7)->isEnabled());
}

TEST_F(NumberPadTest, WithAllFiftyPlacedNothingMoreCanBePlaced) {
  openPad(solidImage(600, 400, Color(1, 1, 1, 1)));
  for (int k = 1; k <= 50; ++k) pad()->numberPickAction(*button(k));
  ASSERT_EQ(markerCount(), 50u);
  for (int k = 1; k <= 50; ++k) {
    EXPECT_NE(marker(k), nullptr) << k;
    EXPECT_FALSE(button(k)->isEnabled()) << k;
  }
  pad()->numberPickAction(*button(50));
  host_.tap(onScreen(button(3)));
  EXPECT_EQ(markerCount(), 50u);
}

TEST_F(NumberPadTest, AMarkerLandsWhereTwoSuccessiveRandomValuesSay) {
  openPad(solidImage(300, 200, Color(1, 1, 1, 1)));
  Random::seed(42);
  const int64_t r1 = Random::random();
  const int64_t r2 = Random::random();
  Random::seed(42);
  press("1");
  ASSERT_NE(marker(1), nullptr);
  // Spans trunc(300 - 20) and trunc(200 - 20); a coordinate below 20 is raised to 20.
  EXPECT_EQ(marker(1)->center(), Point(std::max<double>(20, static_cast<double>(r1 % 280)),
                                       std::max<double>(20, static_cast<double>(r2 % 180))));
  // The same seed places the next marker at the same place; the random place is
  // not limited by the drag bounds.
  Random::seed(42);
  press("2");
  EXPECT_EQ(marker(2)->center(), marker(1)->center());
}

TEST_F(NumberPadTest, OnAPictureWithNoRoomTheMarkerGoesToTheMargin) {
  // Spans trunc(30 - 20) = 10 (every value below 20) and trunc(15 - 20) < 1.
  openPad(solidImage(30, 15, Color(1, 1, 1, 1)));
  for (uint64_t seed : {1u, 2u, 3u}) {
    Random::seed(seed);
    const int number = static_cast<int>(seed);
    press(std::to_string(number));
    ASSERT_NE(marker(number), nullptr);
    EXPECT_EQ(marker(number)->center(), Point(20, 20)) << seed;
  }
}

// ---- Apply ----

TEST_F(NumberPadTest, ApplyBurnsTheMarkersInAtThePicturesScale) {
  // 900 x 1551 shows 300 x 517 on the phone: a 35-point marker lands 105 wide.
  const Color green(0, 0.8, 0, 1);
  openPad(solidImage(900, 1551, green));
  ASSERT_EQ(pad()->imgView()->bounds().size, Size(300, 517));
  press("1");
  dragMarker(1, pad()->numView()->convertPointToView({150, 250}, nullptr));
  ASSERT_NEAR(marker(1)->center().x, 150, 1e-6);
  ASSERT_NEAR(marker(1)->center().y, 250, 1e-6);
  press("Apply");

  const Image result = editor()->resultImage();
  ASSERT_EQ(result.size(), Size(900, 1551));
  // The marker's ink: where the picture is no longer plain green.
  int left = 900, right = -1, top = 1551, bottom = -1;
  for (int y = 600; y < 900; ++y)
    for (int x = 300; x < 600; ++x) {
      const Rgba p = shownPixelAt(result, x, y);
      if (std::abs(p.r - 0) + std::abs(p.g - 204) + std::abs(p.b - 0) < 30) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  // The drawn disc fills the marker but for a thin margin; its edge is smoothed.
  EXPECT_GE(right - left + 1, 100);
  EXPECT_LE(right - left + 1, 106);
  EXPECT_NEAR((left + right + 1) / 2.0, 450, 1.5);
  EXPECT_NEAR((top + bottom + 1) / 2.0, 750, 1.5);
  EXPECT_TRUE(pixelNear(shownPixelAt(result, 100, 100), {0, 204, 0, 255}, 1)) << "the rest is untouched";
}

TEST_F(NumberPadTest, ApplyWithNoMarkerGivesThePictureBackUnchanged) {
  const Image picture = gradientImage(120, 90);
  openPad(picture);
  press("Apply");
  EXPECT_TRUE(imagesNear(editor()->resultImage(), picture, 0));
}

// ---- The iPad turning ----

TEST_F(NumberPadTest, WhenTheIPadTurnsTheMarkersMoveWithThePictureAndGetNewBounds) {
  openPad(solidImage(1536, 768, Color(1, 1, 1, 1)), "ipad");
  ASSERT_EQ(pad()->imgView()->bounds().size, Size(768, 384));
  press("1");
  dragMarker(1, pad()->numView()->convertPointToView({384, 192}, nullptr));
  host_.rotate(true);
  host_.wait(0.5);
  const Size shown = pad()->imgView()->bounds().size;
  ASSERT_EQ(shown, Size(1024, 512));
  DraggableIV* m = marker(1);
  EXPECT_EQ(m->frame().size, Size(44, 44)) << "markers keep their size";
  EXPECT_NEAR(m->center().x, 512, 0.5);
  EXPECT_NEAR(m->center().y, 256, 0.5);
  EXPECT_EQ(m->maxX(), 1024 - 22);
  EXPECT_EQ(m->maxY(), 512 - 22);
  EXPECT_EQ(m->minX(), 22);
}

}  // namespace
}  // namespace lv::test
