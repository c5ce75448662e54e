/*
 * These tests map points and sizes between an image view and its picture for content modes given
 * by number. Each point case holds a mode, the view and picture sizes, an input and the expected
 * result. (0, 0) serves as the result for points outside the picture, unknown modes and an empty
 * picture, and this makes the true top-left corner look like a miss. Modes 0 to 3 scale the
 * picture, while modes 4 to 12 place it unscaled at a fixed spot in the view. The free functions
 * take the view, size, content mode and picture from a live ImageView.
 */
#include <gtest/gtest.h>

#include "platform/ui/ImageViewCoordinateTransform.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

struct PointCase {
  int mode;
  Size view, image;
  Point in, out;
};

// Lets SCOPED_TRACE print a failing case through PrintToString.
std::ostream& operator<<(std::ostream& os, const PointCase& c) {
  return os << "mode " << c.mode << " view " << c.view << " image " << c.image << " in " << c.in;
}

TEST(ImageViewCoordinateTransform, ViewPointToPicturePoint) {
  // Worked cases. Mode 0 with a 300 × 200 view and a 900 × 600 picture triples each axis, so (300,
  // 200) maps to (900, 600). In mode 1 with a 100 × 200 view and a 50 × 25 picture, the picture is
  // scaled by 2 and offset (200 − 50) / 2 = 75 down, so (10, 75) maps to (5, 0). For modes 4 to
  // 12, the cases put the picture's origin at (50, 75), (50, 0), (50, 150), (0, 75), (100, 75),
  // (0, 0), (100, 0), (0, 150) and (100, 150) respectively.
  const PointCase cases[] = {
      // The blur tool: mode 0 with the view the size of its picture rounds down.
      {0, {300, 200}, {300, 200}, {10.7, 20.2}, {10, 20}},
      {0, {300, 200}, {300, 200}, {0, 0}, {0, 0}},          // the top-left corner looks like "outside"
      {0, {300, 200}, {900, 600}, {300, 200}, {900, 600}},  // the far edges are accepted
      {0, {300, 200}, {900, 600}, {300.001, 100}, {0, 0}},  // a hair beyond is not
      {0, {300, 200}, {900, 600}, {-0.001, 100}, {0, 0}},
      {3, {300, 200}, {150, 100}, {31, 41}, {15, 20}},
      // Aspect fit, view wider than the picture: bars left and right.
      {1, {200, 100}, {100, 100}, {49, 50}, {0, 0}},
      {1, {200, 100}, {100, 100}, {50, 50}, {0, 50}},
      {1, {200, 100}, {100, 100}, {150, 100}, {100, 100}},
      {1, {200, 100}, {100, 100}, {151, 50}, {0, 0}},
      // Aspect fit, view narrower: bars above and below.
      {1, {100, 200}, {50, 25}, {10, 74}, {0, 0}},
      {1, {100, 200}, {50, 25}, {10, 75}, {5, 0}},
      {1, {100, 200}, {50, 25}, {100, 125}, {50, 25}},
      // Same shape: per-axis factors.
      {1, {200, 100}, {400, 200}, {10, 10}, {20, 20}},
      // Aspect fill is anchored at the top-left corner.
      {2, {200, 100}, {100, 100}, {100, 50}, {50, 25}},
      {2, {100, 200}, {100, 100}, {50, 100}, {25, 50}},
      // Unscaled layouts of a 100 × 50 picture in a 200 × 200 view.
      {4, {200, 200}, {100, 50}, {50, 75}, {0, 0}},
      {4, {200, 200}, {100, 50}, {100, 100}, {50, 25}},
      {4, {200, 200}, {100, 50}, {49, 100}, {0, 0}},
      {5, {200, 200}, {100, 50}, {120, 30}, {70, 30}},
      {5, {200, 200}, {100, 50}, {120, 51}, {0, 0}},
      {6, {200, 200}, {100, 50}, {120, 170}, {70, 20}},
      {6, {200, 200}, {100, 50}, {120, 149}, {0, 0}},
      {7, {200, 200}, {100, 50}, {30, 80}, {30, 5}},
      {7, {200, 200}, {100, 50}, {101, 80}, {0, 0}},
      {8, {200, 200}, {100, 50}, {130, 80}, {30, 5}},
      {8, {200, 200}, {100, 50}, {99, 80}, {0, 0}},
      {9, {200, 200}, {100, 50}, {30.5, 40.9}, {30, 40}},
      {9, {200, 200}, {100, 50}, {30, 51}, {0, 0}},
      {10, {200, 200}, {100, 50}, {130, 40}, {30, 40}},
      {11, {200, 200}, {100, 50}, {30, 160}, {30, 10}},
      {12, {200, 200}, {100, 50}, {150, 160}, {50, 10}},
      {12, {200, 200}, {100, 50}, {50, 160}, {0, 0}},
      {13, {200, 200}, {100, 50}, {50, 50}, {0, 0}},  // no such mode
      // Without a picture nothing can be mapped.
      {0, {200, 200}, {0, 0}, {50, 50}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c));
    EXPECT_EQ(ImageViewCoordinateTransform(c.view, c.image, c.mode).pixelPointFromViewPoint(c.in), c.out);
  }
}

TEST(ImageViewCoordinateTransform, PicturePointToViewPoint) {
  // The inverse mapping also returns (0, 0) for a pixel beyond the picture or for an unknown mode
  // such as −1.
  const PointCase cases[] = {
      {0, {300, 200}, {900, 600}, {450, 300}, {150, 100}},
      {0, {300, 200}, {900, 600}, {901, 300}, {0, 0}},  // beyond the picture
      {1, {200, 100}, {100, 100}, {0, 50}, {50, 50}},
      {1, {100, 200}, {50, 25}, {5, 0}, {10, 75}},
      {2, {200, 100}, {100, 100}, {50, 25}, {100, 50}},
      {4, {200, 200}, {100, 50}, {50, 25}, {100, 100}},
      {5, {200, 200}, {100, 50}, {70, 30}, {120, 30}},
      {6, {200, 200}, {100, 50}, {70, 20}, {120, 170}},
      {7, {200, 200}, {100, 50}, {30, 5}, {30, 80}},
      {8, {200, 200}, {100, 50}, {30, 5}, {130, 80}},
      {9, {200, 200}, {100, 50}, {30, 40}, {30, 40}},
      {10, {200, 200}, {100, 50}, {30, 40}, {130, 40}},
      {11, {200, 200}, {100, 50}, {30, 10}, {30, 160}},
      {12, {200, 200}, {100, 50}, {50, 10}, {150, 160}},
      {-1, {200, 200}, {100, 50}, {50, 10}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c));
    EXPECT_EQ(ImageViewCoordinateTransform(c.view, c.image, c.mode).viewPointFromPixelPoint(c.in), c.out);
  }
}

TEST(ImageViewCoordinateTransform, Sizes) {
  const ImageViewCoordinateTransform stretched({300, 200}, {900, 400}, 0);
  // Factors are 3 across and 2 down: (10.5, 10) becomes (31.5, 20), rounded down to (31, 20);
  // going back, (31, 20) becomes about (10.33, 10), rounded down to (10, 10).
  EXPECT_EQ(stretched.pixelSizeFromViewSize({10.5, 10}), Size(31, 20));
  EXPECT_EQ(stretched.viewSizeFromPixelSize({31, 20}), Size(10, 10));
  EXPECT_EQ(stretched.pixelSizeFromViewSize({301, 10}), Size(0, 0));  // larger than the view
  EXPECT_EQ(stretched.viewSizeFromPixelSize({10, 401}), Size(0, 0));  // larger than the picture

  // Mode 1 wider uses the height factor for both sides; mode 2 wider the width one.
  const ImageViewCoordinateTransform fit({200, 100}, {50, 50}, 1);
  // The height factor is 100 / 50 = 2, so (100, 40) becomes (50, 20). In fill mode, the width
  // factor 200 / 50 = 4 gives (25, 10).
  EXPECT_EQ(fit.pixelSizeFromViewSize({100, 40}), Size(50, 20));
  EXPECT_EQ(fit.viewSizeFromPixelSize({10, 10}), Size(20, 20));
  const ImageViewCoordinateTransform fill({200, 100}, {50, 50}, 2);
  EXPECT_EQ(fill.pixelSizeFromViewSize({100, 40}), Size(25, 10));
  EXPECT_EQ(fill.viewSizeFromPixelSize({10, 10}), Size(40, 40));

  const ImageViewCoordinateTransform unscaled({200, 200}, {100, 50}, 7);
  // Unscaled sizes are only rounded down, and sizes beyond the picture pass through, as 150.9 →
  // 150 shows. Mode 20 yields (0, 0).
  EXPECT_EQ(unscaled.pixelSizeFromViewSize({150.9, 20.2}), Size(150, 20));
  EXPECT_EQ(unscaled.viewSizeFromPixelSize({99.5, 50}), Size(99, 50));
  EXPECT_EQ(ImageViewCoordinateTransform({200, 200}, {100, 50}, 20).pixelSizeFromViewSize({10, 10}), Size(0, 0));
}

TEST(ImageViewCoordinateTransform, ReadsTheImageViewAsItIsNow) {
  auto iv = ImageView::create(test::solidImage(100, 50, Color(1, 0, 0)));
  iv->setFrame(Rect(30, 40, 200, 200));
  iv->setContentMode(ContentMode::BottomRight);
  // The view point is taken in the view's own bounds, not its frame: with the picture's origin at
  // (100, 150), (150, 160) gives (50, 10), as in the mode 12 case above.
  EXPECT_EQ(pixelPointFromViewPoint(*iv, {150, 160}), Point(50, 10));
  EXPECT_EQ(viewPointFromPixelPoint(*iv, {50, 10}), Point(150, 160));
  EXPECT_EQ(pixelSizeFromViewSize(*iv, {20, 20}), Size(20, 20));
  EXPECT_EQ(viewSizeFromPixelSize(*iv, {20, 20}), Size(20, 20));
}

TEST(ImageViewCoordinateTransform, RectangleKeys) {
  const Rect r(5, 7, 10, 10);
  // Only "x" and "y" are known keys; any other key yields nullopt.
  EXPECT_EQ(rectValueForKey(r, "x"), 5.0);
  EXPECT_EQ(rectValueForKey(r, "y"), 7.0);
  EXPECT_EQ(rectValueForKey(r, "width"), std::nullopt);
}

}  // namespace
}  // namespace lv
