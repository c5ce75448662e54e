// Zooming the picture area from the desktop (Ctrl+wheel, Ctrl+plus, Ctrl+minus,
// Ctrl+0): within the area's limits, as a pinch would; and on the desktop device
// the zoomed picture shows its own pixels once the copy for the zoom is made in
// the background, while the picture view's image (the copy tools read) stays.

#include <gtest/gtest.h>

#include <cmath>

#include "editor/EditorFixture.h"
#include "editor/ZoomedDisplayCopy.h"
#include "platform/graphics/Bitmap.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "support/PixelAssert.h"

namespace lv::test {
namespace {

constexpr int kCell = 4;  // picture pixels a side of a checkerboard cell

// Black and white cells of kCell pixels, white at the top-left: blown up from a
// display copy they blur to grey, shown from the picture's own pixels they stay
// black and white.
Image checkerboard(int width, int height) {
  auto bmp = Bitmap::create(width, height);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(bmp->mutableData() + static_cast<size_t>(y) * bmp->stride());
    for (int x = 0; x < width; ++x) row[x] = ((x / kCell + y / kCell) % 2) ? 0xff000000u : 0xffffffffu;
  }
  bmp->pixelsChanged();
  return Image(bmp, 1.0);
}

// How the screen shows the checkerboard inside the picture area.
struct Sharpness {
  int samples = 0;   // screen pixels well inside a cell
  int matching = 0;  // of those, within 40 of the cell's black or white
  double fraction() const { return samples ? static_cast<double>(matching) / samples : 0; }
};

// Looks at every screen pixel whose middle falls at least 1.5 picture pixels
// inside a cell (so the filters' reach stays within the cell) and compares it
// with the cell's colour, tolerance 40 a channel.
Sharpness sharpness(const Image& screen, EditorViewController& e, Size picturePixels) {
  ImageView& view = *e.imageView();
  ScrollView& area = *e.mainContainerScrollView();
  const double scale = screen.scale();
  const Rect shownArea = area.convertRectToView(area.bounds(), nullptr);
  const double perPoint = picturePixels.width / view.bounds().width();
  Sharpness s;
  for (int py = static_cast<int>(shownArea.minY() * scale) + 1; py < shownArea.maxY() * scale - 1; ++py) {
    for (int px = static_cast<int>(shownArea.minX() * scale) + 1; px < shownArea.maxX() * scale - 1; ++px) {
      const Point local = view.convertPointFromView({(px + 0.5) / scale, (py + 0.5) / scale}, nullptr);
      const double x = local.x * perPoint, y = local.y * perPoint;
      if (x < 0 || y < 0 || x >= picturePixels.width || y >= picturePixels.height) continue;
      const double inX = std::fmod(x, kCell), inY = std::fmod(y, kCell);
      if (inX < 1.5 || inX > kCell - 1.5 || inY < 1.5 || inY > kCell - 1.5) continue;
      const bool black = (static_cast<int>(x) / kCell + static_cast<int>(y) / kCell) % 2;
      const int v = black ? 0 : 255;
      ++s.samples;
      if (pixelNear(pixelAt(screen, px, py), {v, v, v, 255}, 40)) ++s.matching;
    }
  }
  return s;
}

class DesktopZoomTest : public EditorTest {
 protected:
  // The editor on `device` (at `scale` when given) with `picture`, as the home
  // screen presents it.
  void openOn(const std::string& device, const Image& picture, double scale = 0) {
    freshApp(device);
    if (scale > 0) {
      DeviceProfile profile = Device::current().profile();
      profile.scale = scale;
      Device::setCurrent(profile);
      SharedModel::sharedInstance().resetForCurrentDevice();
    }
    host_.setPreferencesFolder(dir_ / "prefs");
    host_.setPhotoLibraryFolder(libraryFolder());
    host_.setShareFolder(shareFolder());
    launch();
    present(EditorViewController::create(picture, owner_));
    ASSERT_NE(editor(), nullptr);
  }
  // The middle of the picture area, in screen points.
  Point areaMiddle() const {
    ScrollView& area = *editor()->mainContainerScrollView();
    return area.convertRectToView(area.bounds(), nullptr).center();
  }
  double zoom() const { return editor()->mainContainerScrollView()->zoomScale(); }

  std::shared_ptr<RecordingOwner> owner_ = std::make_shared<RecordingOwner>();
};

// ---- Sharp zoom on the desktop ----

struct SharpCase {
  const char* name;
  double screenScale;
  // Whether the zoom needs fewer pixels than the picture has, so a copy is made
  // in the background (else the picture itself stands in at once).
  bool copied;
};

class SharpZoomTest : public DesktopZoomTest, public ::testing::WithParamInterface<SharpCase> {};

// A 4800 x 2700 picture shows at 1127 x 634 points in the 1280 x 800 window.
// Zoomed 4 times about a point right of the middle, the point stays under the
// pointer and the cells show black and white where the display copy blown up
// showed grey.
TEST_P(SharpZoomTest, ZoomedPictureShowsItsOwnPixels) {
  const SharpCase c = GetParam();
  const Size pixels(4800, 2700);
  openOn("desktop", checkerboard(4800, 2700), c.screenScale);
  EditorViewController& e = *editor();
  ImageView& view = *e.imageView();
  const Image shownCopy = view.image();
  ASSERT_NEAR(view.bounds().width(), 1127, 1);
  ASSERT_EQ(shownCopy.pixelWidth(), static_cast<int>(std::ceil(view.bounds().width() * c.screenScale)));
  const Image atOne = host_.screenshot();

  const Point pointer = areaMiddle() + Point(200, 50);
  const Point underPointer = view.convertPointFromView(pointer, nullptr);
  ASSERT_TRUE(host_.ctrlWheel(pointer, -std::log(4.0) / std::log(PictureZoom::kStep)));
  EXPECT_NEAR(zoom(), 4, 1e-6);
  const Point after = view.convertPointToView(underPointer, nullptr);
  EXPECT_NEAR(after.x, pointer.x, 0.01);
  EXPECT_NEAR(after.y, pointer.y, 0.01);

  if (c.copied) {
    const Sharpness blownUp = sharpness(host_.screenshot(), e, pixels);
    ASSERT_GT(blownUp.samples, 10000);
    EXPECT_LT(blownUp.fraction(), 0.6) << "the display copy blown up should not pass for sharp";
  }
  host_.wait(0.5);
  const Sharpness sharp = sharpness(host_.screenshot(), e, pixels);
  ASSERT_GT(sharp.samples, 10000);
  EXPECT_GT(sharp.fraction(), 0.99) << sharp.matching << " of " << sharp.samples;
  EXPECT_TRUE(view.image().isSame(shownCopy)) << "tools read the display copy; it must not change";
  const Image& standIn = view.displayImage();
  ASSERT_TRUE(standIn);
  EXPECT_LE(standIn.pixelWidth(), 4800);
  if (c.copied) {
    EXPECT_EQ(standIn.pixelWidth(), static_cast<int>(std::ceil(view.bounds().width() * 4)));
  }

  // Back at zoom 1 the display copy shows again, exactly as before.
  ASSERT_TRUE(host_.zoomKey(ZoomKey::actualSize));
  EXPECT_FALSE(view.displayImage());
  EXPECT_TRUE(imagesNear(host_.screenshot(), atOne, 0));
}

INSTANTIATE_TEST_SUITE_P(Scales, SharpZoomTest,
                         ::testing::Values(SharpCase{"Scale1CopiedInBackground", 1, true},
                                           SharpCase{"Scale2OwnPixels", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopZoomTest, ANewerZoomReplacesTheCopyInFlight) {
  openOn("desktop", checkerboard(4800, 2700));
  ImageView& view = *editor()->imageView();
  ASSERT_TRUE(host_.zoomKey(ZoomKey::zoomIn));
  host_.wait(ZoomedDisplayCopy::kRestSeconds / 2);
  ASSERT_TRUE(host_.zoomKey(ZoomKey::zoomIn));
  host_.wait(0.5);
  ASSERT_TRUE(view.displayImage());
  EXPECT_EQ(view.displayImage().pixelWidth(), static_cast<int>(std::ceil(view.bounds().width() * 1.5625)));
}

TEST_F(DesktopZoomTest, ACopyForAPictureNoLongerShownIsDropped) {
  freshApp("desktop");
  auto view = std::make_shared<ImageView>(Rect(0, 0, 100, 50));
  const Image picture = checkerboard(800, 400);
  view->setImage(solidImage(100, 50, Color(1, 1, 1, 1)));
  ZoomedDisplayCopy copy;
  copy.update(*view, picture, 3);
  host_.wait(0.05);
  view->setImage(solidImage(100, 50, Color(0, 0, 0, 1)));
  host_.wait(0.5);
  EXPECT_FALSE(view->displayImage());
}

// On the phone the zoom works alike, but the picture keeps today's look: the
// display copy enlarged.
TEST_F(DesktopZoomTest, PhoneKeepsTheDisplayCopy) {
  openOn("phone", checkerboard(2400, 1350));
  ASSERT_TRUE(host_.ctrlWheel(areaMiddle(), -6));
  host_.wait(0.5);
  EXPECT_GT(zoom(), 3.5);
  EXPECT_FALSE(editor()->imageView()->displayImage());
}

// ---- Limits ----

TEST_F(DesktopZoomTest, KeysAndWheelStayWithinTheAreasLimits) {
  openOn("desktop", solidImage(1920, 1080, Color(1, 1, 1, 1)));
  ASSERT_TRUE(host_.zoomKey(ZoomKey::zoomIn));
  EXPECT_NEAR(zoom(), 1.25, 1e-9);
  ASSERT_TRUE(host_.ctrlWheel(areaMiddle(), -30));
  EXPECT_EQ(zoom(), 5);
  ASSERT_TRUE(host_.zoomKey(ZoomKey::zoomIn));
  EXPECT_EQ(zoom(), 5);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(host_.zoomKey(ZoomKey::zoomOut));
  EXPECT_NEAR(zoom(), 5 / std::pow(1.25, 3), 1e-9);
  ASSERT_TRUE(host_.ctrlWheel(areaMiddle(), 30));
  EXPECT_EQ(zoom(), 1);
  ASSERT_TRUE(host_.zoomKey(ZoomKey::zoomIn));
  ASSERT_TRUE(host_.zoomKey(ZoomKey::actualSize));
  EXPECT_EQ(zoom(), 1);
}

// Crop and Focus allow no zoom: nothing zooms while they are open.
TEST_F(DesktopZoomTest, ToolsWithoutZoomRefuseIt) {
  openOn("desktop", solidImage(1920, 1080, Color(1, 1, 1, 1)));
  for (const char* name : {"Crop", "Focus"}) {
    SCOPED_TRACE(name);
    tool(name);
    EXPECT_FALSE(host_.zoomKey(ZoomKey::zoomIn));
    EXPECT_FALSE(host_.ctrlWheel(areaMiddle(), -2));
    EXPECT_EQ(zoom(), 1);
    press("Editor");
  }
}

// A shape canvas follows the picture as under a pinch.
TEST_F(DesktopZoomTest, AnOpenCanvasFollowsTheZoom) {
  openOn("desktop", solidImage(1920, 1080, Color(1, 1, 1, 1)));
  tool("Line");
  ASSERT_TRUE(host_.ctrlWheel(areaMiddle() + Point(100, 40), -4));
  ASSERT_GT(zoom(), 2);
  View* canvas = editor()->padForTool("Line");
  ASSERT_NE(canvas, nullptr);
  ImageView& view = *editor()->imageView();
  const Rect onScreen = canvas->convertRectToView(canvas->bounds(), nullptr);
  const Rect picture = view.convertRectToView(view.bounds(), nullptr);
  EXPECT_NEAR(onScreen.x(), picture.x(), 1e-6);
  EXPECT_NEAR(onScreen.y(), picture.y(), 1e-6);
  EXPECT_NEAR(onScreen.width(), picture.width(), 1e-6);
}

}  // namespace
}  // namespace lv::test
