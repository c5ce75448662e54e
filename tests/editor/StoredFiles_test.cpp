// Files from outside met through the real app: a GIF shows in the photo grid and
// opens in the editor as its first frame, a JPEG whose header lies about its
// size is refused with the usual alert, and what killed writers left in the
// app's folders is gone after a launch.

#include <gtest/gtest.h>

#include <fstream>
#include <vips/vips8>

#include "editor/EditorFixture.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/runtime/PreferencesStore.h"
#include "platform/services/ThumbnailStore.h"
#include "support/PixelAssert.h"

namespace lv::test {
namespace {

namespace fs = std::filesystem;

// A 30 × 20 GIF of two frames, red then blue.
void writeTwoFrameGif(const fs::path& file) {
  ImageCodec::initialize();
  fs::create_directories(file.parent_path());
  const auto solid = [](std::vector<double> rgb) {
    return (vips::VImage::black(30, 20, vips::VImage::option()->set("bands", 3)) + rgb).cast(VIPS_FORMAT_UCHAR);
  };
  vips::VImage frames = solid({220, 30, 30}).join(solid({30, 30, 220}), VIPS_DIRECTION_VERTICAL).copy();
  frames.set("page-height", 20);
  frames.gifsave(file.c_str());
}

class StoredFilesTest : public EditorTest {
 protected:
  StoredFilesTest() {
    host_.setCacheFolder(dir_ / "cache");
    EXPECT_TRUE(host_.setPhotosAccess("granted"));
    // Past the introduction, straight to the home screen and its grid.
    PreferencesStore::standard().setBoolForKey(true, "ISSECONDRUN");
  }
};

TEST_F(StoredFilesTest, AGifShowsInTheGridAndOpensAsItsFirstFrame) {
  writeTwoFrameGif(libraryFolder() / "moving.gif");
  launch();
  settle();
  press("moving.gif");
  settle();
  ASSERT_NE(editor(), nullptr);
  const Image target = editor()->getTargetImage();
  EXPECT_EQ(target.pixelWidth(), 30);
  EXPECT_EQ(target.pixelHeight(), 20);
  EXPECT_TRUE(pixelNear(shownPixelAt(target, 15, 10), {220, 30, 30, 255}, 12));
}

TEST_F(StoredFilesTest, AJpegWhoseHeaderClaimsMoreThanItsDataIsRefused) {
  launch();
  settle();
  const Image picture = gradientImage(64, 48);
  const fs::path file = dir_ / "lying.jpg";
  ASSERT_TRUE(ImageCodec::saveJpeg(picture, file.string()));
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t frame = bytes.find("\xff\xc0");
  ASSERT_NE(frame, std::string::npos);
  bytes.replace(frame + 5, 4, "\x3e\x80\x3e\x80");  // 16000 × 16000
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

  const Status opened = host_.app()->openPictureFile(file);
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.reason().find("The picture is damaged or incomplete."), std::string::npos) << opened.reason();
  settle();
  EXPECT_EQ(editor(), nullptr);
}

TEST_F(StoredFilesTest, TemporariesThatKilledWritersLeftGoAtLaunchOnceAnHourOld) {
  std::vector<fs::path> stale, kept;
  const auto plant = [&](const fs::path& folder, const std::string& name, std::chrono::hours age) {
    fs::create_directories(folder);
    std::ofstream(folder / name) << "torn";
    fs::last_write_time(folder / name, fs::file_time_type::clock::now() - age);
    (age.count() > 1 ? stale : kept).push_back(folder / name);
  };
  const std::chrono::hours old(3), fresh(0);
  plant(dir_ / "prefs", ".preferences.plist.lorvane-Ab12Cd.tmp", old);
  plant(dir_ / "prefs", ".preferences.plist.lorvane-Xy34Zw.tmp", fresh);
  plant(shareFolder(), "..lorvane-share-99-0.png.lorvane-Ab12Cd.tmp", old);
  plant(shareFolder(), ".lorvane-share-99-0.png", old);
  plant(libraryFolder(), ".lorvane-save-99-0.png", old);
  plant(dir_ / "cache" / "downloads", ".0123abcd.jpg.lorvane-Ab12Cd.tmp", old);
  for (int size : ThumbnailStore::kSizes)
    plant(dir_ / "cache" / "thumbnails" / ThumbnailStore::folderNameForSize(size), ".lorvane-99-0.png", old);
  launch();
  settle();
  for (const fs::path& file : stale) EXPECT_FALSE(fs::exists(file)) << file;
  for (const fs::path& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
}

}  // namespace
}  // namespace lv::test
