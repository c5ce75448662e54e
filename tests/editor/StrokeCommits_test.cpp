// Strokes drawn into the picture where their ink lands, off the main thread:
// the pictures, "Undo" and redo come out as laying each whole layer over the
// whole picture gives them, a picture anyone holds never changes, the undo step
// keeps only the tiles a stroke changed, and strokes drawn one right after the
// other all reach the picture kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/EditorFixture.h"
#include "editor/EditorSession.h"
#include "editor/UndoImageStack.h"
#include "imaging/ImageEffects.h"
#include "imaging/LayerTiles.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageContext.h"
#include "platform/ui/ImageView.h"
#include "support/PixelAssert.h"

namespace lv::test {
namespace {

// Drawn tile by tile, the smoothing of a stretched layer steps its sub-pixel
// position from each tile's corner instead of the picture's: a channel may move
// by a step, and by a step more where a later stroke goes over it.
constexpr int kTileTolerance = 2;

// A picture whose colours change everywhere (so a tile copied from the wrong
// place shows), opaque, `width` x `height` pixels at `scale`.
Image busyPicture(int width, int height, double scale = 1.0, PixelFormat format = PixelFormat::Argb32) {
  auto bitmap = Bitmap::create(width, height, format);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(bitmap->mutableData() + static_cast<std::size_t>(y) * bitmap->stride());
    for (int x = 0; x < width; ++x)
      row[x] = 0xff000000u | static_cast<uint32_t>((x * 7) & 0xff) << 16 | static_cast<uint32_t>((y * 5) & 0xff) << 8 |
               static_cast<uint32_t>((x + y) & 0xff);
  }
  bitmap->pixelsChanged();
  return Image(std::shared_ptr<const Bitmap>(std::move(bitmap)), scale);
}

// A stroke as a canvas hands it over: a transparent layer of `size` points at
// `scale` with a round-capped line, half see-through, from `from` to `to`.
Image strokeLayer(Size size, double scale, Point from, Point to, double width = 4) {
  ImageContext ctx(size, scale);
  GraphicsContext& gc = ctx.context();
  gc.setStrokeColor(Color(0.8, 0.1, 0.3, 0.6));
  gc.setLineWidth(width);
  gc.setLineCap(LineCap::Round);
  gc.strokePath(Path::polyline({from, to}));
  return ctx.takeImage();
}

// A copy of the pixels, to tell later whether a picture changed.
Image pixelsNow(const Image& picture) { return Image(picture.bitmap()->copy(), picture.scale()); }

class StrokeSessionTest : public ::testing::Test {
 protected:
  UndoImageStack stack_;
  UndoStackHistory history_{stack_};
};

TEST(LayerTilesTest, DrawingWithinTheTilesUnderTheInkGivesTheWholeComposite) {
  struct Case {
    const char* what;
    int width, height;
    double scale;
    Size layer;
    double layerScale;
  };
  const Case cases[] = {
      {"layer enlarged 2.4 times", 720, 480, 1, {300, 200}, 1},
      {"layer shrunk", 300, 200, 1, {450, 300}, 2},
      {"picture at scale 2, uneven tiles", 650, 390, 2, {260, 156}, 3},
      {"same pixel size", 400, 300, 1, {200, 150}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Image picture = busyPicture(c.width, c.height, c.scale);
    const Size pts = c.layer;
    const Image layer =
        strokeLayer(pts, c.layerScale, {pts.width * 0.1, pts.height * 0.2}, {pts.width * 0.7, pts.height * 0.9});
    const std::vector<PixelRect> tiles = tilesUnderOverlay(c.width, c.height, layer, 128);
    const int all = ((c.width + 127) / 128) * ((c.height + 127) / 128);
    EXPECT_GT(tiles.size(), 0u);
    EXPECT_LT(static_cast<int>(tiles.size()), all) << "tiles far from the line are left alone";
    auto canvas = picture.bitmap()->copy();
    addImageWithin(canvas, c.scale, layer, tiles);
    EXPECT_TRUE(imagesNear(Image(canvas, c.scale), addImage(picture, layer), kTileTolerance));
  }
  // Strokes over strokes: the steps do not add up.
  {
    const Image picture = busyPicture(720, 480);
    auto canvas = picture.bitmap()->copy();
    Image whole = picture;
    for (int i = 0; i < 12; ++i) {
      const Image layer = strokeLayer({300, 200}, 1, {20.0 + i, 20}, {280, 180.0 - 2 * i}, 20);
      whole = addImage(whole, layer);
      addImageWithin(canvas, 1, layer, tilesUnderOverlay(720, 480, layer, 32));
    }
    EXPECT_TRUE(imagesNear(Image(canvas), whole, kTileTolerance));
  }
  // A layer with no ink touches nothing.
  ImageContext empty(Size(100, 50), 2);
  EXPECT_TRUE(tilesUnderOverlay(800, 400, empty.takeImage(), 128).empty());
}

TEST_F(StrokeSessionTest, StrokesUndoAndRedoGiveWhatWholeCompositesGive) {
  // An opaque photo without alpha, as decoded files come, and strokes of the
  // shown size at the screen's scale.
  const Image original = busyPicture(900, 600, 1, PixelFormat::Rgb24);
  const Size shown(300, 200);
  EditorSession session(original, history_);
  session.displayCopy(original, shown);
  std::vector<Image> expected{original};
  for (int i = 0; i < 4; ++i) {
    const Image layer = strokeLayer(shown, 2, {20.0 + 60 * i, 30}, {40.0 + 50 * i, 170.0 - 20 * i}, i == 3 ? 30 : 4);
    session.addLayer(layer, shown);
    expected.push_back(addImage(expected.back(), layer));
  }
  // Nothing waited for the strokes: the first read does.
  EXPECT_TRUE(imagesNear(session.target(), expected[4], kTileTolerance));
  ASSERT_EQ(stack_.size(), 5u);
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_TRUE(imagesNear(stack_[i], expected[i], kTileTolerance)) << i;

  EXPECT_TRUE(imagesNear(session.undo(), expected[3], kTileTolerance));
  EXPECT_TRUE(imagesNear(session.undo(), expected[2], kTileTolerance));
  EXPECT_TRUE(imagesNear(session.redo(), expected[3], kTileTolerance));
  // A stroke after an undo starts a new branch, on the picture undone to.
  session.undo();
  const Image layer = strokeLayer(shown, 2, {250, 20}, {280, 190});
  session.addLayer(layer, shown);
  const Image branch = addImage(expected[2], layer);
  EXPECT_FALSE(session.canRedo());
  EXPECT_TRUE(imagesNear(session.workInProgress(), branch, kTileTolerance));
  EXPECT_TRUE(imagesNear(session.undo(), expected[2], kTileTolerance));
  EXPECT_TRUE(imagesNear(session.undo(), expected[1], kTileTolerance));
  EXPECT_TRUE(imagesNear(session.undo(), original, 0));
  EXPECT_TRUE(session.undo().isSame(original)) << "the bottom step stays";
}

TEST_F(StrokeSessionTest, APictureHandedOutNeverChangesUnderItsHolder) {
  const Image original = busyPicture(512, 384);
  const Size shown(256, 192);
  EditorSession session(original, history_);
  const Image kept = pixelsNow(original);
  session.addLayer(strokeLayer(shown, 2, {10, 10}, {200, 150}), shown);
  const Image first = session.target();
  const Image firstPixels = pixelsNow(first);
  session.addLayer(strokeLayer(shown, 2, {10, 150}, {200, 10}), shown);
  Image second = session.workInProgress();
  EXPECT_FALSE(second.isSame(first)) << "the picture held was copied, not drawn into";
  EXPECT_TRUE(imagesNear(first, firstPixels, 0));
  const Image secondPixels = pixelsNow(second);
  // No one holds the second picture now: the next stroke may go into it, and
  // what was handed out before keeps its own pixels.
  second = {};
  session.addLayer(strokeLayer(shown, 2, {100, 10}, {120, 180}), shown);
  session.finishStrokes();
  EXPECT_TRUE(imagesNear(original, kept, 0));
  EXPECT_TRUE(imagesNear(first, firstPixels, 0));
  EXPECT_TRUE(imagesNear(session.undo(), secondPixels, 0));
  EXPECT_TRUE(imagesNear(session.undo(), firstPixels, 0));
}

// The pixels a source hands out, read in uneven rectangles as an encoder's
// threads may ask for them.
Image pixelsOf(const ImageCodec::PixelSource& source) {
  auto bitmap = Bitmap::create(source.width(), source.height());
  const int step = 45;
  for (int y = 0; y < source.height(); y += step)
    for (int x = 0; x < source.width(); x += 3 * step) {
      const int w = std::min(3 * step, source.width() - x), h = std::min(step, source.height() - y);
      source.read(x, y, w, h, bitmap->mutableData() + static_cast<std::size_t>(y) * bitmap->stride() + x * 4,
                  bitmap->stride());
    }
  bitmap->pixelsChanged();
  return Image(std::shared_ptr<const Bitmap>(std::move(bitmap)));
}

TEST_F(StrokeSessionTest, AStillPictureKeepsItsPixelsWhileStrokesGoOnInPlace) {
  const Image original = busyPicture(512, 384);
  const Size shown(256, 192);
  EditorSession session(original, history_);
  session.addLayer(strokeLayer(shown, 2, {10, 10}, {200, 150}), shown);
  EXPECT_FALSE(session.stillTarget().drawing) << "nothing while a stroke is pending";
  session.finishStrokes();
  const EditorSession::Still still = session.stillTarget();
  ASSERT_TRUE(still.drawing);
  const Image asTaken = pixelsNow(session.workInProgress());
  const Bitmap* drawnInto = session.workInProgress().bitmap().get();

  session.addLayer(strokeLayer(shown, 2, {10, 150}, {200, 10}), shown);
  session.addLayer(strokeLayer(shown, 2, {20, 150}, {210, 10}, 9), shown);
  session.finishStrokes();
  const Image now = session.workInProgress();
  EXPECT_EQ(now.bitmap().get(), drawnInto) << "the strokes went into the picture in place";
  EXPECT_FALSE(imagesNear(now, asTaken, 0));
  EXPECT_TRUE(imagesNear(pixelsOf(*still.drawing), asTaken, 0));
  // Encoded, it is the picture as it was too.
  auto png = ImageCodec::encodePng(*still.drawing);
  ASSERT_TRUE(png) << png.reason();
  auto decoded = ImageCodec::loadData(*png);
  ASSERT_TRUE(decoded) << decoded.reason();
  EXPECT_TRUE(imagesNear(*decoded, asTaken, 0));
  session.undo();
  EXPECT_TRUE(imagesNear(session.undo(), asTaken, 0));
}

TEST_F(StrokeSessionTest, TheUndoStepKeepsOnlyTheTilesTheStrokeChanged) {
  const Image original = busyPicture(2048, 1536);
  const std::size_t pictureBytes = static_cast<std::size_t>(original.bitmap()->stride()) * original.pixelHeight();
  const Size shown(512, 384);
  EditorSession session(original, history_);
  for (int i = 0; i < 3; ++i) {
    // A short stroke: a few 128-pixel tiles of the picture.
    session.addLayer(strokeLayer(shown, 1, {40.0 + 100 * i, 40}, {60.0 + 100 * i, 50}), shown);
    session.finishStrokes();
  }
  // The original and the newest picture whole, the two steps between as tiles.
  const std::size_t tileBytes = 128 * 128 * 4;
  EXPECT_LE(stack_.heldBytes(), 2 * pictureBytes + 3 * 6 * tileBytes);
  EXPECT_TRUE(imagesNear(stack_[1], addImage(original, strokeLayer(shown, 1, {40, 40}, {60, 50})), kTileTolerance));
}

// ---- Through the window ----

using StrokeBurstTest = EditorTest;

TEST_F(StrokeBurstTest, StrokesDrawnWithoutAPauseAllReachTheSavedPicture) {
  launch();
  // Shown at 375 x 250 from y 208 on the phone.
  open(solidImage(3000, 2000, Color(1, 1, 1, 1)));
  tool("Draw");
  // A drag, then at once a second stroke, and a save, with no time between.
  host_.drag({60, 300}, {260, 310}, 10);
  host_.touchDown(1, {60, 360});
  for (int i = 1; i <= 5; ++i) host_.touchMove(1, {60.0 + 40 * i, 360.0 + (i % 2) * 8});
  host_.touchUp(1);
  const std::filesystem::path file = dir_ / "burst.png";
  host_.answerFileChooser(file);
  ASSERT_TRUE(host_.key("ctrl+s"));
  host_.wait(0.3);
  auto saved = ImageCodec::loadFile(file.string());
  ASSERT_TRUE(saved) << saved.reason();
  // Each stroke inks the rows of the picture under its own band of the window.
  ImageView* view = editor()->imageView();
  const Rect frame = view->convertRectToView(view->bounds(), nullptr);
  const double perPoint = saved->pixelHeight() / frame.height();
  auto inkedRowsBetween = [&](double top, double bottom) {
    const int y0 = static_cast<int>((top - frame.minY()) * perPoint);
    const int y1 = static_cast<int>((bottom - frame.minY()) * perPoint);
    for (int y = std::max(y0, 0); y < std::min(y1, saved->pixelHeight()); y += 2)
      for (int x = 0; x < saved->pixelWidth(); x += 2)
        if (shownPixelAt(*saved, x, y).g < 200) return true;
    return false;
  };
  EXPECT_TRUE(inkedRowsBetween(260, 320)) << "the dragged stroke";
  EXPECT_TRUE(inkedRowsBetween(325, 390)) << "the stroke begun at once after it";
  EXPECT_TRUE(imagesNear(*saved, editor()->getTargetImage(), 0));
}

}  // namespace
}  // namespace lv::test
