// The editing session without a window: its pictures, "Apply", "Undo", "Reset",
// the undo stack's restarts, the picture to share, the display copies it keeps,
// and the end of a session, shown or not.

#include <gtest/gtest.h>

#include "editor/EditorSession.h"
#include "editor/SharedModel.h"
#include "editor/UndoImageStack.h"
#include "imaging/ImageEffects.h"
#include "platform/graphics/ImageContext.h"
#include "support/PixelAssert.h"

namespace lv::test {
namespace {

// A layer of `size` points, transparent but for an opaque square of `color`.
Image layerWithSquare(Size size, Rect at, const Color& color) {
  ImageContext ctx = ImageContext::screen(size);
  ctx.context().setFillColor(color);
  ctx.context().fillRect(at);
  return ctx.takeImage();
}

class EditorSessionModelTest : public ::testing::Test {
 protected:
  UndoImageStack stack_;
  UndoStackHistory history_{stack_};
};

TEST_F(EditorSessionModelTest, ApplyResetAndShareFollowTheTargetPicture) {
  const Image original = gradientImage(40, 30);
  EditorSession session(original, history_);
  ASSERT_EQ(stack_.size(), 1u);
  EXPECT_TRUE(stack_.back().isSame(original));
  EXPECT_TRUE(session.target().isSame(original));

  // "Apply" with nothing to take keeps the (missing) result.
  session.apply(Image());
  EXPECT_FALSE(session.result());

  const Image cropped = gradientImage(20, 10);
  session.apply(cropped);
  session.discardWorkInProgress();
  session.restartUndo();
  EXPECT_TRUE(session.result().isSame(cropped));
  EXPECT_TRUE(session.pictureToShare().isSame(cropped));
  ASSERT_EQ(stack_.size(), 1u);
  EXPECT_TRUE(stack_.back().isSame(cropped));

  // Work in progress comes first, then the result, then the original.
  const Image drawn = gradientImage(20, 10);
  session.setWorkInProgress(drawn);
  EXPECT_TRUE(session.pictureToShare().isSame(drawn));
  session.discardWorkInProgress();
  session.reset();
  session.restartUndo();
  EXPECT_FALSE(session.result());
  EXPECT_TRUE(session.target().isSame(original));
  ASSERT_EQ(stack_.size(), 1u);
  EXPECT_TRUE(stack_.back().isSame(original));
}

TEST_F(EditorSessionModelTest, StrokesStackUpAndUndoStepsBackToTheBottom) {
  const Image original = solidImage(200, 100, Color(1, 1, 1, 1));
  EditorSession session(original, history_);
  const Size shown(100, 50);
  const Image shownFirst = session.displayCopy(original, shown);

  const Image copy1 = session.addLayer(layerWithSquare(shown, {0, 0, 10, 10}, Color(1, 0, 0, 1)), shown);
  const Image first = session.workInProgress();
  const Image copy2 = session.addLayer(layerWithSquare(shown, {90, 40, 10, 10}, Color(0, 0, 1, 1)), shown);
  const Image second = session.workInProgress();
  ASSERT_EQ(stack_.size(), 3u);
  // The full picture holds both strokes, stretched to its size; each display copy is the shown size.
  EXPECT_EQ(second.size(), original.size());
  EXPECT_TRUE(pixelNear(shownPixelAt(second, 5, 5), {255, 0, 0, 255}, 1));
  EXPECT_TRUE(pixelNear(shownPixelAt(second, 195, 95), {0, 0, 255, 255}, 1));
  EXPECT_TRUE(pixelNear(shownPixelAt(first, 195, 95), {255, 255, 255, 255}, 1));
  EXPECT_EQ(copy2.size(), shown);
  EXPECT_TRUE(imagesNear(copy2, scaledToSize(second, shown), 1));

  // Each step back brings its picture and the copy shown with it.
  EXPECT_TRUE(session.undo().isSame(first));
  EXPECT_TRUE(session.displayCopy(first, shown).isSame(copy1));
  EXPECT_TRUE(imagesNear(session.undo(), original, 0));
  EXPECT_TRUE(imagesNear(session.displayCopy(session.target(), shown), shownFirst, 0));
  EXPECT_TRUE(imagesNear(session.undo(), original, 0)) << "the bottom of the stack stays";
  EXPECT_EQ(stack_.size(), 1u);

  // "Apply" takes the work in progress; the stack restarts with it.
  session.apply(session.workInProgress());
  session.discardWorkInProgress();
  session.restartUndo();
  EXPECT_TRUE(imagesNear(session.result(), original, 0));
  EXPECT_EQ(stack_.size(), 1u);
}

TEST_F(EditorSessionModelTest, ACurvePictureIsPushedAsItIs) {
  EditorSession session(gradientImage(30, 30), history_);
  const Image curve = gradientImage(30, 30);
  session.addPicture(curve);
  ASSERT_EQ(stack_.size(), 2u);
  EXPECT_TRUE(stack_.back().isSame(curve));
  EXPECT_TRUE(session.target().isSame(curve));
}

TEST_F(EditorSessionModelTest, ASeededCopyIsKeptByTheOpeningStepOnlyForItsPicture) {
  const Image picture = gradientImage(300, 200);
  const Image copy = scaledToSize(picture, Size(150, 100));
  {
    EditorSession session(picture, history_);
    session.seedDisplayCopy(gradientImage(300, 200), copy);  // another picture: refused
    EXPECT_FALSE(stack_.backCompanion());
    session.seedDisplayCopy(picture, copy);
    EXPECT_TRUE(stack_.backCompanion().isSame(copy));
    EXPECT_TRUE(session.displayCopy(picture, Size(150, 100)).isSame(copy));
    EXPECT_FALSE(session.displayCopy(picture, Size(120, 80)).isSame(copy)) << "another size makes its own";
    session.end();
  }
  EXPECT_TRUE(stack_.empty());
}

TEST_F(EditorSessionModelTest, ASessionThatNeverShowedTakesOnlyItsOwnPictureOff) {
  struct Case {
    const char* name;
    int before;      // pictures already on the stack
    bool pushAfter;  // something else was pushed after the session's original
    std::size_t left;
  };
  const Case cases[] = {{"alone", 0, false, 0}, {"above an earlier picture", 1, false, 1}, {"not on top", 0, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stack_.clear();
    for (int i = 0; i < c.before; ++i) stack_.push(gradientImage(8, 8));
    EditorSession session(gradientImage(16, 16), history_);
    if (c.pushAfter) stack_.push(gradientImage(8, 8));
    session.withdraw();
    EXPECT_EQ(stack_.size(), c.left);
  }
}

TEST_F(EditorSessionModelTest, ByDefaultASessionUsesTheProcessWideStack) {
  UndoImageStack& shared = SharedModel::sharedInstance().tempImages();
  shared.clear();
  const Image picture = gradientImage(10, 10);
  EditorSession session(picture);
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_TRUE(shared.back().isSame(picture));
  session.end();
  EXPECT_TRUE(shared.empty());
}

}  // namespace
}  // namespace lv::test
