#include "platform/graphics/Artwork.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/graphics/FontSetup.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/Resources.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

// Restores the screen scale and empties the artwork cache around each test.
class ArtworkTest : public ::testing::Test {
 protected:
  void SetUp() override { Artwork::clearCache(); }
  void TearDown() override {
    ImageContext::setScreenScale(savedScale_);
    Artwork::clearCache();
  }

 private:
  double savedScale_ = ImageContext::screenScale();
};

TEST_F(ArtworkTest, BaseNameIgnoresExtensionAndScaleMark) {
  struct Case {
    const char* name;
    const char* base;
  };
  const Case cases[] = {
      {"arrow.png", "arrow"},
      {"arrow", "arrow"},
      {"size4_selected.png", "size4_selected"},
      {"QXBtn2@2x.png", "QXBtn2"},
      {"QXBtn2@3x", "QXBtn2"},
      {"photo.JPG", "photo"},
      {"photo.jpeg", "photo"},
      {"reset", "reset"},
      {"rotate_l.png", "rotate_l"},
      // Never a path out of the artwork folder.
      {"", ""},
      {".png", ""},
      {"../fonts/lorvane-fonts", ""},
      {"sub/arrow.png", ""},
      {"..", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Artwork::baseName(c.name), c.base) << "name \"" << c.name << "\"";
}

TEST_F(ArtworkTest, FindsTheSameArtworkUnderEveryNameForm) {
  const Image plain = Artwork::named("arrow");
  ASSERT_FALSE(plain.isNull());
  for (const char* name : {"arrow.png", "arrow@2x.png", "arrow@3x", "arrow.PNG", "arrow.jpg"}) {
    SCOPED_TRACE(name);
    const Image image = Artwork::named(name);
    // Cached per base name and scale: the very same bitmap.
    EXPECT_EQ(image.bitmap(), plain.bitmap());
  }
  for (const char* name :
       {"size4_selected.png", "QXBtn2.png", "QXBtn3.png", "reset", "rotate_l.png", "size6_selected.png"})
    EXPECT_FALSE(Artwork::named(name).isNull()) << name;
}

TEST_F(ArtworkTest, UnknownOrUnsafeNamesHaveNoPicture) {
  for (const char* name : {"no_such_icon.png", "", "../fonts/lorvane-fonts.conf", "/etc/passwd"})
    EXPECT_TRUE(Artwork::named(name).isNull()) << name;
}

TEST_F(ArtworkTest, RendersAtTheScreenScaleWithTheSvgSizeInPoints) {
  for (double scale : {1.0, 2.0, 3.0}) {
    SCOPED_TRACE(scale);
    ImageContext::setScreenScale(scale);
    const Image handle = Artwork::named("QXBtn2.png");
    ASSERT_FALSE(handle.isNull());
    EXPECT_EQ(handle.scale(), scale);
    EXPECT_EQ(handle.size(), Size(24, 24));
    EXPECT_EQ(handle.pixelWidth(), static_cast<int>(24 * scale));
  }
  // Each scale has its own bitmap; asking again gives the cached one.
  EXPECT_NE(Artwork::named("arrow", 2).bitmap(), Artwork::named("arrow", 3).bitmap());
  EXPECT_EQ(Artwork::named("arrow", 2).bitmap(), Artwork::named("arrow.png", 2).bitmap());
  EXPECT_EQ(Artwork::named("arrow", 2).size(), Size(54, 54));  // the iPad tool bar icon
}

TEST_F(ArtworkTest, DeleteHandleIsAWhiteDiscWithADarkCross) {
  const Image image = Artwork::named("QXBtn3.png", 2);  // 24 points, 48 pixels
  ASSERT_FALSE(image.isNull());
  const test::Rgba centre = test::pixelAt(image, 24, 24);
  EXPECT_EQ(centre.a, 255);
  EXPECT_LT(centre.r, 90);                                                             // the cross
  EXPECT_TRUE(test::pixelNear(test::pixelAt(image, 24, 8), {255, 255, 255, 255}, 2));  // the disc
  EXPECT_EQ(test::pixelAt(image, 1, 1).a, 0);                                          // outside it
}

TEST_F(ArtworkTest, TintedArtworkKeepsTheCoverageInTheTintColour) {
  const Image plain = Artwork::named("arrow", 2);
  const Image red = Artwork::tinted("arrow.png", Color(1, 0, 0, 1), 2);
  ASSERT_FALSE(red.isNull());
  ASSERT_EQ(red.pixelWidth(), plain.pixelWidth());
  int inked = 0;
  for (int y = 0; y < plain.pixelHeight(); ++y)
    for (int x = 0; x < plain.pixelWidth(); ++x) {
      const test::Rgba p = test::pixelAt(plain, x, y), t = test::pixelAt(red, x, y);
      ASSERT_NEAR(t.a, p.a, 1) << x << "," << y;
      if (t.a > 64) {
        ASSERT_TRUE(test::pixelNear({t.r, t.g, t.b, 0}, {255, 0, 0, 0}, 4)) << x << "," << y;
        ++inked;
      }
    }
  EXPECT_GT(inked, 100);
  EXPECT_EQ(Artwork::tinted("arrow", Color(1, 0, 0, 1), 2).bitmap(), red.bitmap());
  EXPECT_TRUE(Artwork::tinted("no_such_icon", Color(1, 0, 0, 1)).isNull());
}

TEST_F(ArtworkTest, ConcurrentLookupsShareOneBitmap) {
  std::vector<Image> seen(4);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = Artwork::named("reset", 2); });
  for (auto& t : threads) t.join();
  for (const Image& image : seen) {
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.bitmap(), seen[0].bitmap());
  }
}

// A resources folder of the test's own, chosen through LORVANE_RESOURCES.
class OverriddenResources : public ArtworkTest {
 protected:
  void SetUp() override {
    ArtworkTest::SetUp();
    const char* base = std::getenv("LV_TEST_TMP");
    dir_ = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) / "artwork-resources";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "artwork");
    setenv("LORVANE_RESOURCES", dir_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("LORVANE_RESOURCES");
    std::filesystem::remove_all(dir_);
    ArtworkTest::TearDown();
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / "artwork" / name) << text; }
  std::filesystem::path dir_;
};

TEST_F(OverriddenResources, TheEnvironmentChoosesTheFolder) {
  EXPECT_EQ(Resources::directory(), dir_);
  EXPECT_EQ(Resources::path("artwork/x.svg"), dir_ / "artwork/x.svg");
  // Our folder has no arrow; a folder that does not exist is passed over.
  EXPECT_TRUE(Artwork::named("arrow.png").isNull());
  setenv("LORVANE_RESOURCES", (dir_ / "missing").c_str(), 1);
  EXPECT_NE(Resources::directory(), dir_ / "missing");
  EXPECT_TRUE(std::filesystem::exists(Resources::path("artwork/arrow.svg")));
}

TEST_F(OverriddenResources, SizeComesFromTheViewBoxWhenTheSvgGivesNoneAndBrokenFilesHaveNoPicture) {
  write(
      "boxed.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 20"><rect width="10" height="20" fill="#00f"/></svg>)");
  write("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"");
  write("empty.svg", "");
  const Image boxed = Artwork::named("boxed.png", 2);
  ASSERT_FALSE(boxed.isNull());
  EXPECT_EQ(boxed.size(), Size(10, 20));
  EXPECT_TRUE(test::pixelNear(test::pixelAt(boxed, 10, 20), {0, 0, 255, 255}, 1));
  EXPECT_TRUE(Artwork::named("broken").isNull());
  EXPECT_TRUE(Artwork::named("empty").isNull());
}

// The artwork whose text is drawn as outlines (made by scripts/outline-artwork-text.py)
// looks as its source with the text laid out by the font system: same placement,
// size and shapes of the letters, only the edge shading differing. A source changed
// without making the outlines again fails here.
TEST_F(OverriddenResources, OutlinedTextLooksAsTheTextItWasMadeFrom) {
  // The app's fonts come from the real resources folder, loaded before ours is chosen.
  unsetenv("LORVANE_RESOURCES");
  ASSERT_TRUE(FontSetup::ensureLoaded().ok());
  setenv("LORVANE_RESOURCES", dir_.c_str(), 1);
  const std::filesystem::path sources = std::filesystem::path(LV_TEST_DATA) / "../../scripts/artwork-text";
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(sources))
    if (entry.path().extension() == ".svg") names.push_back(entry.path().stem().string());
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::filesystem::copy_file(sources / (name + ".svg"), dir_ / "artwork" / (name + ".svg"));
    const Image fromText = Artwork::named(name, 2);
    unsetenv("LORVANE_RESOURCES");
    Artwork::clearCache();
    const Image outlined = Artwork::named(name, 2);
    setenv("LORVANE_RESOURCES", dir_.c_str(), 1);
    Artwork::clearCache();
    ASSERT_FALSE(fromText.isNull());
    ASSERT_FALSE(outlined.isNull());
    ASSERT_EQ(fromText.pixelWidth(), outlined.pixelWidth());
    ASSERT_EQ(fromText.pixelHeight(), outlined.pixelHeight());
    // Compared as stored (premultiplied), so a nearly transparent edge pixel counts
    // as little as it shows. Measured: at most 21 of 255 apart at 0.5, 1, 2 and 3
    // times, on letter edges.
    int worst = 0;
    int worstX = 0, worstY = 0;
    for (int y = 0; y < fromText.pixelHeight(); ++y)
      for (int x = 0; x < fromText.pixelWidth(); ++x) {
        const uint32_t a = fromText.bitmap()->pixel(x, y), b = outlined.bitmap()->pixel(x, y);
        for (int shift = 0; shift < 32; shift += 8) {
          const int d = std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
          if (d > worst) worst = d, worstX = x, worstY = y;
        }
      }
    EXPECT_LE(worst, 40) << "at (" << worstX << ", " << worstY << ")";
    if (worst > 40) {
      test::dumpForInspection(fromText, name + "-text");
      test::dumpForInspection(outlined, name + "-outlined");
    }
  }
}

}  // namespace
}  // namespace lv
