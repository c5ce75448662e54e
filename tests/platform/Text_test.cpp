/*
 * Tests font resolution and single-line and multi-line text. Fonts asked for by name resolve to
 * substitute faces, with a fallback for unknown names and twelve points for bad sizes. TextLine
 * measures one line, and its drawn ink must land on its measured ink bounds at any scale, stay
 * upright in a flipped context, and keep its colour under the context's alpha. measureText and
 * drawText wrap, limit and align text in a rectangle. The helpers inkBox, inkInRow and upright
 * judge rendered images only by pixel alpha.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/graphics/Font.h"
#include "platform/graphics/FontSetup.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/TextLine.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

// The box of pixels whose alpha exceeds `threshold`, in points (pixel edges ÷
// scale); nothing when no pixel is inked.
std::optional<Rect> inkBox(const Image& image, int threshold = 64) {
  // The minimums start at the far edges and the maximums at -1, so the first inked pixel sets all
  // four; maxX still at -1 afterwards means nothing was inked.
  int minX = image.pixelWidth(), minY = image.pixelHeight(), maxX = -1, maxY = -1;
  for (int y = 0; y < image.pixelHeight(); ++y)
    for (int x = 0; x < image.pixelWidth(); ++x)
      if (test::pixelAt(image, x, y).a > threshold) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  if (maxX < 0) return std::nullopt;
  const double s = image.scale();
  // The +1 turns the inclusive index of the last inked pixel into the edge after it: ink in
  // columns 4..9 at scale 2 gives x 2 and width 3 points.
  return Rect(minX / s, minY / s, (maxX + 1 - minX) / s, (maxY + 1 - minY) / s);
}

// Number of inked pixels in pixel row y.
int inkInRow(const Image& image, int y) {
  int n = 0;
  // Uses a stricter cut than inkBox's default of 64: only pixels over half opaque count, so faint
  // antialiased fringes do not widen a row.
  for (int x = 0; x < image.pixelWidth(); ++x) n += test::pixelAt(image, x, y).a > 128;
  return n;
}

// Checks that a drawn "T" stands upright: its widest row (the bar, at least twice
// as wide as the stem's foot) lies in the top quarter of its ink.
::testing::AssertionResult upright(const Image& image) {
  const auto box = inkBox(image);
  if (!box) return ::testing::AssertionFailure() << "nothing was drawn";
  // Converts the point box back to pixel rows; maxY is the edge below the ink, so the last inked
  // row is one less.
  const int top = static_cast<int>(box->minY() * image.scale());
  const int bottom = static_cast<int>(box->maxY() * image.scale()) - 1;
  int widestRow = top, widest = 0;
  for (int y = top; y <= bottom; ++y)
    if (int n = inkInRow(image, y); n > widest) widest = n, widestRow = y;
  const int foot = inkInRow(image, bottom);
  // For ink rows 20..59 the bar may sit no lower than row 29, since 39 / 4 is 9, and must be at
  // least twice as wide as the bottom row.
  if (widest < 2 * foot || widestRow - top > (bottom - top) / 4)
    return ::testing::AssertionFailure() << "the widest row (" << widest << " px) is row " << widestRow << " of " << top
                                         << "–" << bottom << ", the foot " << foot << " px wide"
                                         << " (upside down?), see " << test::dumpForInspection(image, "T_upright");
  return ::testing::AssertionSuccess();
}

// Font setup has to load before any face can resolve, and a failure surfaces as a not-ok result.
TEST(FontSetup, LoadsTheAppFontConfiguration) { EXPECT_TRUE(FontSetup::ensureLoaded().ok()); }

// One row of the table: the name asked for, then the family, face name and file-name prefix the
// resolved face must have, and whether it is italic.
struct Substitute {
  const char* postScriptName;
  const char* family;
  const char* facePostScriptName;  // the substitute file's own name
  const char* fileStem;            // how the file's name starts
  bool italic;
};

TEST(Font, TheSevenTextToolFontsResolveToTheirSubstitutes) {
  const Substitute table[] = {
      {"AmericanTypewriterStd-Med", "Courier Prime", "Courier-Prime", "Courier Prime.otf", false},
      {"Semplicita-Light", "Quicksand Light", "Quicksand-Light", "Quicksand-Light", false},
      {"Futura-Medium", "BetecknaGS", "BetecknaGS", "BetecknaGS", false},
      {"Georgia", "Noto Serif", "NotoSerif-Regular", "NotoSerif-Regular", false},
      {"GillSansStd-LightItalic", "Lato", "Lato-LightItalic", "Lato-LightItalic", true},
      {"HelveticaNeue-Medium", "Inter", "Inter-Medium", "Inter-Medium", false},
      {"HelveticaNeueLTStd-UltLt", "Inter Display", "InterDisplay-Thin", "InterDisplay-Thin", false},
  };
  for (const Substitute& s : table) {
    SCOPED_TRACE(s.postScriptName);
    const Font::Face face = Font::named(s.postScriptName, 48).face();
    EXPECT_EQ(face.family, s.family);
    EXPECT_EQ(face.postScriptName, s.facePostScriptName);
    const std::string file = std::filesystem::path(face.file).filename().string();
    // rfind from position 0 can only match at the start, so a result of 0 means the file name
    // begins with the stem.
    EXPECT_EQ(file.rfind(s.fileStem, 0), 0u) << face.file;
    EXPECT_EQ(face.italic, s.italic);
  }
}

TEST(Font, InterfaceFontsMapToInterAndUnknownNamesFallBack) {
  EXPECT_EQ(Font::systemFont(17).face().postScriptName, "Inter-Regular");
  EXPECT_EQ(Font::boldSystemFont(17).face().postScriptName, "Inter-Bold");
  EXPECT_EQ(Font::named("Helvetica", 17).face().family, "Inter");
  EXPECT_EQ(Font::named("HelveticaNeue", 17).face().family, "Inter");

  const Font::Face unknown = Font::named("NoSuchFont-Regular", 20).face();
  // An unknown name must still resolve to some family and to a font file that exists.
  EXPECT_FALSE(unknown.family.empty());
  EXPECT_TRUE(std::filesystem::exists(unknown.file)) << unknown.file;
  // And it still lays text out.
  TextLine line("Fallback", Font::named("NoSuchFont-Regular", 20), Color::black());
  EXPECT_GT(line.width(), 20);
  EXPECT_GT(line.ascent(), 10);
}

TEST(Font, SizeThatIsNotPositiveMeansTwelvePoints) {
  EXPECT_EQ(Font::named("Georgia", 0).size(), 12);
  EXPECT_EQ(Font::named("Georgia", -3).size(), 12);
  // NaN counts as not positive too, since every comparison with it fails.
  EXPECT_EQ(Font::named("Georgia", std::nan("")).size(), 12);
  // withSize gives a font equal to one named at that size in the first place.
  EXPECT_EQ(Font::named("Georgia", 48).withSize(20), Font::named("Georgia", 20));
}

TEST(TextLine, MeasuresGrowInProportionToTheSize) {
  for (const char* name : {"AmericanTypewriterStd-Med", "Georgia", "HelveticaNeueLTStd-UltLt"}) {
    SCOPED_TRACE(name);
    const TextLine small("Hello, World", Font::named(name, 12), Color::black());
    const TextLine large("Hello, World", Font::named(name, 48), Color::black());
    // From 12 to 48 points every measure should grow by exactly four, within half a percent for
    // the width and the ascent.
    EXPECT_NEAR(large.width() / small.width(), 4.0, 0.02);
    EXPECT_NEAR(large.ascent() / small.ascent(), 4.0, 0.02);
    EXPECT_NEAR(large.descent() / small.descent(), 4.0, 0.05);
    // The font's own measures are the line's.
    const Font font = Font::named(name, 48);
    EXPECT_NEAR(large.ascent(), font.ascent(), 0.01);
    EXPECT_NEAR(large.descent(), font.descent(), 0.01);
  }
}

TEST(TextLine, EmptyAndOddTextsAreOneLine) {
  const Font font = Font::named("Georgia", 30);
  const TextLine empty("", font, Color::black());
  EXPECT_EQ(empty.width(), 0);
  // A line break does not start a new line: the text keeps one line's height.
  const TextLine broken("ab\ncd", font, Color::black());
  const TextLine plain("ab cd", font, Color::black());
  EXPECT_NEAR(broken.width(), plain.width(), 0.01);
  EXPECT_NEAR(broken.ascent() + broken.descent(), plain.ascent() + plain.descent(), 0.01);
  // Bytes that are not UTF-8 are shown as replacement characters, not dropped.
  const TextLine invalid(std::string("a\xff\xfe"
                                     "b"),
                         font, Color::black());
  // The two invalid bytes shown as replacement characters make the line wider than "ab"; dropping
  // them would leave the widths equal.
  EXPECT_GT(invalid.width(), TextLine("ab", font, Color::black()).width());
}

// Drawing agrees with measuring at every scale: the ink lands where the line's
// ink box, measured once at no particular scale, says it does.
TEST(TextLine, InkLandsWhereMeasuredAtScalesOneTwoAndThree) {
  const TextLine line("Wide lines, measured once", Font::named("HelveticaNeue-Medium", 22), Color::black());
  const Rect ink = line.inkBounds();
  // A fractional x keeps the baseline off the pixel grid at every tested scale: 7.25, 14.5 and
  // 21.75 pixels.
  const Point baseline{7.25, 40};
  for (double scale : {1.0, 2.0, 3.0}) {
    SCOPED_TRACE(scale);
    // The canvas is 20 points wider than the line, leaving room for the 7.25-point start and for
    // ink overhanging the advance.
    ImageContext ctx(Size(line.width() + 20, 60), scale);
    line.draw(ctx.context(), baseline);
    const Image image = ctx.takeImage();
    // A low threshold of 16 catches the faint antialiased edges that the measured ink box
    // includes.
    const auto box = inkBox(image, 16);
    ASSERT_TRUE(box);
    // One pixel in points plus a quarter point: 1.25 at scale 1, 0.75 at scale 2, about 0.58 at
    // scale 3.
    const double tol = 1.0 / scale + 0.25;
    EXPECT_NEAR(box->minX(), baseline.x + ink.minX(), tol);
    EXPECT_NEAR(box->maxX(), baseline.x + ink.maxX(), tol);
    EXPECT_NEAR(box->minY(), baseline.y + ink.minY(), tol);
    EXPECT_NEAR(box->maxY(), baseline.y + ink.maxY(), tol);
  }
}

TEST(TextLine, DrawsUprightWithTheBaselineAtThePoint) {
  const TextLine t("T", Font::named("HelveticaNeue-Medium", 40), Color::black());
  // At scale 2 the 60-point canvas is 120 pixels square, enough rows for upright to judge the bar
  // against the stem.
  ImageContext ctx(Size(60, 60), 2);
  t.draw(ctx.context(), {10, 50});
  const Image image = ctx.takeImage();
  EXPECT_TRUE(upright(image));
  // "T" sits on the baseline.
  EXPECT_NEAR(inkBox(image)->maxY(), 50, 0.75);
}

// The text label flips its context so that y runs up from the bottom edge and
// then places the line at a text position; the glyphs must still come out upright.
TEST(TextLine, DrawsUprightAtATextPositionInAFlippedContext) {
  const TextLine t("T", Font::named("HelveticaNeue-Medium", 40), Color::black());
  const double height = 60;
  ImageContext ctx(Size(60, height), 2);
  GraphicsContext& gc = ctx.context();
  // Translating first and then flipping maps a point (x, y) to (x, 60 − y); in the other order
  // every y would land above the canvas.
  gc.translate(0, height);
  gc.scale(1, -1);
  t.drawAtTextPosition(gc, {10, 12});
  const Image image = ctx.takeImage();
  EXPECT_TRUE(upright(image));
  // The baseline, 12 points up from the bottom edge, is at y 48 on the screen.
  EXPECT_NEAR(inkBox(image)->maxY(), height - 12, 0.75);
  // The top of the ink lies the glyph's measured ink height above the baseline at y 48.
  EXPECT_NEAR(inkBox(image)->minY(), height - 12 - t.inkBounds().height(), 0.75);
}

TEST(TextLine, FillsInItsColourUnderTheContextsAlpha) {
  const TextLine line("M", Font::named("Georgia", 40), Color(1, 0, 0, 1));
  for (double alpha : {1.0, 0.5}) {
    SCOPED_TRACE(alpha);
    ImageContext ctx(Size(50, 50), 1);
    // The context's alpha is set before drawing, so it scales every pixel the line fills.
    ctx.context().setAlpha(alpha);
    line.draw(ctx.context(), {5, 40});
    const Image image = ctx.takeImage();
    int inked = 0, maxAlpha = 0;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 50; ++x) {
        const test::Rgba p = test::pixelAt(image, x, y);
        maxAlpha = std::max(maxAlpha, p.a);
        if (p.a > 100) {
          // Alpha is zeroed on both sides so that only the colour is compared, within 3 per
          // channel.
          EXPECT_TRUE(test::pixelNear({p.r, p.g, p.b, 0}, {255, 0, 0, 0}, 3));
          ++inked;
        }
      }
    EXPECT_GT(inked, 50);
    // Fully covered pixels reach 255 × alpha, about 128 at half alpha, so the alpha scales
    // coverage once and no more.
    EXPECT_NEAR(maxAlpha, 255 * alpha, 2);
  }
}

TEST(TextLine, WorksTheSameOnAnotherThread) {
  const Font font = Font::named("Semplicita-Light", 30);
  const double here = TextLine("Quicksand", font, Color::black()).width();
  double there = 0;
  std::string face;
  // The worker lays out the same text in the same font; join comes before reading `there` and
  // `face`, so the writes are visible.
  std::thread worker([&] {
    there = TextLine("Quicksand", font, Color::black()).width();
    face = font.face().postScriptName;
  });
  worker.join();
  EXPECT_EQ(face, "Quicksand-Light");
  // Exact equality: the width on another thread must not differ at all.
  EXPECT_DOUBLE_EQ(there, here);
}

TEST(TextLayout, MeasuresWrappedAndLimitedText) {
  const Font font = Font::systemFont(17);
  // Even empty text measures as one line tall, which serves as the unit line height below.
  const double lineHeight = measureText("", font).height;
  EXPECT_EQ(measureText("", font).width, 0);
  EXPECT_GT(lineHeight, 17);

  const std::string text = "The quick brown fox jumps over the lazy dog";
  const Size oneLine = measureText(text, font);
  EXPECT_NEAR(oneLine.height, lineHeight, 0.01);
  EXPECT_NEAR(oneLine.width, TextLine(text, font, Color::black()).width(), 0.01);

  const Size wrapped = measureText(text, font, 100);
  EXPECT_LE(wrapped.width, 100);
  EXPECT_GE(wrapped.height, 3 * lineHeight - 0.01);
  // The wrapped height must be a whole number of lines. Adding 0.01 before fmod keeps a height
  // just under a multiple from leaving a remainder near lineHeight: three lines measured at 3·h −
  // 0.004 leave 0.006.
  EXPECT_NEAR(std::fmod(wrapped.height + 0.01, lineHeight), 0.01, 0.05);

  // A limit of two lines caps the height at two lines even though the text wraps to more at width
  // 100.
  EXPECT_NEAR(measureText(text, font, 100, 2).height, 2 * lineHeight, 0.01);
  EXPECT_LE(measureText(text, font, 100, 2).width, 100);

  // Line breaks start new lines; a limit keeps the first ones.
  EXPECT_NEAR(measureText("one\ntwo\nthree", font).height, 3 * lineHeight, 0.01);
  // An infinite width means no wrapping, so only the explicit breaks make lines, and a limit of 1
  // keeps the first.
  EXPECT_NEAR(measureText("one\ntwo\nthree", font, std::numeric_limits<double>::infinity(), 1).height, lineHeight,
              0.01);
  // With one line kept, the width is the first line's alone, not that of the wider text as a
  // whole.
  EXPECT_NEAR(measureText("a much longer first line\nb", font, std::numeric_limits<double>::infinity(), 1).width,
              measureText("a much longer first line", font).width, 0.01);
}

TEST(TextLayout, AlignsInTheRectangleAndCentresVertically) {
  const Rect rect(10, 10, 200, 40);
  struct Case {
    TextAlignment alignment;
    double expectedMidX;
  };
  const Font font = Font::boldSystemFont(14);
  // The ink's expected centre is half the text width in from the left or right edge, or the
  // rectangle's centre.
  const double w = measureText("Label", font).width;
  for (const Case& c : {Case{TextAlignment::Left, rect.minX() + w / 2}, Case{TextAlignment::Center, rect.midX()},
                        Case{TextAlignment::Right, rect.maxX() - w / 2}}) {
    ImageContext ctx(Size(220, 60), 2);
    drawText(ctx.context(), "Label", font, Color::black(), rect, c.alignment);
    const auto box = inkBox(ctx.takeImage());
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->midX(), c.expectedMidX, 2.0);
    // The vertical check is looser than the horizontal one, since the ink of "Label" need not sit
    // centred in its line box.
    EXPECT_NEAR(box->midY(), rect.midY(), 4.0);
  }
}

}  // namespace
}  // namespace lv
