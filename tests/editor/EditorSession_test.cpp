// The editor session as a user drives it: opening and fitting, the two
// navigation modes, "Apply", "Undo", "Reset", "Cancel", sharing with and without
// auto-save, and how the session ends for its owner.

#include <gtest/gtest.h>

#include <fstream>

#include "base/InitialSetupHelper.h"
#include "editor/CommonMethodsHelper.h"
#include "editor/EditorFixture.h"
#include "imaging/ImageEffects.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageContext.h"
#include "platform/services/Clipboard.h"
#include "platform/services/ShareSheetController.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "support/FreshApp.h"
#include "support/PixelAssert.h"

namespace lv::test {
namespace {

// A transparent layer of `size` points with an opaque square of `color` at `at`,
// as the shape canvas hands over a stroke.
Image strokeLayer(Size size, Rect at, const Color& color) {
  ImageContext ctx = ImageContext::screen(size);
  ctx.context().setFillColor(color);
  ctx.context().fillRect(at);
  return ctx.takeImage();
}

// Returns a reference to the process-wide stack the editor pushes its steps onto, so each call
// sees the current contents; the tests read it to check which steps a session keeps.
UndoImageStack& undoStack() { return SharedModel::sharedInstance().tempImages(); }

// Adds nothing to EditorTest: launch, open, editor, press, tool, settle, present and host_ all
// come from that fixture.
class EditorSessionTest : public EditorTest {};

TEST_F(EditorSessionTest, FitsThePictureIntoTheAreaAboveTheToolBar) {
  struct Case {
    Size picture;
    Rect shown;  // the picture view's frame inside the picture area
  };
  // Screen 375 x 667, tool bar at y 595: the area is (0, 71, 375, 517). Large
  // pictures shrink to fit; small ones keep their size, centred.
  const Case cases[] = {
      {{1000, 1000}, {0, 71, 375, 375}},
      {{1000, 750}, {0, 118, 375, 281}},
      {{600, 800}, {0, 8.5, 375, 500}},
      {{300, 200}, {37.5, 158.5, 300, 200}},
  };
  launch();
  for (const Case& c : cases) {
    open(solidImage(static_cast<int>(c.picture.width), static_cast<int>(c.picture.height), Color(0.2, 0.4, 0.6, 1)));
    EditorViewController* e = editor();
    EXPECT_EQ(e->tabbarScrollView()->frame(), Rect(0, 595, 375, 72));
    EXPECT_EQ(e->mainContainerScrollView()->frame(), Rect(0, 71, 375, 517));
    // Worked fit in the 375 x 517 area: 1000 x 1000 shrinks by 0.375 to 375 x 375, centred at y
    // (517 - 375) / 2 = 71. 1000 x 750 becomes 375 x 281, at y 118. 600 x 800 shrinks by 0.625
    // (less than 517 / 800) to 375 x 500, at y 8.5. 300 x 200 stays as it is, at x (375 - 300) / 2
    // = 37.5 and y 158.5.
    EXPECT_EQ(e->imageView()->frame(), c.shown) << c.picture;
    // The shown copy is made at the screen's scale, never enlarged.
    EXPECT_EQ(e->imageView()->image().size(), c.shown.size);
    // At scale 2 a copy of 375 x 281 points holds 750 x 562 pixels, which is the pixel size the
    // seeded-copy cases below build by hand.
    EXPECT_EQ(e->imageView()->image().scale(), 2);
    // Each case is cancelled and waited out, so the next case opens into an empty editor slot.
    press("Cancel");
    host_.wait(0.5);
    ASSERT_EQ(editor(), nullptr);
  }
}

TEST_F(EditorSessionTest, ASeededDisplayCopyIsShownOnlyForItsPictureAtItsSize) {
  launch();
  const Image picture = solidImage(1000, 750, Color(0.2, 0.4, 0.6, 1));
  // Known before the screen loads: the phone's area shows the picture 375 x 281.
  EXPECT_EQ(EditorViewController::openingShownSize(picture.size()), Size(375, 281));
  const Image other = solidImage(1000, 750, Color(0.2, 0.4, 0.6, 1));
  struct Case {
    const char* name;
    Image copy;
    const Image* seededFor;
    bool shown;
  };
  // Pixel sizes at scale 2: 750 x 562 matches the 375 x 281 shown size, while 750 x 560 does not.
  // A 375 x 281 copy at scale 1 has the right point size but the wrong scale. `other` has the same
  // size and colour as `picture`, so its refusal shows the copy is matched to a picture by
  // identity, not by pixels.
  const Case cases[] = {
      {"its size", solidImage(750, 562, Color(0, 1, 0, 1), 2), &picture, true},
      {"another size", solidImage(750, 560, Color(0, 1, 0, 1), 2), &picture, false},
      {"another scale", solidImage(375, 281, Color(0, 1, 0, 1), 1), &picture, false},
      {"another picture", solidImage(750, 562, Color(0, 1, 0, 1), 2), &other, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The copy is seeded before present, so it is in place when the screen first fits the picture.
    auto e = EditorViewController::create(picture, std::make_shared<RecordingOwner>());
    e->seedDisplayCopy(*c.seededFor, c.copy);
    present(e);
    const Image shown = e->imageView()->image();
    EXPECT_EQ(shown.isSame(c.copy), c.shown);
    // Whichever copy is accepted or refused, the view shows the picture at 375 x 281 points.
    EXPECT_EQ(shown.size(), Size(375, 281));
    // Refused copies give way to the picture's own.
    EXPECT_TRUE(pixelNear(pixelAt(shown, 10, 10), c.shown ? Rgba{0, 255, 0, 255} : Rgba{51, 102, 153, 255}, 2));
    // Undoing a stroke comes back to the copy shown at the start.
    tool("Draw");
    // The stroke pushes a second step. Undo pops it, and the view goes back to the copy kept with
    // the opening step, which is the seeded one only when it was accepted.
    e->successfullyDrawnTextureDrawnLayer(nullptr, strokeLayer(Size(375, 281), {20, 20, 40, 30}, Color(1, 0, 0, 1)));
    press("Undo");
    EXPECT_TRUE(e->modifiedImage().isSame(picture));
    EXPECT_EQ(e->imageView()->image().isSame(c.copy), c.shown);
    // Still editing: the session ends as when the screen is taken away.
    Application::shared().rootViewController()->dismissViewController(false);
    CommonMethodsHelper::clearSavedImages();
    host_.wait(0.5);
    ASSERT_EQ(editor(), nullptr);
  }
}

TEST_F(EditorSessionTest, ZoomingKeepsASmallPictureCentred) {
  launch();
  open(solidImage(100, 80, Color(1, 0, 0, 1)));
  EditorViewController* e = editor();
  ScrollView& area = *e->mainContainerScrollView();
  // At zoom 2 the 100 x 80 picture becomes 200 x 160. That is still smaller than the 375 x 517
  // area, so its centre sits at (375 / 2, 517 / 2) = (187.5, 258.5).
  area.setZoomScale(2);
  // Content 200 x 160 in a 375 x 517 area: the picture's centre stays in the middle.
  EXPECT_EQ(area.contentSize(), Size(200, 160));
  EXPECT_EQ(e->imageView()->center(), Point(187.5, 258.5));
}

TEST_F(EditorSessionTest, OpensInIdleModeWithTheOriginalOnTheStack) {
  launch();
  const Image picture = gradientImage(120, 90);
  open(picture);
  EditorViewController* e = editor();
  EXPECT_EQ(e->title(), "Edit Mode");
  EXPECT_FALSE(e->isInEditingMode());
  EXPECT_EQ(navigationTitles(), (std::vector<std::string>{"Cancel", "Share", "Reset"}));
  ASSERT_EQ(undoStack().size(), 1u);
  EXPECT_TRUE(undoStack()[0].isSame(e->originalImage()));
  // The target is compared by pixels with tolerance 0, not by identity, while the stack's single
  // step is the editor's own original.
  EXPECT_TRUE(imagesNear(e->getTargetImage(), picture, 0));
}

TEST_F(EditorSessionTest, NavigationButtonsHaveTheirSizesAndFonts) {
  launch();
  open(gradientImage(50, 50));
  tool("Draw");
  EditorViewController* e = editor();
  EXPECT_EQ(navigationTitles(), (std::vector<std::string>{"Editor", "Apply", "space", "Undo"}));
  // Right items count from the right edge inward: [0] is "Apply", [1] is the fixed space and [2]
  // is "Undo". Because of this, "Undo" lies to the left of "Apply".
  auto* apply = dynamic_cast<Button*>(e->navigationItem().rightBarButtonItems()[0]->customView());
  ASSERT_NE(apply, nullptr);
  EXPECT_EQ(apply->frame().size, Size(50, 40));
  EXPECT_EQ(apply->titleFont().size(), 14.4);
  EXPECT_EQ(e->navigationItem().rightBarButtonItems()[1]->width(), 15);
  // "Undo" sits 15 points further in than the right edge of "Apply" would have it.
  View* undo = e->navigationItem().rightBarButtonItems()[2]->customView();
  // With the 15-point space at index 1, the gap from the right edge of "Undo" to the left edge of
  // "Apply" is 8 + 15 = 23 points.
  EXPECT_EQ(apply->frame().x() - (undo->frame().maxX() + 8), 15);
}

TEST_F(EditorSessionTest, ResetRightAfterOpeningKeepsTheOriginalAlone) {
  launch();
  open(gradientImage(64, 48));
  EditorViewController* e = editor();
  // "Reset" with no result in hand leaves the opening step as the stack's only entry and stays in
  // idle mode.
  press("Reset");
  ASSERT_EQ(undoStack().size(), 1u);
  EXPECT_TRUE(undoStack()[0].isSame(e->originalImage()));
  EXPECT_FALSE(e->resultImage());
  EXPECT_FALSE(e->isInEditingMode());
}

TEST_F(EditorSessionTest, ApplyWithNoPadKeepsTheResultAndRestartsTheStack) {
  launch();
  open(gradientImage(64, 48));
  EditorViewController* e = editor();
  tool("Color");  // the colour pad yields nothing, but the bar switches to editing mode
  ASSERT_TRUE(e->isInEditingMode());
  // An 8 x 8 picture is pushed first, so the check below shows that "Apply" restarts the stack and
  // drops it: only the original is left.
  CommonMethodsHelper::saveImageTempraryInArray(gradientImage(8, 8));
  press("Apply");
  EXPECT_FALSE(e->resultImage());
  ASSERT_EQ(undoStack().size(), 1u);
  EXPECT_TRUE(undoStack()[0].isSame(e->originalImage()));
  EXPECT_FALSE(e->isInEditingMode());
}

TEST_F(EditorSessionTest, ShapesStackUpAndUndoStepsBackThroughThem) {
  launch();
  const Image picture = solidImage(750, 300, Color(1, 1, 1, 1));
  open(picture);
  EditorViewController* e = editor();
  tool("Rectangle");
  ASSERT_EQ(navigationTitles(), (std::vector<std::string>{"Editor", "Apply", "space", "Undo"}));

  // Two strokes, as the shape canvas hands them over: layers of the shown
  // picture's size (375 x 150), stretched onto the full picture.
  const Size canvas = e->imageView()->frame().size;
  // 750 x 300 shrinks by 375 / 750 = 0.5 to fit the width, because 517 / 300 would allow more.
  ASSERT_EQ(canvas, Size(375, 150));
  e->successfullyDrawnTextureDrawnLayer(nullptr, strokeLayer(canvas, {0, 0, 25, 25}, Color(1, 0, 0, 1)));
  const Image first = e->modifiedImage();
  e->successfullyDrawnTextureDrawnLayer(nullptr, strokeLayer(canvas, {350, 125, 25, 25}, Color(0, 0, 1, 1)));
  const Image second = e->modifiedImage();
  ASSERT_EQ(undoStack().size(), 3u);
  EXPECT_EQ(second.size(), picture.size());
  // Strokes scale by 2 onto the picture. The red square (0, 0, 25, 25) covers 0 to 50, so point
  // (45, 45) is red. The blue square (350, 125, 25, 25) covers 700 to 750 and 250 to 300, so (705,
  // 255) is blue. (375, 150) lies in neither square and stays white.
  EXPECT_TRUE(pixelNear(shownPixelAt(second, 45, 45), {255, 0, 0, 255}, 1));
  EXPECT_TRUE(pixelNear(shownPixelAt(second, 705, 255), {0, 0, 255, 255}, 1));
  EXPECT_TRUE(pixelNear(shownPixelAt(second, 375, 150), {255, 255, 255, 255}, 1));
  EXPECT_TRUE(pixelNear(shownPixelAt(first, 705, 255), {255, 255, 255, 255}, 1));
  // The view shows the second composite shrunk to the canvas, within 1 per channel.
  EXPECT_TRUE(imagesNear(e->imageView()->image(), scaledToSize(second, canvas), 1));

  press("Undo");
  EXPECT_TRUE(e->modifiedImage().isSame(first));
  press("Undo");
  EXPECT_TRUE(imagesNear(e->modifiedImage(), picture, 0));
  // A third "Undo" finds only the opening step. The step stays, and so does the view's copy of the
  // plain picture.
  press("Undo");
  EXPECT_TRUE(imagesNear(e->modifiedImage(), picture, 0)) << "the bottom of the stack stays";
  EXPECT_EQ(undoStack().size(), 1u);
  EXPECT_TRUE(imagesNear(e->imageView()->image(), scaledToSize(picture, canvas), 1));
}

// How many pixels of two pictures of one pixel size differ by more than `tolerance`
// in a channel.
int pixelsApart(const Image& a, const Image& b, int tolerance) {
  // Loops over `a`'s pixel size and reads `b` at the same points, so `b` must be at least as large
  // in pixels.
  int apart = 0;
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x) {
      // Each 32-bit pixel holds four 8-bit channels, read at shifts 0, 8, 16 and 24. Example:
      // channels 255 and 253 differ by 2, which does not count at tolerance 2.
      const uint32_t p = a.bitmap()->pixel(x, y), q = b.bitmap()->pixel(x, y);
      for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff)) > tolerance) {
          ++apart;
          // A pixel counts once however many of its channels differ.
          break;
        }
    }
  return apart;
}

TEST_F(EditorSessionTest, OnALargePhotoTheShownCopyFollowsStrokesAndUndo) {
  launch();
  const Image photo = gradientImage(1500, 600);
  open(photo);
  EditorViewController* e = editor();
  tool("Draw");
  const Size canvas = e->imageView()->frame().size;
  // 1500 x 600 shrinks by 0.25 to 375 x 150.
  ASSERT_EQ(canvas, Size(375, 150));
  const Image shownBefore = e->imageView()->image();
  e->successfullyDrawnTextureDrawnLayer(nullptr, strokeLayer(canvas, {20, 20, 40, 30}, Color(1, 0, 0, 1)));
  // A bitmap copy of the first composite is kept to compare against after "Undo".
  const Image firstCopy(std::shared_ptr<const Bitmap>(e->modifiedImage().bitmap()->copy()));
  e->successfullyDrawnTextureDrawnLayer(nullptr, strokeLayer(canvas, {200, 60, 50, 50}, Color(0, 0, 1, 0.5)));
  // What shows is the composite shrunk to the shown size: the same but on the
  // strokes' edges, which shrinking the composite blends (a band two pixels wide:
  // 1360 pixels around the two strokes, of 225,000).
  const Image shown = e->imageView()->image();
  // 375 points at scale 2 give 750 pixels.
  ASSERT_EQ(shown.pixelWidth(), 750);
  EXPECT_LE(pixelsApart(shown, scaledToSize(e->modifiedImage(), canvas), 2), 1400);
  press("Undo");
  EXPECT_TRUE(imagesNear(e->modifiedImage(), firstCopy, 0));
  EXPECT_TRUE(imagesNear(scaledToSize(e->modifiedImage(), canvas), scaledToSize(firstCopy, canvas), 0));
  // After one "Undo" the shown copy may differ from the shrunk composite in at most 600 pixels,
  // since only the red stroke's edge is left.
  EXPECT_LE(pixelsApart(e->imageView()->image(), scaledToSize(e->modifiedImage(), canvas), 2), 600);
  press("Undo");
  // A second "Undo" brings back the exact copy shown before any stroke, compared at tolerance 0.
  EXPECT_TRUE(imagesNear(e->imageView()->image(), shownBefore, 0));
}

TEST_F(EditorSessionTest, ApplyAfterTwoShapesMakesTheSecondCompositeTheResult) {
  launch();
  open(solidImage(100, 100, Color(1, 1, 1, 1)));
  EditorViewController* e = editor();
  tool("Draw");
  const Size canvas = e->imageView()->frame().size;
  e->successfullyDrawnTextureDrawnLayer(nullptr, strokeLayer(canvas, {0, 0, 10, 10}, Color(0, 1, 0, 1)));
  e->successfullyDrawnTextureDrawnLayer(nullptr, strokeLayer(canvas, {50, 50, 10, 10}, Color(0, 0, 0, 1)));
  const Image second = e->modifiedImage();
  press("Apply");
  // "Apply" makes the second composite itself the result, clears the work in progress and restarts
  // the stack with the result as its one step.
  EXPECT_TRUE(e->resultImage().isSame(second));
  EXPECT_FALSE(e->modifiedImage());
  ASSERT_EQ(undoStack().size(), 1u);
  EXPECT_TRUE(undoStack()[0].isSame(second));
  // "Reset" goes back to the original picture.
  press("Reset");
  // With the result cleared, the target falls back to the original.
  EXPECT_FALSE(e->resultImage());
  EXPECT_TRUE(e->getTargetImage().isSame(e->originalImage()));
}

TEST_F(EditorSessionTest, CancelEndsTheSessionAndTellsTheOwner) {
  launch();
  auto owner = std::make_shared<RecordingOwner>();
  std::weak_ptr<EditorViewController> weak;
  {
    // The editor is held strongly only inside this block, so after dismissal `weak` expires unless
    // something else still holds it.
    auto e = EditorViewController::create(gradientImage(40, 30), owner);
    weak = e;
    present(e);
  }
  press("Cancel");
  host_.wait(0.5);
  EXPECT_EQ(owner->cancelled, 1);
  // The owner is told exactly once, with no sender, and "done" is never called.
  EXPECT_EQ(owner->cancelSender, nullptr);
  EXPECT_EQ(owner->done, 0);
  EXPECT_TRUE(undoStack().empty());
  EXPECT_EQ(editor(), nullptr);
  EXPECT_TRUE(weak.expired()) << "the dismissed editor lets go of its owner and goes away";
}

TEST_F(EditorSessionTest, ShareWithAutoSaveThenCancelWritesOnceAndStays) {
  launch();
  // Auto-save is turned on, so closing the sheet writes the picture once to the library.
  InitialSetupHelper::setSaveImageAutomaticallyValue(1);
  auto owner = std::make_shared<RecordingOwner>();
  auto e = EditorViewController::create(gradientImage(60, 40), owner);
  present(e);
  press("Share");
  settle();
  auto* sheet = dynamic_cast<ShareSheetController*>(e->activityViewController());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(e->presentedViewController(), nullptr);
  // The sheet is presented by the navigation controller, not by the editor.
  EXPECT_TRUE(e->navigationController()->presentedViewController() == sheet);
  press("Cancel");
  settle();
  auto saved = onlySavedPicture();
  ASSERT_TRUE(saved) << saved.reason();
  EXPECT_TRUE(imagesNear(*saved, gradientImage(60, 40), 0));
  EXPECT_EQ(editor(), e.get()) << "the editor stays open";
  EXPECT_EQ(owner->done + owner->cancelled, 0);
  // The session goes on with its opening step still on the stack.
  EXPECT_EQ(undoStack().size(), 1u);
}

TEST_F(EditorSessionTest, AutoSaveOffWritesNothing) {
  launch();
  open(gradientImage(20, 20));
  EditorViewController* e = editor();
  press("Share");
  settle();
  ASSERT_NE(e->activityViewController(), nullptr);
  ASSERT_TRUE(e->navigationController()->presentedViewController() == e->activityViewController());
  // The sheet's "Cancel", not the editor's.
  press("Cancel");
  settle();
  EXPECT_EQ(e->navigationController()->presentedViewController(), nullptr);
  EXPECT_EQ(editor(), e);
  // Auto-save is not set here, so the sheet's "Cancel" writes nothing to the library folder.
  EXPECT_TRUE(filesIn(libraryFolder()).empty());
}

TEST_F(EditorSessionTest, CompletedShareEndsTheSession) {
  struct Case {
    const char* activity;
    bool writesLibrary;
    bool writesShareFolder;
  };
  const Case cases[] = {{"Copy", false, false}, {"Save Image", true, false}, {"Save to Files", false, true}};
  launch();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.activity);
    auto owner = std::make_shared<RecordingOwner>();
    const Image picture = gradientImage(30, 20);
    auto e = EditorViewController::create(picture, owner);
    present(e);
    // The clipboard's change count is read before sharing, so the "Copy" case can check that it
    // rose by exactly one.
    const unsigned copies = Clipboard::general().changeCount();
    press("Share");
    settle();
    press(c.activity);
    settle();
    EXPECT_EQ(owner->done, 1);
    EXPECT_EQ(owner->doneSender, nullptr);
    // A completed share ends the session through "done" with no sender and no image, and empties
    // the stack.
    EXPECT_FALSE(owner->doneImage);
    EXPECT_TRUE(undoStack().empty());
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(filesIn(libraryFolder()).size(), c.writesLibrary ? 1u : 0u);
    EXPECT_EQ(filesIn(shareFolder()).size(), c.writesShareFolder ? 1u : 0u);
    if (std::string(c.activity) == "Copy") {
      EXPECT_EQ(Clipboard::general().changeCount(), copies + 1);
      EXPECT_TRUE(imagesNear(Clipboard::general().image(), picture, 0));
    }
    // The written files are removed, so the next case's counts start from zero.
    for (const auto& f : filesIn(libraryFolder())) std::filesystem::remove(f);
    for (const auto& f : filesIn(shareFolder())) std::filesystem::remove(f);
  }
}

TEST_F(EditorSessionTest, AFailedActivityShowsWhyAndTheShareGoesOn) {
  // The share folder lies under a plain file: it cannot be made.
  { std::ofstream(dir_ / "blocker") << "x"; }
  // A plain file stands where a parent folder should be, so making the share folder fails.
  host_.setShareFolder(dir_ / "blocker" / "share");
  launch();
  auto owner = std::make_shared<RecordingOwner>();
  auto e = EditorViewController::create(gradientImage(30, 20), owner);
  present(e);
  press("Share");
  settle();
  press("Save to Files");
  settle();
  AlertController* alert = Application::shared().visibleAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->alertTitle(), "Alert");
  EXPECT_NE(alert->message().find("cannot be created"), std::string::npos) << alert->message();
  press("OK");
  settle();
  // The failed activity neither ends the session nor closes the sheet. After the alert, the
  // sheet's "Cancel" still leaves the editor open.
  EXPECT_EQ(owner->done, 0);
  EXPECT_EQ(editor(), e.get());
  ASSERT_NE(e->activityViewController(), nullptr);
  EXPECT_TRUE(e->navigationController()->presentedViewController() == e->activityViewController())
      << "the sheet stays open for another choice";
  press("Cancel");
  settle();
  EXPECT_EQ(editor(), e.get());
  // Restores the fixture's share folder for the tests that follow.
  host_.setShareFolder(shareFolder());
}

TEST_F(EditorSessionTest, AFileThatCannotBeReadGivesTheSorryAlert) {
  launch();
  { std::ofstream(dir_ / "notes.jpg") << "not a picture"; }
  // The file has a picture's extension but not a picture's content. Opening it returns a failing
  // status and shows the alert, and no editor or stack step is made.
  const Status opened = host_.app()->openPictureFile(dir_ / "notes.jpg");
  EXPECT_FALSE(opened);
  host_.wait(0.5);
  AlertController* alert = Application::shared().visibleAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->alertTitle(), "We're Sorry");
  EXPECT_EQ(alert->message(), "We were unable to fetch image. Please try again.");
  EXPECT_EQ(editor(), nullptr);
  EXPECT_TRUE(undoStack().empty());
}

TEST_F(EditorSessionTest, HidingTheNavigationBarForTheTextPad) {
  launch();
  open(gradientImage(40, 40));
  EditorViewController* e = editor();
  NavigationBar* bar = e->navigationController()->navigationBar();
  e->hideNavigationBar(true);
  // Waits so the bar's movement has finished before its frame is read.
  host_.wait(0.3);
  EXPECT_EQ(e->title(), "");
  EXPECT_EQ(e->navigationItem().leftBarButtonItem(), nullptr);
  EXPECT_TRUE(e->navigationItem().rightBarButtonItems().empty());
  // Hidden, the bar moves up to y -24; shown again, it comes back to y 20.
  EXPECT_EQ(bar->frame().y(), -24);
  e->hideNavigationBar(false);
  host_.wait(0.3);
  EXPECT_EQ(e->title(), "Edit Mode");
  // The bar comes back with the editing mode's "Editor" and "Apply", not the idle titles it had
  // before hiding.
  EXPECT_EQ(navigationTitles(), (std::vector<std::string>{"Editor", "Apply"}));
  EXPECT_EQ(bar->frame().y(), 20);
}

TEST_F(EditorSessionTest, TurningTheDeviceRefitsThePicture) {
  launch();
  open(solidImage(1000, 1000, Color(0, 0, 0, 1)));
  host_.rotate(true);
  host_.wait(0.5);
  EditorViewController* e = editor();
  // Landscape 667 x 375: the tool bar stays at the bottom, the area shrinks.
  EXPECT_EQ(e->tabbarScrollView()->frame(), Rect(0, 303, 667, 72));
  EXPECT_EQ(e->mainContainerScrollView()->frame(), Rect(0, 71, 667, 225));
  EXPECT_EQ(e->imageView()->frame(), Rect(221, 0, 225, 225));
  host_.rotate(false);
  host_.wait(0.5);
  EXPECT_EQ(e->imageView()->frame(), Rect(0, 71, 375, 375));
}

TEST_F(EditorSessionTest, OnTheIPadTheShareSheetIsAPopoverAtTheShareButton) {
  test::freshApp("ipad");
  launch();
  open(gradientImage(64, 48));
  EditorViewController* e = editor();
  // Share, an inactive spacer, reset; 60-point buttons; an 88-point tool bar.
  EXPECT_EQ(navigationTitles(), (std::vector<std::string>{"Cancel", "Share", "", "Reset"}));
  View* spacer = e->navigationItem().rightBarButtonItems()[1]->customView();
  EXPECT_EQ(spacer->frame().size, Size(10, 30));
  // The spacer is a disabled button, so it shows but takes no taps.
  EXPECT_FALSE(dynamic_cast<Button*>(spacer)->isEnabled());
  EXPECT_EQ(e->navigationItem().leftBarButtonItem()->customView()->frame().size, Size(60, 40));
  // The 88-point tool bar sits at the bottom of the 1024-point height: 1024 - 88 = 936.
  EXPECT_EQ(e->tabbarScrollView()->frame(), Rect(0, 936, 768, 88));
  EXPECT_EQ(e->tabbarScrollView()->subviews()[0]->frame(), Rect(0, 4, 54, 80));

  press("Share");
  settle();
  ShareSheetController* sheet = e->activityViewController();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->modalPresentationStyle(), ModalPresentationStyle::Popover);
  PopoverPresentationController* popover = e->popoverController();
  ASSERT_NE(popover, nullptr);
  View* navView = e->navigationController()->view().get();
  View* share = e->navigationItem().rightBarButtonItems()[0]->customView();
  EXPECT_EQ(popover->sourceView(), navView);
  // The popover is anchored to the share button's bounds in the navigation view's coordinates.
  EXPECT_EQ(popover->sourceRect(), share->convertRectToView(share->bounds(), navView));
  EXPECT_EQ(popover->delegate(), e);

  Rect rect;
  View* inView = nullptr;
  // `rect` and `inView` are filled by the call. The popover is pointed at a 1 x 1 rect at the
  // middle of the share button's bottom edge.
  e->popoverPresentationControllerWillRepositionPopoverToRectInView(*popover, rect, inView);
  const Rect shareFrame = share->convertRectToView(share->bounds(), navView);
  EXPECT_EQ(rect, Rect(shareFrame.midX(), shareFrame.maxY(), 1, 1));
  EXPECT_EQ(inView, navView);

  // A tap outside the popover closes it; the session goes on.
  host_.tap({100, 700});
  settle();
  EXPECT_EQ(e->navigationController()->presentedViewController(), nullptr);
  EXPECT_EQ(editor(), e);
}

}  // namespace
}  // namespace lv::test
