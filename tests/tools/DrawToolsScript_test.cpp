// Runs tests/e2e/draw_tools.lvs through the headless host with the real app and
// checks the picture it saves: every stroke where it was drawn, at the
// picture's scale, in the colours and widths chosen, the undone one gone.

#include <gtest/gtest.h>

#include "editor/EditorFixture.h"
#include "platform/graphics/ImageCodec.h"
#include "support/PixelAssert.h"
#include "tools/DrawFixture.h"

namespace lv::test {
namespace {

using DrawToolsScriptTest = EditorTest;

TEST_F(DrawToolsScriptTest, TheSavedPictureHoldsEveryStrokeAtThePicturesScale) {
  const Status s = runE2eScript("draw_tools.lvs", solidImage(750, 502, Color(1, 1, 1, 1)));
  ASSERT_TRUE(s) << s.reason();
  auto saved = onlySavedPicture();
  ASSERT_TRUE(saved) << saved.reason();
  ASSERT_EQ(saved->size(), Size(750, 502));

  // Canvas points, doubled into the picture's pixels.
  struct Spot {
    const char* what;
    Point canvas;
    Rgba color;
  };
  const Rgba stored{181, 56, 71, 255}, black{0, 0, 0, 255}, paper{255, 255, 255, 255};
  const Spot spots[] = {
      {"free hand, 20 above the finger", {70, 50}, stored},
      {"arrow", {90, 120}, stored},
      {"circle's left side", {140, 60}, stored},
      {"rectangle's left side", {200, 140}, stored},
      {"line", {90, 160}, stored},
      {"triangle's dragged side", {80, 241}, stored},
      {"black line, 13 wide", {280, 215 + 6}, black},
      {"the undone stroke", {335, 349 - 204}, paper},
      {"the curve through its middle point", {300, 90}, black},
      {"where the curve ran before it bent", {300, 30}, paper},
  };
  for (const Spot& spot : spots)
    EXPECT_TRUE(pixelNear(
        shownPixelAt(*saved, static_cast<int>(spot.canvas.x * 2), static_cast<int>(spot.canvas.y * 2)), spot.color, 8))
        << spot.what;
  // Width 3 on the canvas is 6 pixels across in the picture: rows 317 to 322
  // for the line at y 160.
  EXPECT_TRUE(pixelNear(shownPixelAt(*saved, 180, 315), paper, 8));
  EXPECT_TRUE(pixelNear(shownPixelAt(*saved, 180, 317), stored, 8));
  EXPECT_TRUE(pixelNear(shownPixelAt(*saved, 180, 322), stored, 8));
  EXPECT_TRUE(pixelNear(shownPixelAt(*saved, 180, 324), paper, 8));
  for (const char* shot : {"shapes.png", "color-pad.png", "curve.png"})
    EXPECT_TRUE(std::filesystem::exists(dir_ / "shots" / shot)) << shot;
  EXPECT_EQ(editor(), nullptr) << "a completed share ends the session";
}

}  // namespace
}  // namespace lv::test
