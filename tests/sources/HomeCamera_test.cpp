// The camera as a picture source, through the test source (colour bars at
// 1920 x 1080 in real time): the preview, the shot and its review, "Use Photo"
// into the editor, "Cancel", and a camera that refuses to start or goes away.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "HomeFixture.h"
#include "editor/EditorViewController.h"
#include "host/headless/ScriptRunner.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/services/CameraSource.h"
#include "platform/services/CameraStream.h"
#include "platform/services/ImagePickerCameraScreen.h"
#include "platform/services/ImagePickerController.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ImageView.h"
#include "support/FreshApp.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

// Each test launches past the intro and picks the camera source before the Camera button is
// pressed. The destructor puts the video device and frame limit back to their defaults, so later
// tests start without them.
class HomeCameraTest : public test::HomeTest {
 protected:
  ~HomeCameraTest() override {
    CameraSources::setVideoDevice({});
    CameraSources::setTestFrameLimit(0);
  }

  // Launches past the intro with `source` as the device's camera.
  void launchWith(CameraSource source) {
    launch("phone", true);
    // The source is set once the app is up, before any press opens the camera.
    CameraSources::setCurrent(source);
  }

  // Lets virtual and real time pass (frames arrive in real time) until `done`
  // holds, for at most `seconds` of real time.
  bool waitUntil(const std::function<bool()>& done, double seconds = 5) {
    // The deadline is in real time because frames come from a real-time source; advancing virtual
    // time alone would bring no new frames.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // done is checked before each step, so a condition already met returns true at once. Otherwise
    // each loop sleeps 10 ms and then advances the host by 0.01 s.
    while (!done()) {
      // Past the deadline it gives up and returns false, for the caller's ASSERT to report.
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      host().wait(0.01);
    }
    return true;
  }

  ImagePickerCameraScreen* cameraScreen() const {
    // Returns null when the top controller is not a picker or the picker is not showing the
    // camera, so one null check tells whether the camera screen is up.
    auto* picker = dynamic_cast<ImagePickerController*>(top());
    if (!picker || !picker->showsCamera()) return nullptr;
    return dynamic_cast<ImagePickerCameraScreen*>(picker->topViewController());
  }

  bool visible(const std::string& label) const { return host_->findByLabel(label) != nullptr; }
};

// The seven bars across the top two thirds: white, yellow, cyan, green,
// magenta, red, blue (each channel well on or well off).
void expectColourBars(const Image& picture) {
  ASSERT_FALSE(picture.isNull());
  ASSERT_EQ(picture.pixelWidth(), 1920);
  ASSERT_EQ(picture.pixelHeight(), 1080);
  // One row per bar and one column per red, green and blue channel: a 1 expects a value above 150,
  // a 0 a value below 60.
  const int on[7][3] = {{1, 1, 1}, {1, 1, 0}, {0, 1, 1}, {0, 1, 0}, {1, 0, 1}, {1, 0, 0}, {0, 0, 1}};
  for (int bar = 0; bar < 7; ++bar) {
    // Samples the middle of each of seven equal bars: bar 0 at x = 1920 * 1 / 14 = 137, and bar 6
    // at 1920 * 13 / 14 = 1782. y = 300 lies well inside the top two thirds (720 rows).
    const test::Rgba p = test::shownPixelAt(picture, 1920 * (2 * bar + 1) / 14, 300);
    const int channels[3] = {p.r, p.g, p.b};
    for (int c = 0; c < 3; ++c) {
      if (on[bar][c])
        EXPECT_GT(channels[c], 150) << "bar " << bar << ": " << p;
      else
        EXPECT_LT(channels[c], 60) << "bar " << bar << ": " << p;
    }
  }
}

// The editor arrives inside a presented navigation controller; anything else on top gives null.
EditorViewController* presentedEditor(ViewController* top) {
  auto* nav = dynamic_cast<NavigationController*>(top);
  return nav ? dynamic_cast<EditorViewController*>(nav->topViewController()) : nullptr;
}

TEST_F(HomeCameraTest, PreviewShotReviewRetakeAndUsePhotoOpenTheEditorOnTheFrame) {
  launchWith(CameraSource::Test);
  ASSERT_TRUE(host().press("Camera"));
  host().wait(0.5);
  ImagePickerCameraScreen* screen = cameraScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->navigationController()->isNavigationBarHidden());
  // The preview fills the whole screen.
  EXPECT_EQ(screen->preview()->frame(), screen->view()->bounds());
  EXPECT_TRUE(visible("Take Picture") && visible("Cancel"));
  EXPECT_FALSE(visible("Retake") || visible("Use Photo"));

  // The preview follows the stream, frame by frame, without copies.
  ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(screen->preview()->image()); }));
  expectColourBars(screen->preview()->image());
  // Takes the count now and waits for three more frames, so the check below compares against a
  // frame that has replaced the first one.
  const uint64_t frames = screen->stream()->frameCount();
  ASSERT_TRUE(waitUntil([&] { return screen->stream()->frameCount() >= frames + 3; }));
  // isSame asks for the very image the stream holds, not just equal pixels: the preview shows the
  // stream's latest frame without copying it.
  EXPECT_TRUE(screen->preview()->image().isSame(screen->stream()->latestFrame()));

  ASSERT_TRUE(host().press("Take Picture"));
  // The review state is expected at once after the press, with no wait.
  ASSERT_TRUE(screen->isReviewing());
  EXPECT_EQ(screen->stream(), nullptr) << "the camera is let go during the review";
  EXPECT_TRUE(screen->preview()->image().isSame(screen->shot()));
  EXPECT_TRUE(visible("Retake") && visible("Use Photo"));
  EXPECT_FALSE(visible("Take Picture") || visible("Cancel"));

  ASSERT_TRUE(host().press("Retake"));
  EXPECT_FALSE(screen->isReviewing());
  // Retake must open a fresh stream, since the review let the previous one go.
  ASSERT_NE(screen->stream(), nullptr);
  ASSERT_TRUE(host().press("Take Picture"));
  const Image shot = screen->shot();
  ASSERT_TRUE(host().press("Use Photo"));
  host().wait(1.0);
  EditorViewController* editor = presentedEditor(top());
  ASSERT_NE(editor, nullptr);
  // The editor's original must carry the shot's bitmap; the colour bars then confirm that its
  // content is the camera frame.
  EXPECT_TRUE(editor->originalImage().bitmap() == shot.bitmap()) << "the shot goes to the editor as it is";
  expectColourBars(editor->originalImage());
}

TEST_F(HomeCameraTest, CancelReturnsHomeAndLetsTheCameraGo) {
  launchWith(CameraSource::Test);
  ASSERT_TRUE(host().press("Camera"));
  host().wait(0.5);
  ASSERT_NE(cameraScreen(), nullptr);
  // Waits for a first frame, so that Cancel is pressed while the camera is running.
  ASSERT_TRUE(waitUntil([&] { return cameraScreen()->stream()->frameCount() > 0; }));
  ASSERT_TRUE(host().press("Cancel"));
  host().wait(1.0);
  EXPECT_EQ(top(), rootNavigation());
  // No picker may stay visible after Cancel.
  EXPECT_EQ(ImagePickerController::visiblePicker(), nullptr);
}

TEST_F(HomeCameraTest, ACameraThatRefusesOrGoesAwaySaysSoAndReturnsHome) {
  struct Case {
    const char* what;
    std::function<void()> camera;
    const char* message;
  };
  // Two ways the camera can fail: a video device that is not a camera, and a test source cut off
  // after five frames. Each must end in the same alert title with its own message.
  const Case cases[] = {
      {"refuses to start (not a camera)",
       [] {
         CameraSources::setCurrent(CameraSource::Auto);
         // The Auto source with /dev/null as the video device is the case named as refusing to
         // start.
         CameraSources::setVideoDevice("/dev/null");
       },
       "The camera could not be started. Check that it is connected and try again."},
      {"goes away while the preview runs",
       [] {
         CameraSources::setCurrent(CameraSource::Test);
         // A limit of 5 ends the test stream after five frames, while the preview is still
         // running.
         CameraSources::setTestFrameLimit(5);
       },
       "The camera stopped working. Check that it is connected and try again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    launch("phone", true);
    c.camera();
    ASSERT_TRUE(host().press("Camera"));
    // The alert can only come after the camera fails, so this waits in real time for it to reach
    // the top.
    ASSERT_TRUE(waitUntil([&] { return dynamic_cast<AlertController*>(top()) != nullptr; }));
    auto* alert = dynamic_cast<AlertController*>(top());
    EXPECT_EQ(alert->alertTitle(), "Camera Unavailable");
    EXPECT_EQ(alert->message(), c.message);
    host().wait(0.5);
    const Status ok = host().press("OK");
    ASSERT_TRUE(ok) << ok.reason();
    host().wait(1.0);
    EXPECT_EQ(top(), rootNavigation());
    // Device and limit are reset here as well, because the loop relaunches within the same test
    // and the destructor runs only at its end.
    CameraSources::setVideoDevice({});
    CameraSources::setTestFrameLimit(0);
  }
}

TEST(CameraStream, AShotWaitsForTheNextFrameWithinItsLimitAndEndsWithTheCamera) {
  CameraSources::setCurrent(CameraSource::Test);
  // Opens the stream directly, without the app, on the test source chosen just above.
  auto stream = CameraStream::open();
  ASSERT_TRUE(stream) << stream.reason();
  EXPECT_EQ((*stream)->frameSize(), (Size{1920, 1080}));
  // No time to wait: no frame newer than now.
  auto none = (*stream)->captureNextFrame(0.0);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.reason(), CameraStream::messageFor(CameraFailure::NoFrame));
  // The screen's shutter wait gives the next frame time to arrive.
  auto shot = (*stream)->captureNextFrame(ImagePickerCameraScreen::kShutterWaitSeconds);
  ASSERT_TRUE(shot) << shot.reason();
  expectColourBars(*shot);
  // The shot's bitmap must differ from the stream's latest frame: the shot is a copy that owns its
  // pixels.
  EXPECT_NE(shot->bitmap(), (*stream)->latestFrame().bitmap()) << "a shot owns its pixels";

  // A camera that has gone away answers at once rather than at the limit.
  CameraSources::setTestFrameLimit(2);
  // This stream opens with a limit of two frames. The limit goes back to 0 right after, yet the
  // test still expects this stream to end after two frames.
  auto ending = CameraStream::open();
  CameraSources::setTestFrameLimit(0);
  ASSERT_TRUE(ending);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Waits in real time, for at most 5 s, until both frames have arrived, so the camera has gone
  // away before the shot is asked for.
  while ((*ending)->frameCount() < 2 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const auto start = std::chrono::steady_clock::now();
  auto late = (*ending)->captureNextFrame(ImagePickerCameraScreen::kShutterWaitSeconds);
  ASSERT_FALSE(late);
  EXPECT_EQ(late.reason(), CameraStream::messageFor(CameraFailure::Lost));
  // A lost camera must answer well before the shutter wait runs out, here within 2 s.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // Sets the source back to None for the next test.
  CameraSources::setCurrent(CameraSource::None);
}

TEST(CameraScript, ShootsUsesThePhotoAndTheEditorHoldsTheBars) {
  test::TempDir dir;
  test::freshApp();
  std::ostringstream out;
  {
    HeadlessHost host([] { return createLorvaneApp(); });
    ScriptRunner runner(host, {dir.path(), dir.path()}, out);
    // Reads the whole script into a string and runs it as text rather than by file name.
    std::ifstream in(std::filesystem::path(LV_TEST_DATA) / ".." / "e2e" / "camera_shot.lvs");
    std::stringstream text;
    text << in.rdbuf();
    const Status s = runner.run(text.str());
    ASSERT_TRUE(s) << s.reason();
  }
  // freshApp runs again after the host is gone, before the shot is read from disk.
  test::freshApp();
  // The script is expected to save its shot as shots/photo.png in the temporary folder handed to
  // the runner.
  auto photo = ImageCodec::loadFile((dir / "shots/photo.png").string());
  ASSERT_TRUE(photo);
  expectColourBars(*photo);
}

}  // namespace
}  // namespace lv
