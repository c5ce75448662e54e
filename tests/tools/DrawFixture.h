#pragma once
// Shared pieces of the drawing tools' tests: delegates that record what the
// canvases and the colour pad report, a window on a virtual clock to drive a
// canvas alone, and a way to ask whether a picture is inked at a point.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "editor/EditorPadDelegates.h"
#include "editor/SharedModel.h"
#include "platform/graphics/Image.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/RunLoop.h"
#include "platform/runtime/VirtualRunLoop.h"
#include "platform/ui/Window.h"
#include "support/FreshApp.h"
#include "support/PixelAssert.h"
#include "tools/draw/ArrowLineTexture.h"
#include "tools/draw/FreeDrawTexture.h"
#include "tools/draw/RectCircleTexture.h"

namespace lv::test {

// What a committed stroke carried, copied out of the record while it lived.
struct Commit {
  int32_t type = 0;
  std::optional<Point> start, end;  // arrow and line
  std::optional<Rect> frame;        // circle, rectangle, triangle
  Image texture;                    // free drawing
  Image layer;
};

// Records every report of the shape canvas, the curve canvas and the colour pad.
class RecordingDelegate : public EditorPadHost {
 public:
  void successfullyDrawnTextureDrawnLayer(const Texture_Image* texture, const Image& layer) override {
    Commit c;
    c.layer = layer;
    if (texture) c.type = texture->textureType();
    if (auto* a = dynamic_cast<const ArrowLineTexture*>(texture)) {
      c.start = a->textureStartPoint();
      c.end = a->textureEndPoint();
    } else if (auto* r = dynamic_cast<const RectCircleTexture*>(texture)) {
      c.frame = r->textureFrame();
    } else if (auto* f = dynamic_cast<const FreeDrawTexture*>(texture)) {
      c.texture = f->textureImage();
    }
    commits.push_back(c);
  }
  void touchDelegateAction() override { ++touches; }
  void successfullyDrawnCureve(const Image& image) override { curves.push_back(image); }
  void updateImageAfterRotation(const Image& image) override { rotations.push_back(image); }
  void colorSelectedDelegateAction(const Color& color) override { colors.push_back(color); }
  void widthSelectedDelegateAction(float width) override { widths.push_back(width); }
  void hideNavigationBar(bool) override {}

  std::vector<Commit> commits;
  std::vector<Image> curves;
  std::vector<Image> rotations;
  std::vector<Color> colors;
  std::vector<float> widths;
  int touches = 0;
};

// True where a stroke covers the point (x, y), given in points, on a transparent
// or white ground: the pixel is mostly opaque and not white.
inline bool inkedAt(const Image& image, double x, double y) {
  const double s = image.scale();
  const Rgba p = shownPixelAt(image, static_cast<int>(x * s), static_cast<int>(y * s));
  return p.a > 128 && !(p.r > 230 && p.g > 230 && p.b > 230);
}

// The phone on a virtual clock with one window; a view under test goes in it.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { useDevice("phone"); }
  void useDevice(const char* name) {
    freshApp(name);
    window = Window::create(Device::current().screenBounds());
  }
  // One finger, each step one touch event, with a display pass after every move
  // as the screen makes between moves 1/60 s apart.
  void drag(const std::vector<Point>& points) {
    window->touchDown(1, points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
      window->touchMove(1, points[i]);
      window->displayIfNeeded();
    }
    window->touchUp(1);
    RunLoop::main().runDue();
  }
  void wait(double seconds) { RunLoop::main().advance(seconds); }

  std::shared_ptr<Window> window;
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

}  // namespace lv::test
