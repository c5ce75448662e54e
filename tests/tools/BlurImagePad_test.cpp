// The blur tool in the editor, driven by drags on the shown picture: which
// squares a drag blurs, the size buttons, squares at and beyond the picture's
// edges, blurring a place again, and what "Apply" takes.

#include "tools/image/BlurImagePad.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "editor/EditorFixture.h"
#include "platform/graphics/Artwork.h"
#include "platform/graphics/ImageContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "support/PixelAssert.h"

namespace lv::test {
namespace {

// Opaque noise: every pixel differs from its neighbours, so any blur over it
// changes every pixel it touches.
Image noiseImage(int width, int height) {
  ImageContext ctx = ImageContext::unit(Size(width, height));
  Bitmap& out = *ctx.pixels();
  uint32_t s = 2463534242u;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(out.mutableData() + static_cast<std::size_t>(y) * out.stride());
    for (int x = 0; x < width; ++x) {
      s ^= s << 13;
      s ^= s >> 17;
      s ^= s << 5;
      row[x] = 0xff000000u | (s & 0x00ffffffu);
    }
  }
  ctx.pixelsChanged();
  return ctx.takeImage();
}

// Pixel bounds (x0, y0, x1, y1), ends excluded.
struct Box {
  int x0, y0, x1, y1;
  bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "[" << b.x0 << ", " << b.x1 << ") x [" << b.y0 << ", " << b.y1 << ")";
}

// Where two pictures of one pixel size differ at all, or nothing.
std::optional<Box> changedBox(const Image& a, const Image& b) {
  std::optional<Box> box;
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x) {
      if (pixelAt(a, x, y) == pixelAt(b, x, y)) continue;
      if (!box) box = Box{x, y, x + 1, y + 1};
      box->x0 = std::min(box->x0, x);
      box->y0 = std::min(box->y0, y);
      box->x1 = std::max(box->x1, x + 1);
      box->y1 = std::max(box->y1, y + 1);
    }
  return box;
}

// How much neighbouring pixels differ across a region: blurring lowers it.
double roughness(const Image& image, const Box& region) {
  double sum = 0;
  int n = 0;
  for (int y = region.y0; y < region.y1; ++y)
    for (int x = region.x0; x + 1 < region.x1; ++x) {
      const Rgba p = pixelAt(image, x, y), q = pixelAt(image, x + 1, y);
      sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
      ++n;
    }
  return sum / n;
}

class BlurToolTest : public EditorTest {
 protected:
  // A 750 x 500 picture fits the phone's pad at exactly 375 x 250 points; its
  // shown copy at scale 2 has the picture's own pixels.
  void SetUp() override {
    launch();
    picture_ = noiseImage(750, 500);
    open(picture_);
  }
  // Opens the blur tool afresh on the unchanged picture ("Editor" first closes
  // an open pad, which covers the tool bar).
  BlurImagePad* openBlur() {
    if (editor()->padForTool("Blur")) press("Editor");
    tool("Blur");
    auto* pad = dynamic_cast<BlurImagePad*>(editor()->padForTool("Blur"));
    if (pad) shownAtStart_ = pad->imgView()->image();
    return pad;
  }
  // A drag between two points of the shown picture.
  void dragOnPicture(BlurImagePad& pad, Point from, Point to, int steps) {
    ImageView* shown = pad.imgView();
    host_.drag(shown->convertPointToView(from, nullptr), shown->convertPointToView(to, nullptr), steps);
  }
  Image picture_;
  Image shownAtStart_;
};

TEST_F(BlurToolTest, SizeButtonsSitInTheStripAndMarkTheChosenSize) {
  BlurImagePad* pad = openBlur();
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->imgView()->frame(), Rect(0, 140.5, 375, 250));
  View* row = pad->viewBottomBack()->viewWithTag(BlurImagePad::kButtonRowTag);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->frame(), Rect(115.5, 16, 144, 40));
  ASSERT_EQ(row->subviews().size(), 3u);

  auto button = [&](int i) { return dynamic_cast<Button*>(row->subviews()[static_cast<std::size_t>(i)].get()); };
  auto expectMarks = [&](const char* a, const char* b, const char* c, float radius) {
    const char* names[] = {a, b, c};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(button(i)->currentImage().isSame(Artwork::named(names[i]))) << names[i];
    EXPECT_EQ(pad->blurRadius(), radius);
  };
  const char* labels[] = {"Blur 10", "Blur 20", "Blur 30"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(button(i), nullptr);
    EXPECT_EQ(button(i)->tag(), i + 1);
    EXPECT_EQ(button(i)->frame(), Rect(52 * i, 0, 40, 40));
    EXPECT_EQ(button(i)->accessibilityLabel(), labels[i]);
  }
  expectMarks("size4.png", "size5.png", "size6_selected.png", 30);
  press("Blur 10");
  expectMarks("size4_selected.png", "size5.png", "size6.png", 10);
  press("Blur 20");
  expectMarks("size4.png", "size5_selected.png", "size6.png", 20);
}

// Each report of a drag blurs the square whose top-left corner is under the
// finger. The drag begins once the finger has moved 10 points, so the first
// square is where the first move landed; the last report (the end) repeats the
// last position.
TEST_F(BlurToolTest, ADragBlursTheSquaresAlongItsPathAndNothingElse) {
  struct Case {
    const char* what;
    const char* size;
    Point from, to;
    int steps;
    std::optional<Box> blurred;  // in points of the shown picture; none: nothing blurred
  };
  const Case cases[] = {
      {"across the picture", "Blur 30", {50, 100}, {250, 100}, 10, Box{70, 100, 280, 130}},
      {"10-point squares", "Blur 10", {100, 100}, {120, 100}, 1, Box{120, 100, 130, 110}},
      {"partly beyond the right edge", "Blur 30", {340, 200}, {360, 200}, 1, Box{360, 200, 375, 230}},
      {"partly beyond the bottom edge", "Blur 20", {100, 240}, {120, 240}, 1, Box{120, 240, 140, 250}},
      {"ending on the top-left corner", "Blur 30", {15, 0}, {0, 0}, 1, std::nullopt},
      {"ending on the right edge", "Blur 30", {365, 100}, {375, 100}, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BlurImagePad* pad = openBlur();
    ASSERT_NE(pad, nullptr);
    press(c.size);
    dragOnPicture(*pad, c.from, c.to, c.steps);
    const Image result = pad->getResultImage();
    if (!c.blurred) {
      EXPECT_FALSE(pad->imgModified());
      EXPECT_TRUE(result.isSame(pad->imgOrignal())) << "nothing blurred: the picture as it was opened";
      EXPECT_TRUE(pad->imgView()->image().isSame(shownAtStart_));
    } else {
      // The picture at its own size, blurred where the shown copy was.
      ASSERT_EQ(result.size(), Size(750, 500));
      ASSERT_EQ(result.scale(), 1);
      const Box& b = *c.blurred;
      const Box pixels{b.x0 * 2, b.y0 * 2, b.x1 * 2, b.y1 * 2};
      EXPECT_EQ(changedBox(picture_, result), pixels);
      EXPECT_EQ(changedBox(shownAtStart_, pad->imgView()->image()), pixels) << "shown at once";
    }
  }
}

TEST_F(BlurToolTest, DraggingOverAPlaceAgainBlursItFurther) {
  BlurImagePad* pad = openBlur();
  ASSERT_NE(pad, nullptr);
  // The square's inside, away from its edges.
  const Box inside{2 * 125, 2 * 105, 2 * 145, 2 * 125};
  const double before = roughness(shownAtStart_, inside);
  dragOnPicture(*pad, {100, 100}, {120, 100}, 1);
  const Image first = pad->getResultImage();
  const double once = roughness(first, inside);
  dragOnPicture(*pad, {100, 100}, {120, 100}, 1);
  const Image second = pad->getResultImage();
  const double twice = roughness(second, inside);
  // One pass leaves the noise flat; the second blurs what is left once more.
  EXPECT_LT(once, before * 0.1);
  EXPECT_LE(twice, once);
  EXPECT_TRUE(changedBox(first, second)) << "the second pass changes the place again";
}

TEST_F(BlurToolTest, ApplyTakesThePictureAtItsOwnSizeWithTheSquaresBlurred) {
  ASSERT_NE(openBlur(), nullptr);
  press("Apply");
  EXPECT_TRUE(imagesNear(editor()->resultImage(), picture_, 0)) << "untouched: the full-size picture";
  EXPECT_EQ(editor()->resultImage().size(), Size(750, 500));

  BlurImagePad* pad = openBlur();
  ASSERT_NE(pad, nullptr);
  dragOnPicture(*pad, {50, 60}, {150, 120}, 5);
  const Image blurred = pad->getResultImage();
  press("Apply");
  const Image result = editor()->resultImage();
  EXPECT_TRUE(result.isSame(blurred));
  EXPECT_EQ(result.size(), Size(750, 500));
  EXPECT_EQ(result.scale(), 1);
  EXPECT_EQ(editor()->padForTool("Blur"), nullptr);
}

}  // namespace
}  // namespace lv::test
