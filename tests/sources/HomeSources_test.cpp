// Pictures reaching the editor from the home screen: the photo library picker
// (full screen on the phone, a popover on the pad), files from outside the app,
// the camera without a camera, and the end of an editing session.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>
#include <vips/vips8>

#include "HomeFixture.h"
#include "editor/EditorViewController.h"
#include "editor/UndoHistory.h"
#include "imaging/ImageEffects.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageContext.h"
#include "platform/screens/ImagePickerController.h"
#include "platform/screens/ReviewPromptSheet.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "sources/PictureFileDecode.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

using test::HomeTest;

// A 40 x 20 JPEG, blue with a red 10 x 10 block at the top-left of the stored
// pixels, tagged "turn a quarter clockwise to show" (EXIF orientation 6): shown
// upright it is 20 x 40 with the red block at the top-right.
std::filesystem::path writeTurnedJpeg(const test::TempDir& dir) {
  ImageContext ctx = ImageContext::unit({40, 20});
  ctx.context().setFillColor(Color(0, 0, 1, 1));
  ctx.context().fillRect({0, 0, 40, 20});
  ctx.context().setFillColor(Color(1, 0, 0, 1));
  ctx.context().fillRect({0, 0, 10, 10});
  const std::filesystem::path plain = dir / "plain.jpg";
  EXPECT_TRUE(ImageCodec::saveJpeg(ctx.takeImage(), plain.string(), 95));
  vips::VImage loaded = vips::VImage::new_from_file(plain.c_str()).copy();
  loaded.set("orientation", 6);
  const std::filesystem::path turned = dir / "turned.jpg";
  loaded.jpegsave(turned.c_str());
  return turned;
}

EditorViewController* presentedEditor(ViewController* top) {
  auto* nav = dynamic_cast<NavigationController*>(top);
  return nav ? dynamic_cast<EditorViewController*>(nav->topViewController()) : nullptr;
}

void expectUprightTurnedPicture(const Image& picture) {
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.orientation(), Orientation::Up);
  EXPECT_EQ(picture.size(), (Size{20, 40}));
  EXPECT_TRUE(test::pixelNear(test::shownPixelAt(picture, 15, 4), {255, 0, 0, 255}, 40));
  EXPECT_TRUE(test::pixelNear(test::shownPixelAt(picture, 4, 4), {0, 0, 255, 255}, 40));
}

TEST_F(HomeTest, PhonePickerHandsTheUprightPictureToTheEditorOnceItHasGone) {
  launch("phone");
  const auto file = writeTurnedJpeg(dir_);
  ASSERT_TRUE(host().press("Photo Library"));
  // The phone leaves the intro as soon as the library is chosen.
  EXPECT_EQ(home().viewIntro(), nullptr);
  EXPECT_TRUE(storedSecondRun());
  host().wait(0.5);
  auto* picker = dynamic_cast<ImagePickerController*>(top());
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->sourceType(), ImagePickerControllerSourceType::PhotoLibrary);
  EXPECT_EQ(ImagePickerController::visiblePicker(), picker);

  ASSERT_TRUE(host().app()->openPictureFile(file));
  EXPECT_EQ(presentedEditor(top()), nullptr);  // not before the picker has gone
  host().wait(1.0);
  EditorViewController* editor = presentedEditor(top());
  ASSERT_NE(editor, nullptr);
  expectUprightTurnedPicture(editor->originalImage());
  EXPECT_EQ(editor->delegate(), static_cast<EditorViewControllerDelegate*>(&home()));
}

TEST_F(HomeTest, CancellingThePickerLeavesTheHomeScreen) {
  launch("phone", true);
  ASSERT_TRUE(host().press("Photo Library"));
  host().wait(0.5);
  ASSERT_TRUE(host().press("Cancel"));
  host().wait(0.5);
  EXPECT_EQ(top(), rootNavigation());
  EXPECT_EQ(ImagePickerController::visiblePicker(), nullptr);
}

TEST_F(HomeTest, PadLibraryPopoverKeepsTheIntroUntilAPictureComesBack) {
  launch("ipad");
  ASSERT_TRUE(host().press("Photo Library"));
  host().wait(0.5);
  auto* picker = dynamic_cast<ImagePickerController*>(top());
  ASSERT_NE(picker, nullptr);
  ASSERT_NE(home().popOver(), nullptr);
  EXPECT_EQ(picker->modalPresentationStyle(), ModalPresentationStyle::Popover);
  EXPECT_EQ(home().popOver()->arrowDirection(), PopoverArrowDirection::Down);
  EXPECT_LT(home().popOver()->popoverFrame().maxY(), home().btnGallery()->frame().y());
  EXPECT_NE(home().viewIntro(), nullptr);

  ASSERT_TRUE(host().press("Cancel"));
  host().wait(0.5);
  EXPECT_EQ(top(), rootNavigation());
  EXPECT_NE(home().viewIntro(), nullptr);
  EXPECT_EQ(home().popOver(), nullptr);
  EXPECT_FALSE(storedSecondRun());

  ASSERT_TRUE(host().press("Photo Library"));
  host().wait(0.5);
  // The popover follows the library button when the pad turns.
  host().rotate(true);
  host().wait(0.5);
  const Rect gallery = home().btnGallery()->frame();
  EXPECT_NEAR(home().popOver()->sourceRect().midX(), gallery.midX(), 1);
  EXPECT_EQ(home().popOver()->sourceRect().y(), gallery.y());
  EXPECT_LT(home().popOver()->popoverFrame().maxY(), gallery.y());

  ASSERT_TRUE(host().app()->openPictureFile(writeTurnedJpeg(dir_)));
  EXPECT_EQ(home().viewIntro(), nullptr);
  EXPECT_TRUE(storedSecondRun());
  EXPECT_EQ(home().popOver(), nullptr);
  host().wait(1.0);
  ASSERT_NE(presentedEditor(top()), nullptr);
}

TEST_F(HomeTest, AFileFromOutsideOpensInTheEditorAsAPickedPicture) {
  launch("phone");
  ASSERT_TRUE(host().app()->openPictureFile(writeTurnedJpeg(dir_)));
  host().wait(1.0);
  EXPECT_EQ(home().viewIntro(), nullptr);
  EXPECT_TRUE(storedSecondRun());
  EditorViewController* editor = presentedEditor(top());
  ASSERT_NE(editor, nullptr);
  expectUprightTurnedPicture(editor->originalImage());

  // The editor covers the home screen: another file has nowhere to go.
  EXPECT_FALSE(host().app()->openPictureFile(writeTurnedJpeg(dir_)));
}

TEST_F(HomeTest, AFileThatIsNoPictureShowsTheSorryAlertAndLeavesTheHomeScreen) {
  const std::filesystem::path codec = std::filesystem::path(LV_TEST_DATA) / "codec";
  // A file whose header cannot be read fails at once; a damaged picture behind a
  // good header fails when its decode, off the main thread, is over.
  const struct {
    std::filesystem::path file;
    bool failsAtOnce;
  } cases[] = {{codec / "not-a-picture.jpg", true},
               {codec / "truncated.jpg", false},
               {codec / "empty.jpg", true},
               {codec / "no-such-file.jpg", true},
               {codec, true}};
  for (const auto& [file, failsAtOnce] : cases) {
    SCOPED_TRACE(file.filename().string());
    launch("phone");
    const Status opened = host().app()->openPictureFile(file);
    EXPECT_EQ(static_cast<bool>(opened), !failsAtOnce);
    if (!opened) {
      EXPECT_NE(opened.reason().find(file.string()), std::string::npos) << opened.reason();
    }
    host().wait(0.5);
    auto* alert = dynamic_cast<AlertController*>(top());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), "We're Sorry");
    EXPECT_EQ(alert->message(), "We were unable to fetch image. Please try again.");
    EXPECT_EQ(alert->actionTitles(), std::vector<std::string>{"OK"});
    // Nothing else happened: the intro is still due.
    EXPECT_NE(home().viewIntro(), nullptr);
    EXPECT_FALSE(storedSecondRun());
    EXPECT_FALSE(host().app()->openPictureFile(file));  // the alert covers the screen

    ASSERT_TRUE(host().press("OK"));
    host().wait(0.5);
    EXPECT_EQ(top(), rootNavigation());
  }
}

TEST_F(HomeTest, ABadFileFromThePickerClosesItAndShowsTheSorryAlert) {
  launch("phone", true);
  ASSERT_TRUE(host().press("Photo Library"));
  host().wait(0.5);
  EXPECT_FALSE(host().app()->openPictureFile(std::filesystem::path(LV_TEST_DATA) / "codec" / "truncated.jpg"));
  host().wait(1.0);
  auto* alert = dynamic_cast<AlertController*>(top());
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->alertTitle(), "We're Sorry");
  EXPECT_EQ(alert->presentingViewController(), rootNavigation());
}

TEST_F(HomeTest, CameraWithoutACameraSaysSoAndTheBarButtonsOpenTheirScreens) {
  launch("phone");
  ASSERT_TRUE(host().press("Camera"));
  EXPECT_EQ(home().viewIntro(), nullptr);
  host().wait(0.5);
  auto* alert = dynamic_cast<AlertController*>(top());
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->alertTitle(), "Alert");
  EXPECT_EQ(alert->message(), "No camera is available on this device.");
  ASSERT_TRUE(host().press("OK"));
  host().wait(0.5);

  // The settings and more-apps screens, each in a navigation stack of its own,
  // full screen, closed with "Done".
  for (const char* label : {"Settings", "More Apps"}) {
    ASSERT_TRUE(host().press(label)) << label;
    host().wait(0.5);
    auto* nav = dynamic_cast<NavigationController*>(top());
    ASSERT_NE(nav, nullptr) << label;
    EXPECT_EQ(nav->presentingViewController(), rootNavigation()) << label;
    EXPECT_EQ(nav->modalPresentationStyle(), ModalPresentationStyle::FullScreen) << label;
    ASSERT_TRUE(host().press("Done")) << label;
    host().wait(0.5);
    EXPECT_EQ(top(), rootNavigation()) << label;
  }
  // The web page capture screen opens over the home screen.
  ASSERT_TRUE(host().press("Web"));
  host().wait(0.5);
  EXPECT_NE(top(), rootNavigation());
}

// A 1600 x 1200 photo-like JPEG tagged EXIF orientation 6: soft gradients,
// overlapping translucent discs and a few thin lines.
std::filesystem::path writeTurnedPhoto(const test::TempDir& dir) {
  ImageContext ctx = ImageContext::unit({1600, 1200});
  GraphicsContext& gc = ctx.context();
  for (int band = 0; band < 40; ++band) {
    gc.setFillColor(Color(0.2 + band * 0.015, 0.5 - band * 0.008, 0.3 + band * 0.01, 1));
    gc.fillRect({band * 40.0, 0, 40, 1200});
  }
  for (int i = 0; i < 12; ++i) {
    gc.setFillColor(Color(0.9 - i * 0.06, 0.2 + i * 0.05, 0.5, 0.6));
    gc.fillPath(Path::oval({100.0 + i * 110, 150.0 + (i % 4) * 220, 260, 260}));
  }
  gc.setStrokeColor(Color(1, 1, 1, 1));
  gc.setLineWidth(6);
  for (int i = 0; i < 5; ++i) gc.strokePath(Path::polyline({{0, 100.0 + i * 230}, {1600, 300.0 + i * 180}}));
  const std::filesystem::path plain = dir / "photo-plain.jpg";
  EXPECT_TRUE(ImageCodec::saveJpeg(ctx.takeImage(), plain.string(), 92));
  vips::VImage loaded = vips::VImage::new_from_file(plain.c_str()).copy();
  loaded.set("orientation", 6);
  const std::filesystem::path turned = dir / "photo-turned.jpg";
  loaded.jpegsave(turned.c_str(), vips::VImage::option()->set("Q", 92));
  return turned;
}

TEST_F(HomeTest, APhotoFileIsShownFromAReducedDecodeLikeTheShrunkPicture) {
  launch("phone");
  ASSERT_TRUE(host().app()->openPictureFile(writeTurnedPhoto(dir_)));
  host().wait(1.0);
  EditorViewController* editor = presentedEditor(top());
  ASSERT_NE(editor, nullptr);
  // The editor works on the whole upright picture.
  const Image& picture = editor->originalImage();
  EXPECT_EQ(picture.orientation(), Orientation::Up);
  EXPECT_EQ(picture.size(), Size(1200, 1600));

  // The picture view shows a copy of the size and scale the editor would have
  // made by shrinking the picture, and close to it: on average within 1 level
  // per channel, 99.5% of the pixels within 16 levels and every one within 32
  // (the two resampling filters differ only at sharp edges). It is no copy of
  // that shrunk picture.
  const Size fitted = EditorViewController::openingShownSize(picture.size());
  const Image shown = editor->imageView()->image();
  const Image shrunk = scaledToSize(picture, fitted);
  ASSERT_EQ(shown.pixelWidth(), shrunk.pixelWidth());
  ASSERT_EQ(shown.pixelHeight(), shrunk.pixelHeight());
  EXPECT_EQ(shown.scale(), shrunk.scale());
  EXPECT_EQ(shown.orientation(), Orientation::Up);
  double total = 0;
  int far = 0, worstOfAll = 0;
  const int w = shown.pixelWidth(), h = shown.pixelHeight();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const test::Rgba a = test::pixelAt(shown, x, y), b = test::pixelAt(shrunk, x, y);
      const int worst = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
      total += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
      if (worst > 16) ++far;
      worstOfAll = std::max(worstOfAll, worst);
    }
  }
  const double mean = total / (3.0 * w * h);
  EXPECT_GT(mean, 0.0) << "the picture was shrunk after its decode";
  EXPECT_LE(mean, 1.0);
  EXPECT_LE(far, w * h / 200) << "mean " << mean << ", largest difference " << worstOfAll;
  EXPECT_LE(worstOfAll, 32);
}

// How many pixels of two pictures of the same pixel size differ by more than
// `tolerance` in some channel.
int pixelsApart(const Image& a, const Image& b, int tolerance) {
  EXPECT_EQ(a.pixelWidth(), b.pixelWidth());
  EXPECT_EQ(a.pixelHeight(), b.pixelHeight());
  int apart = 0;
  for (int y = 0; y < std::min(a.pixelHeight(), b.pixelHeight()); ++y)
    for (int x = 0; x < std::min(a.pixelWidth(), b.pixelWidth()); ++x)
      if (!test::pixelNear(test::pixelAt(a, x, y), test::pixelAt(b, x, y), tolerance)) ++apart;
  return apart;
}

// Holds back the whole pictures decoded behind a first frame, for as long as
// it lives, so a test can look at the first frame.
class WholePictureHold {
 public:
  WholePictureHold() {
    HomeViewController::wholePictureHandOff() = [this](std::function<void()> step) { held_.push_back(step); };
  }
  ~WholePictureHold() { HomeViewController::wholePictureHandOff() = nullptr; }
  size_t count() const { return held_.size(); }
  // Lets the held pictures through, in the order they came.
  void release() {
    auto held = std::move(held_);
    held_.clear();
    for (auto& step : held) step();
  }

 private:
  std::vector<std::function<void()>> held_;
};

// On the desktop a photo shows from a reduced decode while its whole picture is
// still being decoded; a tool tapped meanwhile waits for it, with the activity
// indicator, and then works on the whole upright picture: the edit is the one
// made on the picture opened the usual way.
TEST_F(HomeTest, DesktopShowsAPhotosFirstFrameAndATapWaitsForTheWholePicture) {
  WholePictureHold hold;
  launch("desktop", true);
  const std::filesystem::path file = writeTurnedPhoto(dir_);
  ASSERT_TRUE(host().app()->openPictureFile(file));
  host().wait(1.0);
  EditorViewController* editor = presentedEditor(top());
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(hold.count(), 1u);
  EXPECT_TRUE(editor->awaitsPicture());
  EXPECT_TRUE(editor->originalImage().isNull());

  // The first frame: upright, at the place and size the whole picture takes,
  // and within a level or two of that picture shrunk (as the test above).
  const Result<Image> whole = ImageCodec::loadFile(file.string());
  ASSERT_TRUE(whole.ok()) << whole.reason();
  const Image upright = fixOrientation(*whole);
  const Size fitted = EditorViewController::openingShownSize(upright.size());
  EXPECT_EQ(editor->imageView()->frame().size, fitted);
  const Image firstFrame = editor->imageView()->image();
  const Image shrunk = scaledToSize(upright, fitted);
  EXPECT_LE(pixelsApart(firstFrame, shrunk, 32), firstFrame.pixelWidth() * firstFrame.pixelHeight() / 200);

  // A tool tapped now waits: nothing opens, the bar stays idle, the indicator turns.
  ASSERT_TRUE(host().tool("Rotate"));
  auto* indicator = dynamic_cast<ActivityIndicator*>(editor->pictureIndicator());
  ASSERT_NE(indicator, nullptr);
  EXPECT_TRUE(indicator->isAnimating());
  EXPECT_FALSE(indicator->isHidden());
  EXPECT_NE(indicator->window(), nullptr);
  EXPECT_EQ(indicator->accessibilityLabel(), EditorViewController::kPictureIndicatorLabel);
  EXPECT_EQ(editor->toolPadForTool("Rotate"), nullptr);
  EXPECT_FALSE(editor->isInEditingMode());
  EXPECT_FALSE(host().press("Apply"));

  // The whole picture comes in: it is the original, the copy shown stays, the
  // indicator goes and the waiting tap opens the tool.
  hold.release();
  host().wait(0.5);
  EXPECT_FALSE(editor->awaitsPicture());
  ASSERT_EQ(editor->originalImage().size(), upright.size());
  EXPECT_EQ(editor->originalImage().orientation(), Orientation::Up);
  EXPECT_EQ(pixelsApart(editor->originalImage(), upright, 0), 0);
  EXPECT_TRUE(editor->session().displayCopy(editor->originalImage(), fitted).isSame(firstFrame));
  EXPECT_FALSE(indicator->isAnimating());
  EXPECT_EQ(indicator->window(), nullptr);
  ASSERT_NE(editor->toolPadForTool("Rotate"), nullptr);
  EXPECT_TRUE(editor->isInEditingMode());

  // The edit is made on the whole picture, pixel for pixel as on the picture
  // opened at once.
  ASSERT_TRUE(host().press("Rotate Right"));
  ASSERT_TRUE(host().press("Apply"));
  const Image expected = imageRotatedByDegrees(upright, 90);
  ASSERT_EQ(editor->resultImage().size(), Size(1600, 1200));
  EXPECT_EQ(pixelsApart(editor->resultImage(), expected, 0), 0);
}

// "Cancel" while the whole picture is still decoding ends the session: the
// picture that comes later is dropped, and the undo stack stays empty for the
// next session.
TEST_F(HomeTest, DesktopFirstFrameCancelledBeforeTheWholePictureLeavesNothingBehind) {
  WholePictureHold hold;
  launch("desktop", true);
  ASSERT_TRUE(host().app()->openPictureFile(writeTurnedPhoto(dir_)));
  host().wait(1.0);
  ASSERT_NE(presentedEditor(top()), nullptr);
  ASSERT_TRUE(host().tool("Rotate"));
  ASSERT_TRUE(host().press("Cancel"));
  host().wait(1.0);
  EXPECT_EQ(top(), rootNavigation());
  hold.release();
  host().wait(0.5);
  EXPECT_EQ(top(), rootNavigation());
  EXPECT_EQ(UndoHistory::shared().size(), 0u);
}

// A file named when the program starts is decoded before the home screen takes
// it: the editor opens on those decodes, showing the same first frame and then
// the same upright picture as a file opened later. Decodes made for another
// window size serve only their whole picture; the first frame is decoded again
// at the size the editor shows.
TEST_F(HomeTest, DesktopOpensAFileOnTheDecodesStartedBeforeTheWindow) {
  const std::filesystem::path file = writeTurnedPhoto(dir_);
  const Result<Image> upright = ImageCodec::loadFileUpright(file.string());
  ASSERT_TRUE(upright.ok()) << upright.reason();
  struct Case {
    const char* name;
    Size earlyArea;  // empty: the area the editor shows the picture in
  };
  for (const Case& c : {Case{"for this window", {}}, Case{"for another window size", {300, 200}}}) {
    SCOPED_TRACE(c.name);
    WholePictureHold hold;
    launch("desktop", true);
    const Size area = c.earlyArea.isEmpty() ? EditorViewController::openingPictureArea() : c.earlyArea;
    PictureFileDecode::startEarly(file, area, ImageContext::screenScale());
    // Another file does not take them.
    EXPECT_EQ(PictureFileDecode::takeEarly(dir_ / "other.jpg"), nullptr);
    ASSERT_TRUE(host().app()->openPictureFile(file));
    EXPECT_EQ(PictureFileDecode::takeEarly(file), nullptr) << "the open took them";
    host().wait(1.0);
    EditorViewController* editor = presentedEditor(top());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->awaitsPicture());
    const Size fitted = EditorViewController::openingShownSize(upright->size());
    const Image firstFrame = editor->imageView()->image();
    ASSERT_EQ(firstFrame.size(), fitted);
    EXPECT_EQ(firstFrame.scale(), ImageContext::screenScale());
    const Image shrunk = scaledToSize(*upright, fitted);
    EXPECT_LE(pixelsApart(firstFrame, shrunk, 32), firstFrame.pixelWidth() * firstFrame.pixelHeight() / 200);

    hold.release();
    host().wait(0.5);
    ASSERT_FALSE(editor->awaitsPicture());
    ASSERT_EQ(editor->originalImage().size(), upright->size());
    EXPECT_EQ(pixelsApart(editor->originalImage(), *upright, 0), 0);
  }
}

TEST_F(HomeTest, RatingPromptAfterACompletedShareAndNothingAfterCancel) {
  launch("phone", true);
  ASSERT_TRUE(host().app()->openPictureFile(writeTurnedJpeg(dir_)));
  host().wait(1.0);
  ASSERT_NE(presentedEditor(top()), nullptr);
  ASSERT_TRUE(host().press("Cancel"));
  host().wait(1.0);
  EXPECT_EQ(top(), rootNavigation());
  EXPECT_EQ(ReviewPrompt::promptsInPeriod(), 0);

  // What the editor sends after a completed share, once it has gone.
  home().editImageDoneActionResultImage(nullptr, {});
  host().wait(0.5);
  EXPECT_NE(dynamic_cast<ReviewPromptSheet*>(top()), nullptr);
  EXPECT_EQ(ReviewPrompt::promptsInPeriod(), 1);
  ASSERT_TRUE(host().press("Not Now"));
  host().wait(0.5);
  EXPECT_EQ(top(), rootNavigation());

  // Asked every time; the second showing is the platform's to allow.
  home().editImageDoneActionResultImage(nullptr, {});
  host().wait(0.5);
  EXPECT_NE(dynamic_cast<ReviewPromptSheet*>(top()), nullptr);
  EXPECT_EQ(ReviewPrompt::promptsInPeriod(), 2);
}

}  // namespace
}  // namespace lv
