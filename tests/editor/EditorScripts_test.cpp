// Runs the end-to-end scripts of tests/e2e through the headless host with the
// real app, and checks what they leave behind: the pictures in the photo library
// and the editor's state at the end.

#include <gtest/gtest.h>

#include "editor/EditorFixture.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageContext.h"
#include "support/PixelAssert.h"

namespace lv::test {
namespace {

// A picture of the given pixel size whose pixel (x, y) is `color(x, y)` (opaque).
template <class ColorAt>
Image pictureOf(int width, int height, ColorAt color) {
  ImageContext ctx = ImageContext::unit(Size(width, height));
  Bitmap& out = *ctx.pixels();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(out.mutableData() + static_cast<std::size_t>(y) * out.stride());
    for (int x = 0; x < width; ++x) row[x] = 0xff000000u | (color(x, y) & 0x00ffffffu);
  }
  ctx.pixelsChanged();
  return ctx.takeImage();
}

using EditorScriptsTest = EditorTest;

TEST_F(EditorScriptsTest, EditorSessionSavesTheEditedPictureAndEnds) {
  const Image picture = gradientImage(120, 80);
  const Status s = runE2eScript("editor_session.lvs", picture);
  ASSERT_TRUE(s) << s.reason();
  // After "Reset" and a quarter turn to the left, the target was the turned original.
  auto target = ImageCodec::loadFile((dir_ / "shots/target.png").string());
  ASSERT_TRUE(target);
  EXPECT_EQ(target->size(), Size(80, 120));
  EXPECT_TRUE(pixelNear(shownPixelAt(*target, 0, 0), shownPixelAt(picture, 119, 0), 0));

  auto saved = onlySavedPicture();
  ASSERT_TRUE(saved) << saved.reason();
  EXPECT_TRUE(imagesNear(*saved, *target, 0));
  EXPECT_EQ(editor(), nullptr) << "the second session was cancelled";
  for (const char* shot : {"editor-idle.png", "rotate-pad.png", "share-sheet.png", "after-cancel.png"})
    EXPECT_TRUE(std::filesystem::exists(dir_ / "shots" / shot)) << shot;
}

TEST_F(EditorScriptsTest, RotateToolSavesTheTurnedAndMirroredPicture) {
  const Image picture = gradientImage(90, 60);
  const Status s = runE2eScript("rotate_tool.lvs", picture);
  ASSERT_TRUE(s) << s.reason();
  auto saved = onlySavedPicture();
  ASSERT_TRUE(saved) << saved.reason();
  // A quarter turn right followed by a left-right mirror is the transpose.
  ASSERT_EQ(saved->size(), Size(60, 90));
  for (int y = 0; y < 90; y += 7)
    for (int x = 0; x < 60; x += 5)
      ASSERT_TRUE(pixelNear(shownPixelAt(*saved, x, y), shownPixelAt(picture, y, x), 1)) << x << "," << y;
  EXPECT_EQ(editor(), nullptr) << "a completed share ends the session";
}

// The share of a marker's box around `c` (shown points; the 600 x 400 picture
// shows at 375 x 250) that has the markers' red, in the saved picture.
double redShareAround(const Image& saved, Point c) {
  constexpr double kPictureScale = 1.6;
  const double half = 12 * kPictureScale;
  int red = 0, all = 0;
  for (int y = static_cast<int>(c.y * kPictureScale - half); y < c.y * kPictureScale + half; ++y)
    for (int x = static_cast<int>(c.x * kPictureScale - half); x < c.x * kPictureScale + half; ++x) {
      const Rgba p = shownPixelAt(saved, x, y);
      red += p.r > 150 && p.g < 90 && p.b < 90;
      ++all;
    }
  return static_cast<double>(red) / all;
}

TEST_F(EditorScriptsTest, NumberMarkersLandWhereTheSeedSaysAndAreBurntIn) {
  const Status s = runE2eScript("number_markers.lvs", solidImage(600, 400, Color::fromBytes(40, 120, 200)));
  ASSERT_TRUE(s) << s.reason();
  auto saved = onlySavedPicture();
  ASSERT_TRUE(saved) << saved.reason();
  ASSERT_EQ(saved->size(), Size(600, 400));
  // The script taps where the seed put the markers: marker 2 is gone, marker 3
  // stayed, and marker 1 stopped half a marker inside the top-left corner.
  EXPECT_EQ(redShareAround(*saved, {293, 91}), 0);
  EXPECT_GT(redShareAround(*saved, {247, 178}), 0.3);
  EXPECT_GT(redShareAround(*saved, {17, 17}), 0.3);
  EXPECT_EQ(editor(), nullptr) << "a completed share ends the session";
}

TEST_F(EditorScriptsTest, CropToolSavesThePinchedAndMovedRectangle) {
  const Image picture = gradientImage(300, 200);
  const Status s = runE2eScript("crop_tool.lvs", picture);
  ASSERT_TRUE(s) << s.reason();
  auto saved = onlySavedPicture();
  ASSERT_TRUE(saved) << saved.reason();
  // Half of 225 x 150 about its centre, then moved left until it met the edge:
  // picture points (0, 12.5, 112.5, 75), cut from the picture's own pixels with
  // its edges on the nearest whole pixels: (0, 13) to (113, 88).
  ASSERT_EQ(saved->pixelWidth(), 113);
  ASSERT_EQ(saved->pixelHeight(), 75);
  for (int y = 0; y < 75; y += 7)
    for (int x = 0; x < 113; x += 9)
      ASSERT_TRUE(pixelNear(shownPixelAt(*saved, x, y), shownPixelAt(picture, x, 13 + y), 0)) << x << "," << y;
  EXPECT_EQ(editor(), nullptr);
}

TEST_F(EditorScriptsTest, BlurToolSavesThePictureBlurredAlongTheDrags) {
  // Noise, so every pixel a square covers changes. Shown 375 x 250 points at
  // scale 2, the shown copy has exactly the picture's pixels.
  uint32_t seed = 12345;
  const Image picture = pictureOf(750, 500, [&](int, int) { return seed = seed * 1664525u + 1013904223u; });
  const Status s = runE2eScript("blur_tool.lvs", picture);
  ASSERT_TRUE(s) << s.reason();
  auto saved = onlySavedPicture();
  ASSERT_TRUE(saved) << saved.reason();
  ASSERT_EQ(saved->size(), Size(750, 500)) << "the picture's own size";
  // The drags ran 45.5 and 125.5 points down the picture: the 30-point squares
  // cover rows 45 to 75, the 10-point ones rows 125 to 135 (points), from x 54
  // on; the finger moved 14.5 points a step, so the small squares leave gaps.
  auto blurredRow = [](int y) { return (y >= 90 && y < 150) || (y >= 250 && y < 270); };
  for (int y = 0; y < 500; ++y) {
    int changed = 0;
    for (int x = 0; x < 750; ++x) changed += pixelAt(*saved, x, y) == pixelAt(picture, x, y) ? 0 : 1;
    if (blurredRow(y))
      ASSERT_GT(changed, 350) << "row " << y;
    else
      ASSERT_EQ(changed, 0) << "row " << y;
  }
  for (const char* shot : {"blur-pad.png", "blurred.png"})
    EXPECT_TRUE(std::filesystem::exists(dir_ / "shots" / shot)) << shot;
}

TEST_F(EditorScriptsTest, FocusToolSavesThePictureWithTheGlassBurntIn) {
  // Smooth shading: red grows to the right, green downwards.
  const Image picture = pictureOf(750, 500, [](int x, int y) {
    return (static_cast<uint32_t>(x * 255 / 749) << 16) | (static_cast<uint32_t>(y * 255 / 499) << 8) | 100u;
  });
  const Status s = runE2eScript("focus_tool.lvs", picture);
  ASSERT_TRUE(s) << s.reason();
  auto saved = onlySavedPicture();
  ASSERT_TRUE(saved) << saved.reason();
  ASSERT_EQ(saved->size(), Size(750, 500)) << "the picture's own size";
  // The drag took the glass 50 points left and 40 up, to (137.5, 85); the pinch
  // made it 195 points across. Its grey rim, left, right and below:
  const Rgba grey{128, 128, 128, 255};
  for (auto [x, y] : {std::pair{81, 170}, std::pair{468, 170}, std::pair{275, 363}})
    EXPECT_TRUE(pixelNear(pixelAt(*saved, x, y), grey, 1)) << x << "," << y;
  // Inside, the picture enlarged 1.5 times about the glass's centre; outside, as it was.
  EXPECT_TRUE(pixelNear(pixelAt(*saved, 275 + 60, 170 + 30), pixelAt(picture, 275 + 40, 170 + 20), 2));
  EXPECT_TRUE(pixelNear(pixelAt(*saved, 275 - 90, 170 + 90), pixelAt(picture, 275 - 60, 170 + 60), 2));
  for (auto [x, y] : {std::pair{700, 50}, std::pair{600, 450}, std::pair{20, 480}})
    EXPECT_TRUE(pixelNear(pixelAt(*saved, x, y), pixelAt(picture, x, y), 1)) << x << "," << y;
  for (const char* shot : {"focus-glass.png", "focus-moved.png"})
    EXPECT_TRUE(std::filesystem::exists(dir_ / "shots" / shot)) << shot;
}

// Where two pictures of one pixel size differ, inside `within` (pixels), as a
// rectangle in pixels; an empty rectangle when they do not.
Rect changedRect(const Image& a, const Image& b, Rect within) {
  const int x0 = static_cast<int>(within.minX()), y0 = static_cast<int>(within.minY());
  const int x1 = std::min(a.pixelWidth(), static_cast<int>(within.maxX()));
  const int y1 = std::min(a.pixelHeight(), static_cast<int>(within.maxY()));
  int left = x1, top = y1, right = x0, bottom = y0;
  for (int y = y0; y < y1; ++y) {
    const auto* rowA =
        reinterpret_cast<const uint32_t*>(a.bitmap()->data() + static_cast<std::size_t>(y) * a.bitmap()->stride());
    const auto* rowB =
        reinterpret_cast<const uint32_t*>(b.bitmap()->data() + static_cast<std::size_t>(y) * b.bitmap()->stride());
    for (int x = x0; x < x1; ++x) {
      if (((rowA[x] ^ rowB[x]) & 0x00ffffffu) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  return right > left ? Rect(left, top, right - left, bottom - top) : Rect();
}

// A large photo (4000 x 3000) through blur, focus and crop, each applied and
// followed by a line: the editor's picture keeps the photo's pixels (the crop
// its own part of them), and every edit lands in the photo where the screen
// showed it, within 1 % of the photo's size.
TEST_F(EditorScriptsTest, EditsOfALargePhotoKeepItsResolutionAndLandWhereTheyShowed) {
  // Squares of 40 pixels in two colours, so a blur shows everywhere it passes;
  // nothing in it is grey, as the focus glass's rim is.
  const Image photo =
      pictureOf(4000, 3000, [](int x, int y) { return ((x / 40 + y / 40) % 2) ? 0xd25028u : 0x2878c8u; });
  const Status s = runE2eScript("full_resolution.lvs", photo);
  ASSERT_TRUE(s) << s.reason();
  auto load = [&](const char* name) {
    auto image = ImageCodec::loadFile((dir_ / "shots" / name).string());
    EXPECT_TRUE(image) << name;
    return image ? *image : Image();
  };
  // The phone shows the photo, and after the crop the cut-out, 375 points wide
  // from y 188.875, on a screen of scale 2.
  constexpr double kTop = 188.875, kScreenScale = 2;
  const Rect shownOnScreen(0, kTop * kScreenScale, 375 * kScreenScale, 281.25 * kScreenScale);
  // The edit seen on the screen (screen pixels), mapped into the picture, against
  // the edit in the picture.
  auto expectAtPlace = [&](const char* what, const Rect& onScreen, const Image& before, const Image& after) {
    SCOPED_TRACE(what);
    ASSERT_EQ(after.pixelWidth(), before.pixelWidth());
    ASSERT_EQ(after.pixelHeight(), before.pixelHeight());
    const Rect inPicture = changedRect(before, after, Rect(0, 0, before.pixelWidth(), before.pixelHeight()));
    ASSERT_FALSE(onScreen.isEmpty());
    ASSERT_FALSE(inPicture.isEmpty());
    const double f = before.pixelWidth() / 375.0;
    const Rect expected((onScreen.minX() / kScreenScale) * f, (onScreen.minY() / kScreenScale - kTop) * f,
                        onScreen.width() / kScreenScale * f, onScreen.height() / kScreenScale * f);
    const double tx = before.pixelWidth() * 0.01, ty = before.pixelHeight() * 0.01;
    EXPECT_NEAR(inPicture.minX(), expected.minX(), tx) << inPicture << " vs " << expected;
    EXPECT_NEAR(inPicture.maxX(), expected.maxX(), tx) << inPicture << " vs " << expected;
    EXPECT_NEAR(inPicture.minY(), expected.minY(), ty) << inPicture << " vs " << expected;
    EXPECT_NEAR(inPicture.maxY(), expected.maxY(), ty) << inPicture << " vs " << expected;
  };
  auto expectLandsWhereShown = [&](const char* what, const Image& screenBefore, const Image& screenAfter,
                                   const Image& before, const Image& after) {
    expectAtPlace(what, changedRect(screenBefore, screenAfter, shownOnScreen), before, after);
  };
  // The focus tool shows the picture from a copy of its own, drawn a little
  // differently from the editor's: its glass is found on the screen by its grey rim.
  auto greyOnScreen = [&](const Image& screen) {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    for (int y = static_cast<int>(shownOnScreen.minY()); y < static_cast<int>(shownOnScreen.maxY()); ++y)
      for (int x = 0; x < static_cast<int>(shownOnScreen.maxX()); ++x) {
        const Rgba p = pixelAt(screen, x, y);
        if (std::abs(p.r - 128) > 2 || std::abs(p.g - 128) > 2 || std::abs(p.b - 128) > 2) continue;
        left = std::min(left, x);
        right = std::max(right, x + 1);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
    return right > left ? Rect(left, top, right - left, bottom - top) : Rect();
  };

  const Image opened = load("0-opened.png");
  ASSERT_EQ(opened.pixelWidth(), 4000);
  const Image blurred = load("1-blur.png");
  ASSERT_EQ(blurred.pixelWidth(), 4000);
  ASSERT_EQ(blurred.pixelHeight(), 3000);
  expectLandsWhereShown("blur", load("1-blur-before.png"), load("1-blur-after.png"), opened, blurred);
  // The blur is strong: the middle of the stroke is one even grey, no squares left.
  const Rect stroke = changedRect(opened, blurred, Rect(0, 0, 4000, 3000));
  const Point middle(stroke.midX(), stroke.midY());
  int lightest = 0, darkest = 255;
  for (int d = -100; d <= 100; d += 10) {
    const int v = pixelAt(blurred, static_cast<int>(middle.x) + d, static_cast<int>(middle.y) + d / 3).r;
    lightest = std::max(lightest, v);
    darkest = std::min(darkest, v);
  }
  EXPECT_LT(lightest - darkest, 30);

  const Image line1 = load("2-line.png");
  ASSERT_EQ(line1.pixelWidth(), 4000);
  ASSERT_EQ(line1.pixelHeight(), 3000);
  expectLandsWhereShown("line after blur", load("2-line-before.png"), load("2-line-after.png"), blurred, line1);

  const Image focused = load("3-focus.png");
  ASSERT_EQ(focused.pixelWidth(), 4000);
  ASSERT_EQ(focused.pixelHeight(), 3000);
  expectAtPlace("focus", greyOnScreen(load("3-focus-after.png")), line1, focused);

  const Image line2 = load("4-line.png");
  ASSERT_EQ(line2.pixelWidth(), 4000);
  ASSERT_EQ(line2.pixelHeight(), 3000);
  expectLandsWhereShown("line after focus", load("4-line-before.png"), load("4-line-after.png"), focused, line2);

  // The crop's first rectangle, the centred three quarters: its own pixels.
  const Image cropped = load("5-crop.png");
  ASSERT_EQ(cropped.pixelWidth(), 3000);
  ASSERT_EQ(cropped.pixelHeight(), 2250);
  for (int y = 0; y < 2250; y += 37)
    for (int x = 0; x < 3000; x += 41)
      ASSERT_EQ(pixelAt(cropped, x, y), pixelAt(line2, 500 + x, 375 + y)) << x << "," << y;

  const Image line3 = load("6-line.png");
  ASSERT_EQ(line3.pixelWidth(), 3000);
  ASSERT_EQ(line3.pixelHeight(), 2250);
  expectLandsWhereShown("line after crop", load("6-line-before.png"), load("6-line-after.png"), cropped, line3);
}

TEST_F(EditorScriptsTest, TextToolSavesThePictureWithTheTextBurntIn) {
  const Image picture = solidImage(400, 300, Color(0, 0, 0.4, 1));
  const Status s = runE2eScript("text_tool.lvs", picture);
  ASSERT_TRUE(s) << s.reason();
  EXPECT_TRUE(std::filesystem::exists(dir_ / "shots/text.png"));
  auto saved = onlySavedPicture();
  ASSERT_TRUE(saved) << saved.reason();
  ASSERT_EQ(saved->size(), Size(400, 300));
  // The red text lies around y 75 (dragged 70 points up from the middle of the
  // picture shown 281 points high); the rest of the picture is untouched.
  auto isRed = [](const Rgba& p) { return p.r > 200 && p.g < 140 && p.b < 150; };
  int red = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      const Rgba p = shownPixelAt(*saved, x, y);
      if (!isRed(p)) continue;
      ++red;
      ASSERT_TRUE(y > 40 && y < 110) << x << "," << y;
    }
  EXPECT_GT(red, 300);
  EXPECT_TRUE(pixelNear(shownPixelAt(*saved, 10, 290), {0, 0, 102, 255}, 2));
  EXPECT_TRUE(pixelNear(shownPixelAt(*saved, 200, 200), {0, 0, 102, 255}, 2));
}

}  // namespace
}  // namespace lv::test
