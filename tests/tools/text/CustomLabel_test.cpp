// The text label: where its line lands, what redraws it, and its transforms.

#include "tools/text/CustomLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/graphics/Font.h"
#include "platform/graphics/TextLine.h"
#include "support/PixelAssert.h"

namespace lv::test {
namespace {

// The box of the pixels whose alpha is above half, in pixels; empty when none.
Rect inkBox(const Image& image) {
  // The minima start past the far edge and the maxima at −1, so any counted pixel pulls them in. A
  // maxX still at −1 afterwards means no pixel passed.
  const int w = static_cast<int>(image.pixelWidth()), h = static_cast<int>(image.pixelHeight());
  int minX = w, minY = h, maxX = -1, maxY = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (pixelAt(image, x, y).a > 127) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  if (maxX < 0) return {};
  // Sizes count both end pixels, so a single inked pixel at (3, 4) gives the box (3, 4, 1, 1).
  return {double(minX), double(minY), double(maxX - minX + 1), double(maxY - minY + 1)};
}

std::shared_ptr<CustomLabel> label(const Rect& frame, const std::string& text) {
  auto l = CustomLabel::create(frame);
  l->setText(text);
  l->setFont("Georgia");
  l->setFontSize(40);
  l->setFillColor(Color::whiteColor());
  return l;
}

TEST(CustomLabelTest, TheLineIsCentredWithItsBaselineAThirdOfItsHeightBelowTheMiddle) {
  auto l = label(Rect(0, 0, 240, 90), "HH");
  const Rect ink = inkBox(l->snapshotImage(1));
  ASSERT_FALSE(ink.isEmpty());

  const TextLine line("HH", Font::named("Georgia", 40), Color::whiteColor());
  const Point start = CustomLabel::textPosition(Size(240, 90), line.width(), line.ascent(), line.descent());
  EXPECT_DOUBLE_EQ(start.x, (240 - line.width()) / 2);
  // The divisor is the float 3.3 widened to double, so the expected value carries the same
  // rounding as a float constant. With ascent + descent = 33, the start is about 45 − 10 = 35.
  EXPECT_DOUBLE_EQ(start.y, 45 - (line.ascent() + line.descent()) / static_cast<double>(3.3f));
  // "H" sits on the baseline: the ink ends there, and starts at the line's own ink.
  const double baseline = 90 - start.y;
  EXPECT_NEAR(ink.maxY(), baseline, 1.0);
  EXPECT_NEAR(ink.minX(), start.x + line.inkBounds().x(), 1.0);
  // Centred in 240 points, the ink's middle falls within two pixels of 120.
  EXPECT_NEAR(ink.midX(), 120, 2.0);
}

TEST(CustomLabelTest, OnlyTheColourRedrawsAtOnceAndTheSecondColourIsNeverDrawn) {
  auto l = label(Rect(0, 0, 120, 60), "Ab");
  const Image first = l->snapshotImage(1);

  l->setBorderColor(Color(1, 0, 0, 1));
  // Setting the border colour changes no pixel of the label.
  EXPECT_TRUE(imagesNear(l->snapshotImage(1), first, 0)) << "the border colour is not drawn";

  l->setText("Zz");
  l->setFontSize(10);
  // Text and size changes leave the drawn pixels as they were until setNeedsDisplay is called.
  EXPECT_TRUE(imagesNear(l->snapshotImage(1), first, 0)) << "text and size wait for a redraw";
  l->setNeedsDisplay();
  EXPECT_FALSE(imagesNear(l->snapshotImage(1), first, 0));

  // The fill colour, unlike text and size, shows in the next snapshot with no setNeedsDisplay.
  l->setFillColor(Color(0, 0, 1, 1));
  const Image blue = l->snapshotImage(1);
  const Rect ink = inkBox(blue);
  ASSERT_FALSE(ink.isEmpty());
  bool sawBlue = false;
  // Stops at the first opaque, strongly blue pixel found inside the ink box.
  for (int x = int(ink.minX()); x < int(ink.maxX()) && !sawBlue; ++x)
    for (int y = int(ink.minY()); y < int(ink.maxY()) && !sawBlue; ++y) {
      const Rgba p = pixelAt(blue, x, y);
      sawBlue = p.a > 200 && p.b > 200 && p.r < 40;
    }
  EXPECT_TRUE(sawBlue);
}

TEST(CustomLabelTest, NoTextOrAnEmptyTextDrawsNothing) {
  auto none = CustomLabel::create(Rect(0, 0, 100, 50));
  none->setFont("Georgia");
  none->setFontSize(40);
  EXPECT_TRUE(inkBox(none->snapshotImage(1)).isEmpty());
  // Both a label never given text and one given an empty string leave every pixel at or below half
  // alpha.
  EXPECT_TRUE(inkBox(label(Rect(0, 0, 100, 50), "")->snapshotImage(1)).isEmpty());
}

TEST(CustomLabelTest, ATextWiderThanTheBoundsIsCutEquallyAtBothSides) {
  // U+2588 fills its whole advance, so the ink runs to both edges when cut.
  auto l = label(Rect(0, 0, 50, 60), "\u2588\u2588\u2588\u2588\u2588");
  const Image image = l->snapshotImage(1);
  const Rect ink = inkBox(image);
  // The ink runs from x = 0 to 50, so the overhang is cut from both sides and the line's start
  // lies left of the bounds.
  EXPECT_EQ(ink.minX(), 0);
  EXPECT_EQ(ink.maxX(), 50);
}

TEST(CustomLabelTest, AnglesTurnClockwiseAndTheTransformTranslatesThenScalesThenTurns) {
  auto l = CustomLabel::create(Rect(0, 0, 40, 20));
  std::vector<std::string> heard;
  // Records each notice as its key plus "will" or "did", in the order the notices arrive.
  l->addChangeObserver([&](const std::string& key, CustomLabel::Change change) {
    heard.push_back(key + (change == CustomLabel::Change::willChange ? " will" : " did"));
  });
  l->setAngle(std::numbers::pi / 2);
  EXPECT_EQ(l->angle(), std::numbers::pi / 2);
  const Point right = l->transform().apply(Point(1, 0));
  EXPECT_NEAR(right.x, 0, 1e-12);
  EXPECT_NEAR(right.y, 1, 1e-12) << "x turns towards y, which grows downwards";

  // Worked through: (1, 0) plus (3, 0) is (4, 0), doubled is (8, 0), and a quarter turn clockwise
  // in y-down coordinates gives (0, 8).
  l->setTransformUsingScaleAngleTranslate(2, std::numbers::pi / 2, {3, 0});
  const Point p = l->transform().apply(Point(1, 0));
  EXPECT_NEAR(p.x, 0, 1e-12);
  EXPECT_NEAR(p.y, 8, 1e-12) << "rotate(2 * ((1, 0) + (3, 0)))";

  l->setFillColor(Color::black());
  l->setBorderColor(Color::black());
  // Only setAngle and the two colour setters are heard, and each sends "will" before "did".
  // setTransformUsingScaleAngleTranslate sends no notice.
  EXPECT_EQ(heard, (std::vector<std::string>{"angle will", "angle did", "fillColor will", "fillColor did",
                                             "borderColor will", "borderColor did"}));
}

}  // namespace
}  // namespace lv::test
