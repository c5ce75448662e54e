// The undo stack gives back every pushed picture pixel for pixel while holding
// only the newest one whole and the tiles older steps differ in.

#include "editor/UndoImageStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/PixelAssert.h"

namespace lv::test {
namespace {

// A copy of `base` with a square of `side` pixels at (x, y) painted in `value`,
// moved in where it would reach past the picture's edge.
Image withSquare(const Image& base, int x, int y, int side, uint32_t value) {
  std::shared_ptr<Bitmap> copy = base.bitmap()->copy();
  x = std::min(x, base.pixelWidth() - side);
  y = std::min(y, base.pixelHeight() - side);
  for (int row = y; row < y + side; ++row)
    for (int col = x; col < x + side; ++col)
      std::memcpy(copy->mutableData() + row * copy->stride() + col * 4, &value, 4);
  return Image(std::shared_ptr<const Bitmap>(std::move(copy)), base.scale(), base.orientation());
}

std::size_t bytesOf(const Image& image) {
  return static_cast<std::size_t>(image.bitmap()->stride()) * image.pixelHeight();
}

TEST(UndoImageStackTest, EveryStepComesBackPixelForPixelWhileOnlyTheNewestIsHeldWhole) {
  const Image original = gradientImage(1000, 700, 2.0);
  std::vector<Image> expected = {original};
  UndoImageStack stack;
  stack.push(original);
  for (int i = 0; i < 20; ++i) {
    expected.push_back(withSquare(expected.back(), 30 * i + 5, 20 * i + 3, 40, 0xff00ff00u + i));
    stack.push(expected.back());
  }
  // Compare against copies, so the stack cannot hand back the very pictures.
  std::vector<Image> copies;
  for (const Image& e : expected)
    copies.emplace_back(std::shared_ptr<const Bitmap>(e.bitmap()->copy()), e.scale(), e.orientation());
  const Image newest = expected.back();
  expected.clear();

  EXPECT_LE(stack.heldBytes(), bytesOf(newest) * 2) << "twenty small strokes hold less than two pictures";
  ASSERT_EQ(stack.size(), 21u);
  EXPECT_TRUE(imagesNear(stack[7], copies[7], 0));
  EXPECT_EQ(stack[7].scale(), 2.0);
  for (int i = 20; i >= 1; --i) {
    EXPECT_TRUE(imagesNear(stack.back(), copies[i], 0)) << "step " << i;
    stack.pop();
  }
  EXPECT_TRUE(stack.back().isSame(original)) << "a picture still alive elsewhere comes back as itself";
  stack.pop();
  EXPECT_EQ(stack.size(), 1u) << "the bottom step stays";
}

TEST(UndoImageStackTest, PicturesOfAnotherGeometryAreKeptWhole) {
  UndoImageStack stack;
  stack.push(gradientImage(300, 200));
  stack.push(gradientImage(200, 300));  // a quarter turn
  stack.push(gradientImage(200, 300, 2.0));
  const Image turned = stack[1];
  EXPECT_EQ(turned.size(), Size(200, 300));
  stack.pop();
  stack.pop();
  EXPECT_EQ(stack.back().size(), Size(300, 200));
  EXPECT_TRUE(imagesNear(stack.back(), gradientImage(300, 200), 0));
}

TEST(UndoImageStackTest, UndoneStepsComeBackPixelForPixelHeldAsTilesUntilANewPush) {
  const Image original = gradientImage(1000, 700);
  std::vector<Image> copies = {original};
  UndoImageStack stack;
  stack.push(original);
  for (int i = 0; i < 10; ++i) {
    const Image next = withSquare(copies.back(), 60 * i + 5, 40 * i + 3, 40, 0xffff0000u + i);
    stack.push(next);
    // Only copies stay alive here, so the stack must rebuild every picture.
    copies.emplace_back(std::shared_ptr<const Bitmap>(next.bitmap()->copy()), next.scale(), next.orientation());
  }
  for (int i = 0; i < 10; ++i) stack.pop();
  ASSERT_EQ(stack.size(), 1u);
  EXPECT_EQ(stack.redoCount(), 10u);
  EXPECT_LE(stack.heldBytes(), bytesOf(original) * 2) << "ten undone strokes are held as their tiles";

  for (int i = 1; i <= 6; ++i) {
    ASSERT_TRUE(stack.redo());
    EXPECT_TRUE(imagesNear(stack.back(), copies[i], 0)) << "redo " << i;
  }
  // Back and forth again inside the redone steps.
  stack.pop();
  stack.pop();
  EXPECT_TRUE(imagesNear(stack.back(), copies[4], 0));
  ASSERT_TRUE(stack.redo());
  EXPECT_TRUE(imagesNear(stack.back(), copies[5], 0));
  EXPECT_TRUE(imagesNear(stack[2], copies[2], 0));

  // A new step forgets what was undone; so does clear().
  stack.push(withSquare(stack.back(), 900, 600, 50, 0xff0000ffu));
  EXPECT_EQ(stack.redoCount(), 0u);
  EXPECT_FALSE(stack.redo());
  stack.pop();
  EXPECT_EQ(stack.redoCount(), 1u);
  stack.clear();
  EXPECT_FALSE(stack.redo());
}

TEST(UndoImageStackTest, CompanionsComeBackPixelForPixelWhileOnlyTheNewestIsHeldWhole) {
  const Image picture = gradientImage(400, 300);
  std::vector<Image> companions = {gradientImage(320, 200, 2.0)};
  UndoImageStack stack, withoutCompanions;
  stack.push(picture, companions[0]);
  withoutCompanions.push(picture);
  for (int i = 1; i <= 8; ++i) {
    // Step 4 has no companion; step 6 one of another size.
    Image companion;
    if (i == 6)
      companion = gradientImage(160, 100);
    else if (i != 4)
      companion = withSquare(companions[i == 5 ? 3 : i - 1], 30 * i, 15 * i, 20, 0xff00ff00u + i);
    const Image next = withSquare(picture, 40 * i, 30, 10, 0xffff0000u + i);
    stack.push(next, companion);
    withoutCompanions.push(next);
    companions.push_back(companion ? Image(std::shared_ptr<const Bitmap>(companion.bitmap()->copy()), companion.scale())
                                   : Image());
  }
  const std::size_t companionBytes = 320 * 200 * 4;
  // Whole: the newest, the one before another size and the small one.
  EXPECT_LE(stack.heldBytes(), withoutCompanions.heldBytes() + 3 * companionBytes)
      << "older companions are held as their tiles";

  auto expectCompanion = [&](std::size_t step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const Image kept = stack.backCompanion();
    ASSERT_EQ(static_cast<bool>(kept), static_cast<bool>(companions[step]));
    if (kept) {
      EXPECT_TRUE(imagesNear(kept, companions[step], 0));
      EXPECT_EQ(kept.scale(), companions[step].scale());
    }
  };
  for (std::size_t step = 8; step > 0; --step) {
    expectCompanion(step);
    stack.pop();
  }
  expectCompanion(0);
  for (std::size_t step = 1; step <= 5; ++step) {
    ASSERT_TRUE(stack.redo());
    expectCompanion(step);
  }
  stack.pop();
  expectCompanion(4);
  stack.pop();
  expectCompanion(3);
  ASSERT_TRUE(stack.redo());
  ASSERT_TRUE(stack.redo());
  ASSERT_TRUE(stack.redo());
  expectCompanion(6);
}

}  // namespace
}  // namespace lv::test
