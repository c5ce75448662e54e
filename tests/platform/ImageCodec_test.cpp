/*
 * Exercises ImageCodec on files and in-memory bytes. Unusable input gives a fixed reason and no
 * picture, and every readable kind comes out as premultiplied sRGB Argb32, with EXIF orientation
 * kept as a code and the stored pixels left unturned. Saves write upright files with straight
 * alpha, keep the old file when they fail, and give reasons for each failure; thumbnails and
 * reduced copies come out upright at computed sizes. Inputs are mostly built in memory with
 * libvips. ScratchFolder gives each test a folder of its own, OrdinaryFileAccess makes permission
 * checks hold under root, and FileSizeLimit makes the disk look full.
 */
#include "platform/graphics/ImageCodec.h"

#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vips/vips8>

#include "platform/graphics/PictureFormat.h"
#include "platform/graphics/backend/VipsHandles.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

namespace fs = std::filesystem;
using test::Rgba;
using vips::VImage;

// Fixed fixture files live in the codec folder under the LV_TEST_DATA path set for the build.
const fs::path kFixtures = fs::path(LV_TEST_DATA) / "codec";

// A fresh folder for one test, removed afterwards.
class ScratchFolder {
 public:
  // The folder name comes from the suite and test names, with '/' replaced so the name stays one
  // path part. It sits under LV_TEST_TMP when that is set, or else the system temporary folder.
  ScratchFolder() {
    const char* base = std::getenv("LV_TEST_TMP");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("codec-") + info->test_suite_name() + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '-';
    path_ = fs::path(base ? base : fs::temp_directory_path().string()) / name;
    // Leftovers from an earlier run are removed first, so checks on entries() see only what this
    // test wrote.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    // Tests lock files and folders, so owner permissions are put back before removal. The
    // error_code overloads keep the destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(path_)) names.push_back(e.path().filename().string());
    // Sorted, so comparisons with expected lists do not depend on directory order.
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  fs::path path_;
};

// While alive, this thread's file access is checked as an ordinary user would
// be, so permission tests mean something when the suite runs as root.
class OrdinaryFileAccess {
 public:
  OrdinaryFileAccess() {
    // Only under root are the filesystem ids switched to an unprivileged one; this affects only
    // file access checks on this thread. Other users already face permission checks.
    if (::geteuid() == 0) {
      ::setfsuid(65534);
      ::setfsgid(65534);
      active_ = true;
    }
  }
  ~OrdinaryFileAccess() {
    if (active_) {
      ::setfsuid(0);
      ::setfsgid(0);
    }
  }
  // Not copyable, so the ids are put back exactly once.
  OrdinaryFileAccess(const OrdinaryFileAccess&) = delete;
  OrdinaryFileAccess& operator=(const OrdinaryFileAccess&) = delete;

 private:
  bool active_ = false;
};

std::vector<uint8_t> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const void* data, size_t length) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(length));
}

std::vector<uint8_t> blobBytes(VipsBlob* rawBlob) {
  const VipsBlobPtr blob(rawBlob);
  // VIPS_AREA gives the blob's data pointer and byte length; the bytes are copied out so the
  // vector outlives the blob.
  const auto* p = static_cast<const uint8_t*>(VIPS_AREA(blob.get())->data);
  return std::vector<uint8_t>(p, p + VIPS_AREA(blob.get())->length);
}

// A libvips picture of one colour (any band count and format).
VImage solidVips(int width, int height, std::vector<double> bands, VipsBandFormat format,
                 VipsInterpretation interpretation) {
  ImageCodec::initialize();
  // Adding a constant per band to a black one-band image gives one band per value in bands. The
  // cast sets the sample format, and the interpretation tells savers how to read the bands, such
  // as 16-bit RGB or greyscale.
  return (VImage::black(width, height) + bands)
      .cast(format)
      .copy(VImage::option()->set("interpretation", interpretation));
}

// Each premultiplied channel of the stored bitmaps within `tolerance`.
::testing::AssertionResult storedPixelsNear(const Image& a, const Image& b, int tolerance) {
  // Compares every byte of the packed 32-bit pixels, alpha included, before any unpremultiplying,
  // and reports the first pixel that differs.
  if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight())
    return ::testing::AssertionFailure() << "pixel sizes differ";
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x) {
      const uint32_t p = a.bitmap()->pixel(x, y), q = b.bitmap()->pixel(x, y);
      for (int shift = 0; shift < 32; shift += 8) {
        const int d = std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff));
        if (d > tolerance)
          return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") " << std::hex << p << " vs " << q;
      }
    }
  return ::testing::AssertionSuccess();
}

// Opaque on the left half, fading to fully transparent on the right half.
Image pictureWithAlpha(int width, int height) {
  auto bmp = Bitmap::create(width, height);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(bmp->mutableData() + static_cast<size_t>(y) * bmp->stride());
    for (int x = 0; x < width; ++x) {
      // For width 64 the left 32 columns are opaque. Alpha then falls from 255 at x = 32 to 255 -
      // 255 × 31 / 31 = 0 at x = 63. Colours are multiplied by a / 255, so they are stored
      // premultiplied.
      const uint32_t a = x < width / 2 ? 255u : 255u - 255u * (x - width / 2) / (width - width / 2 - 1);
      const uint32_t r = (x * 255 / (width - 1)) * a / 255, g = (y * 255 / (height - 1)) * a / 255, b = 180 * a / 255;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  bmp->pixelsChanged();
  return Image(bmp);
}

// ---------------------------------------------------------------------------
// Bad input: every kind of unusable file gives a reason and never a picture.

struct BadFile {
  const char* name;
  const char* reason;
};

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A small noisy JPEG (a few kilobytes) whose frame header is edited to declare
// width × height: libjpeg would fill everything its data does not reach with grey.
std::vector<uint8_t> lyingHeaderJpeg(int width, int height) {
  ImageCodec::initialize();
  // This is 64 × 48 noise, which compresses poorly, so the true file is a few kilobytes for its
  // real size.
  VImage noise = VImage::gaussnoise(64, 48, VImage::option()->set("sigma", 40)->set("mean", 128));
  VImage rgb = VImage::bandjoin({noise, noise, noise}).cast(VIPS_FORMAT_UCHAR);
  std::vector<uint8_t> jpeg = blobBytes(rgb.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
                                            .jpegsave_buffer(VImage::option()->set("Q", 90)->set("strip", true)));
  // Walks the markers after the start marker at offset 0. Each segment's big-endian length at
  // +2..+3 excludes the two marker bytes, so the next marker starts at at + 2 + length. In the
  // 0xC0 frame header, height sits at +5..+6 and width at +7..+8, and at + 9 < size keeps both
  // readable.
  for (size_t at = 2; at + 9 < jpeg.size();) {
    EXPECT_EQ(jpeg[at], 0xFF);
    if (jpeg[at + 1] == 0xC0) {
      jpeg[at + 5] = static_cast<uint8_t>(height >> 8), jpeg[at + 6] = static_cast<uint8_t>(height);
      jpeg[at + 7] = static_cast<uint8_t>(width >> 8), jpeg[at + 8] = static_cast<uint8_t>(width);
      return jpeg;
    }
    at += 2 + ((jpeg[at + 2] << 8) | jpeg[at + 3]);
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

// Each case is opened by path through loadFile and through thumbnail, and both must give the same
// reason.
TEST(ImageCodecBadInput, EveryFixtureFailsWithItsReason) {
  const BadFile cases[] = {
      {"truncated.jpg", "The picture is damaged or incomplete."},
      {"damaged.png", "The picture is damaged or incomplete."},
      {"too-large.png", "The picture is too large to open."},
      {"empty.jpg", "The file is empty."},
      {"not-a-picture.jpg", "The file is not a picture."},
      {"no-such-file.png", "The file could not be found."},
      // Made below: a picture libvips reads but the app does not open, and a
      // JPEG whose header claims far more pixels than its data holds.
      {"other-kind.mat", "This kind of picture cannot be opened."},
      {"lying-header.jpg", "The picture is damaged or incomplete."},
  };
  ScratchFolder scratch;
  std::ofstream(scratch.file("other-kind.mat")) << "2 2\n0 1\n1 0\n";
  // The header declares 16000 × 16000 over data of a few kilobytes.
  writeBytes(scratch.file("lying-header.jpg"), lyingHeaderJpeg(16000, 16000));
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    const bool made = fs::exists(scratch.path() / c.name);
    // A file made in the scratch folder is used in place of a fixture of the same name.
    // no-such-file.png exists in neither place and so gives the missing-file reason.
    const std::string path = made ? scratch.file(c.name) : (kFixtures / c.name).string();
    Result<Image> loaded = ImageCodec::loadFile(path);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.reason(), c.reason);
    Result<Image> thumb = ImageCodec::thumbnail(path, 64, 64);
    ASSERT_FALSE(thumb.ok());
    EXPECT_EQ(thumb.reason(), c.reason);
  }
}

// In memory, empty bytes get a reason of their own, different from the empty file's.
TEST(ImageCodecBadInput, BytesInMemoryFailWithTheSameReasons) {
  const BadFile cases[] = {
      {"truncated.jpg", "The picture is damaged or incomplete."},
      {"damaged.png", "The picture is damaged or incomplete."},
      {"too-large.png", "The picture is too large to open."},
      {"empty.jpg", "There is no picture in the data."},
      {"not-a-picture.jpg", "The file is not a picture."},
      {"lying-header.jpg", "The picture is damaged or incomplete."},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes =
        c.name == std::string("lying-header.jpg") ? lyingHeaderJpeg(16000, 16000) : readBytes(kFixtures / c.name);
    Result<Image> loaded = ImageCodec::loadData(bytes);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.reason(), c.reason);
  }
}

// The bound on what a header may declare: the fault is a header that claims
// more pixels than the data can hold, not a large picture, and the file that
// tells the truth about its own size still opens.
TEST(ImageCodecBadInput, AHeaderIsRefusedOnlyWhenItsDataCannotHoldTheDeclaredSize) {
  ScratchFolder scratch;
  // Writing back the true 64 × 48 leaves an honest file, and that file must load.
  const std::vector<uint8_t> honest = lyingHeaderJpeg(64, 48);
  EXPECT_TRUE(ImageCodec::loadData(honest).ok());
  // Every 8 × 8 block of each of the three components costs at least a bit, so
  // a few kilobytes hold 512 × 512 but never 2000 × 2000.
  const struct {
    int width, height;
    bool fits;
  } cases[] = {{64, 48, true}, {512, 512, true}, {2000, 2000, false}, {16000, 16000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::vector<uint8_t> bytes = lyingHeaderJpeg(c.width, c.height);
    EXPECT_EQ(PictureFormat::jpegDataCanHoldDeclaredSize(bytes, bytes.size()), c.fits) << bytes.size();
    if (c.fits) continue;
    const std::string path = scratch.file("lying.jpg");
    writeBytes(path, bytes);
    // Only sizes the data cannot hold are refused, and fileInfo and reducedCopy report the same
    // reason as loading.
    EXPECT_EQ(ImageCodec::fileInfo(path).reason(), "The picture is damaged or incomplete.");
    EXPECT_EQ(ImageCodec::reducedCopy(path, 100, 100).reason(), "The picture is damaged or incomplete.");
  }
}

TEST(ImageCodecBadInput, FoldersAndUnreadableFilesAreRefused) {
  ScratchFolder scratch;
  // A folder is reported as not a picture rather than as unreadable.
  EXPECT_EQ(ImageCodec::loadFile(scratch.path().string()).reason(), "The file is not a picture.");

  const std::string locked = scratch.file("locked.png");
  ASSERT_TRUE(ImageCodec::savePng(test::solidImage(4, 4, Color(1, 0, 0, 1)), locked).ok());
  fs::permissions(locked, fs::perms::none);
  // Declared after scratch, asUser is destroyed first. Root file access is therefore back before
  // ScratchFolder restores permissions and removes the locked file.
  OrdinaryFileAccess asUser;
  EXPECT_EQ(ImageCodec::loadFile(locked).reason(), "The file could not be read.");
}

// ---------------------------------------------------------------------------
// Reading: every kind of file and pixel layout comes out as premultiplied sRGB.

struct InputKind {
  const char* name;
  std::function<std::vector<uint8_t>()> make;
  Rgba expected;
  int tolerance;
};

TEST(ImageCodecLoad, EveryInputKindComesOutAsSrgb) {
  auto png = [](VImage im) { return blobBytes(im.pngsave_buffer()); };
  // Each kind is encoded from a solid colour and checked at its centre pixel. Tolerances allow for
  // lossy codecs, colour-profile conversion and 16-to-8-bit rounding.
  const InputKind cases[] = {
      {"8-bit RGB PNG",
       [&] {
         return png(solidVips(8, 8, {200, 100, 50}, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_sRGB));
       },
       {200, 100, 50, 255},
       0},
      {"greyscale PNG",
       [&] { return png(solidVips(8, 8, {100}, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_B_W)); },
       {100, 100, 100, 255},
       0},
      {"greyscale with alpha PNG",
       [&] {
         return png(solidVips(8, 8, {100, 128}, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_B_W));
       },
       {100, 100, 100, 128},
       2},
      {"16-bit RGB PNG",
       [&] {
         // 65535 / 257 = 255 and 32896 / 257 = 128, so the 16-bit values come out as 255, 128 and
         // 0 in 8 bits.
         return png(solidVips(8, 8, {65535, 32896, 0}, VIPS_FORMAT_USHORT, VIPS_INTERPRETATION_RGB16));
       },
       {255, 128, 0, 255},
       1},
      {"16-bit RGBA PNG",
       [&] {
         return png(solidVips(8, 8, {65535, 0, 65535, 32896}, VIPS_FORMAT_USHORT, VIPS_INTERPRETATION_RGB16));
       },
       {255, 0, 255, 128},
       2},
      {"16-bit greyscale PNG",
       [&] { return png(solidVips(8, 8, {32896}, VIPS_FORMAT_USHORT, VIPS_INTERPRETATION_GREY16)); },
       {128, 128, 128, 255},
       1},
      {"CMYK JPEG",
       [] {
         VImage rgb = solidVips(16, 16, {200, 60, 40}, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_sRGB);
         // Exported through libvips's built-in CMYK profile, so the loader must convert four bands
         // back to RGB. Tolerance 14 covers that round trip plus JPEG loss.
         VImage cmyk = rgb.icc_export(VImage::option()->set("output_profile", "cmyk"));
         EXPECT_EQ(cmyk.bands(), 4);
         return blobBytes(cmyk.jpegsave_buffer(VImage::option()->set("Q", 95)));
       },
       {200, 60, 40, 255},
       14},
      {"PNG in Display P3 with its profile",
       [&] {
         VImage srgb = solidVips(8, 8, {200, 60, 40}, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_sRGB);
         // Stored as about (185, 71, 50): read without the profile it would be off.
         return png(srgb.icc_transform("p3", VImage::option()->set("input_profile", "srgb")));
       },
       {200, 60, 40, 255},
       3},
      {"lossless WebP with alpha",
       [] {
         return blobBytes(solidVips(8, 8, {10, 200, 90, 64}, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_sRGB)
                              .webpsave_buffer(VImage::option()->set("lossless", true)));
       },
       {10, 200, 90, 64},
       4},
      {"TIFF",
       [] {
         return blobBytes(solidVips(8, 8, {1, 2, 3}, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_sRGB).tiffsave_buffer());
       },
       {1, 2, 3, 255},
       0},
      {"GIF, its first frame",
       [] {
         VImage red = solidVips(8, 8, {220, 30, 30, 255}, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_sRGB);
         VImage blue = solidVips(8, 8, {30, 30, 220, 255}, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_sRGB);
         // Two 8 × 8 frames are stacked vertically, and page-height 8 makes them a two-frame GIF.
         // Only the red first frame is expected.
         VImage frames = red.join(blue, VIPS_DIRECTION_VERTICAL).copy();
         frames.set("page-height", 8);
         return blobBytes(frames.gifsave_buffer());
       },
       {220, 30, 30, 255},
       12},
      {"HEIF",
       [] {
         return blobBytes(solidVips(64, 64, {40, 120, 220}, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_sRGB)
                              .heifsave_buffer(VImage::option()->set("Q", 95)));
       },
       {40, 120, 220, 255},
       8},
  };
  for (const InputKind& c : cases) {
    SCOPED_TRACE(c.name);
    Result<Image> loaded = ImageCodec::loadData(c.make());
    ASSERT_TRUE(loaded.ok()) << loaded.reason();
    EXPECT_EQ(loaded->orientation(), Orientation::Up);
    EXPECT_EQ(loaded->scale(), 1.0);
    EXPECT_EQ(loaded->bitmap()->format(), PixelFormat::Argb32);
    // The pictures are solid, so the centre pixel stands for the whole picture.
    const int cx = loaded->pixelWidth() / 2, cy = loaded->pixelHeight() / 2;
    EXPECT_TRUE(test::pixelNear(test::pixelAt(*loaded, cx, cy), c.expected, c.tolerance));
  }
}

// Left half red, right half blue: tells which way a picture was turned.
std::vector<uint8_t> halvesJpeg(int exifOrientation) {
  // The codec is set up before any libvips call in this helper.
  ImageCodec::initialize();
  VImage left = solidVips(30, 40, {255, 0, 0}, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_sRGB);
  VImage right = solidVips(30, 40, {0, 0, 255}, VIPS_FORMAT_UCHAR, VIPS_INTERPRETATION_sRGB);
  VImage both = left.join(right, VIPS_DIRECTION_HORIZONTAL).copy();
  // The orientation set on the image is written into the JPEG's EXIF data by jpegsave_buffer.
  both.set(VIPS_META_ORIENTATION, exifOrientation);
  return blobBytes(both.jpegsave_buffer(VImage::option()->set("Q", 95)));
}

TEST(ImageCodecLoad, ExifOrientationBecomesTheOrientationCodeWithoutTurningPixels) {
  // EXIF values 1 to 8 map to codes. The quarter turns are 6 to Right and 8 to Left, and 5 and 7
  // are their mirrored forms.
  const std::pair<int, Orientation> cases[] = {
      {1, Orientation::Up},
      {2, Orientation::UpMirrored},
      {3, Orientation::Down},
      {4, Orientation::DownMirrored},
      {5, Orientation::LeftMirrored},
      {6, Orientation::Right},
      {7, Orientation::RightMirrored},
      {8, Orientation::Left},
  };
  for (auto [exif, code] : cases) {
    SCOPED_TRACE(exif);
    Result<Image> loaded = ImageCodec::loadData(halvesJpeg(exif));
    ASSERT_TRUE(loaded.ok()) << loaded.reason();
    EXPECT_EQ(loaded->orientation(), code);
    // The stored bitmap is the file's, unturned: 60 × 40, red on the left.
    EXPECT_EQ(loaded->pixelWidth(), 60);
    EXPECT_EQ(loaded->pixelHeight(), 40);
    EXPECT_TRUE(test::pixelNear(test::pixelAt(*loaded, 5, 20), {255, 0, 0, 255}, 8));
    EXPECT_TRUE(test::pixelNear(test::pixelAt(*loaded, 55, 20), {0, 0, 255, 255}, 8));
  }
}

TEST(ImageCodecLoad, QuarterTurnedFileKeepsItsBitmapAndSwapsItsSizeInPoints) {
  ScratchFolder scratch;
  const std::vector<uint8_t> bytes = halvesJpeg(6);
  const std::string path = scratch.file("turned.jpg");
  writeBytes(path, bytes.data(), bytes.size());

  Result<Image> loaded = ImageCodec::loadFile(path);
  ASSERT_TRUE(loaded.ok()) << loaded.reason();
  EXPECT_EQ(loaded->orientation(), Orientation::Right);
  // This pins the numeric value of Right.
  EXPECT_EQ(static_cast<int>(loaded->orientation()), 3);
  // size() is in shown points, so the stored 60 × 40 reads as 40 × 60.
  EXPECT_EQ(loaded->size(), Size(40, 60));
  EXPECT_TRUE(test::pixelNear(test::pixelAt(*loaded, 5, 20), {255, 0, 0, 255}, 8));
  // Shown upright (a quarter turn clockwise), the red half is on top.
  EXPECT_TRUE(test::pixelNear(test::shownPixelAt(*loaded, 20, 5), {255, 0, 0, 255}, 8));
  EXPECT_TRUE(test::pixelNear(test::shownPixelAt(*loaded, 20, 55), {0, 0, 255, 255}, 8));

  // A thumbnail is turned upright instead.
  Result<Image> thumb = ImageCodec::thumbnail(path, 20, 20);
  ASSERT_TRUE(thumb.ok()) << thumb.reason();
  EXPECT_EQ(thumb->orientation(), Orientation::Up);
  // The upright 40 × 60 fitted into a 20 × 20 box scales by 1/3 to 13.3 × 20, which gives 13 × 20.
  EXPECT_EQ(thumb->pixelWidth(), 13);
  EXPECT_EQ(thumb->pixelHeight(), 20);
  EXPECT_TRUE(test::pixelNear(test::pixelAt(*thumb, 6, 2), {255, 0, 0, 255}, 24));
  EXPECT_TRUE(test::pixelNear(test::pixelAt(*thumb, 6, 17), {0, 0, 255, 255}, 24));
}

// ---------------------------------------------------------------------------
// Writing.

// Made upright while decoding, a file gives exactly the pixels its stored
// bitmap shows upright, for every orientation. The picture is noise (every pixel
// tells where it came from) of a size that cuts the decoder's strips and the
// moving blocks short at the edges.
TEST(ImageCodecLoad, UprightDecodeMovesEveryPixelWhereTheOrientationShowsIt) {
  ScratchFolder scratch;
  ImageCodec::initialize();
  // Bands are the noise, its 180° turn and its mirror, so no two channels agree and any wrong turn
  // shows. The fixed seed makes every run use the same pixels.
  constexpr int kWidth = 203, kHeight = 131;
  const VImage noise =
      VImage::gaussnoise(kWidth, kHeight, VImage::option()->set("mean", 128.0)->set("sigma", 60.0)->set("seed", 7));
  const VImage rgb = VImage::bandjoin({noise, noise.rot180(), noise.flip(VIPS_DIRECTION_HORIZONTAL)})
                         .cast(VIPS_FORMAT_UCHAR)
                         .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
  for (int exif = 1; exif <= 8; ++exif) {
    SCOPED_TRACE(exif);
    VImage tagged = rgb.copy();
    tagged.set(VIPS_META_ORIENTATION, exif);
    const std::string path = scratch.file("noise-" + std::to_string(exif) + ".jpg");
    tagged.jpegsave(path.c_str(), VImage::option()->set("Q", 90));

    Result<Image> stored = ImageCodec::loadFile(path);
    Result<Image> upright = ImageCodec::loadFileUpright(path);
    ASSERT_TRUE(stored.ok()) << stored.reason();
    ASSERT_TRUE(upright.ok()) << upright.reason();
    EXPECT_EQ(upright->orientation(), Orientation::Up);
    EXPECT_EQ(upright->scale(), 1.0);
    // Both sizes are in shown points, so they match even for quarter turns.
    ASSERT_EQ(upright->size(), stored->size());
    int differing = 0;
    for (int y = 0; y < upright->pixelHeight(); ++y)
      for (int x = 0; x < upright->pixelWidth(); ++x)
        if (!test::pixelNear(test::pixelAt(*upright, x, y), test::shownPixelAt(*stored, x, y), 0)) ++differing;
    EXPECT_EQ(differing, 0);
  }
}

TEST(ImageCodecSave, PngRoundTripKeepsPremultipliedPixels) {
  ScratchFolder scratch;
  const Image original = pictureWithAlpha(64, 48);
  const std::string path = scratch.file("alpha.png");
  ASSERT_TRUE(ImageCodec::savePng(original, path).ok());
  // Only the PNG remains, so no temporary file is left behind.
  EXPECT_EQ(scratch.entries(), std::vector<std::string>{"alpha.png"});

  Result<Image> loaded = ImageCodec::loadFile(path);
  ASSERT_TRUE(loaded.ok()) << loaded.reason();
  EXPECT_TRUE(storedPixelsNear(*loaded, original, 1));

  // The file holds straight (un-premultiplied) colour: a half-covered pixel whose
  // stored red is 64 of 128 is full-strength 128 in the file.
  auto bmp = Bitmap::create(2, 1);
  // 0x80402010 has alpha 128 with premultiplied red 64, green 32 and blue 16. Dividing by 128/255
  // gives about 128, 64 and 32 in the file.
  reinterpret_cast<uint32_t*>(bmp->mutableData())[0] = 0x80402010u;
  reinterpret_cast<uint32_t*>(bmp->mutableData())[1] = 0xff336699u;
  bmp->pixelsChanged();
  ASSERT_TRUE(ImageCodec::savePng(Image(bmp), path).ok());
  VImage file = VImage::new_from_file(path.c_str());
  ASSERT_EQ(file.bands(), 4);
  EXPECT_EQ(file.getpoint(0, 0), (std::vector<double>{128, 64, 32, 128}));
  EXPECT_EQ(file.getpoint(1, 0), (std::vector<double>{0x33, 0x66, 0x99, 255}));
}

TEST(ImageCodecSave, OpaquePngHasNoAlphaBandAndEncodesToMemoryTheSame) {
  ScratchFolder scratch;
  const Image original = test::gradientImage(50, 40);
  const std::string path = scratch.file("opaque.png");
  ASSERT_TRUE(ImageCodec::savePng(original, path).ok());
  // The gradient is fully opaque, so the saved PNG has three bands and no alpha.
  EXPECT_EQ(VImage::new_from_file(path.c_str()).bands(), 3);

  Result<std::vector<uint8_t>> bytes = ImageCodec::encodePng(original);
  ASSERT_TRUE(bytes.ok()) << bytes.reason();
  Result<Image> decoded = ImageCodec::loadData(*bytes);
  ASSERT_TRUE(decoded.ok()) << decoded.reason();
  // Encoding to memory must give the same pixels as saving to a file, with tolerance 0.
  EXPECT_TRUE(test::imagesNear(*decoded, original, 0));
}

TEST(ImageCodecSave, LargePictureRoundTripsThroughItsOwnBitmapMemory) {
  // Large enough (over 4 MB of pixels) for the decoder's huge-page bitmap.
  ScratchFolder scratch;
  const Image original = test::gradientImage(1300, 900);
  const std::string path = scratch.file("large.png");
  ASSERT_TRUE(ImageCodec::savePng(original, path).ok());
  Result<Image> loaded = ImageCodec::loadFile(path);
  ASSERT_TRUE(loaded.ok()) << loaded.reason();
  // 1300 × 900 × 4 bytes is about 4.7 MB. The stride must still be exactly width × 4, with no
  // padding.
  EXPECT_EQ(loaded->bitmap()->stride(), 1300 * 4);
  EXPECT_TRUE(test::imagesNear(*loaded, original, 0));
  // The decoded bitmap behaves like any other: a copy holds the same pixels.
  EXPECT_TRUE(test::imagesNear(Image(loaded->bitmap()->copy()), original, 0));
}

TEST(ImageCodecSave, JpegRoundTripIsCloseAndFlattensTransparencyOntoBlack) {
  ScratchFolder scratch;
  const Image original = test::gradientImage(64, 48);
  const std::string path = scratch.file("photo.jpg");
  ASSERT_TRUE(ImageCodec::saveJpeg(original, path, 95).ok());
  Result<Image> loaded = ImageCodec::loadFile(path);
  ASSERT_TRUE(loaded.ok()) << loaded.reason();
  EXPECT_TRUE(test::imagesNear(*loaded, original, 8));

  // Transparent white flattens to black, 0, and half-covered white flattens to grey 128, because
  // premultiplied colour lies over black.
  const Image clear = test::solidImage(16, 16, Color(1, 1, 1, 0));
  const Image half = test::solidImage(16, 16, Color(1, 1, 1, 0.5));
  for (const auto& [picture, expected] : {std::pair{clear, 0}, std::pair{half, 128}}) {
    ASSERT_TRUE(ImageCodec::saveJpeg(picture, path).ok());
    Result<Image> flat = ImageCodec::loadFile(path);
    ASSERT_TRUE(flat.ok()) << flat.reason();
    EXPECT_TRUE(test::pixelNear(test::pixelAt(*flat, 8, 8), {expected, expected, expected, 255}, 2));
  }
}

TEST(ImageCodecSave, WritesThePictureAsShownForEveryOrientation) {
  ScratchFolder scratch;
  // Each value 0 to 7 is cast to an Orientation and saved both as PNG and as JPEG at quality 100.
  for (int code = 0; code < 8; ++code) {
    SCOPED_TRACE(code);
    const Image original = test::gradientImage(40, 30, 1.0, static_cast<Orientation>(code));
    for (bool jpeg : {false, true}) {
      const std::string path = scratch.file(jpeg ? "shown.jpg" : "shown.png");
      ASSERT_TRUE((jpeg ? ImageCodec::saveJpeg(original, path, 100) : ImageCodec::savePng(original, path)).ok());
      Result<Image> loaded = ImageCodec::loadFile(path);
      ASSERT_TRUE(loaded.ok()) << loaded.reason();
      // Upright pixels and no orientation tag that would turn them again.
      EXPECT_EQ(loaded->orientation(), Orientation::Up);
      ASSERT_EQ(loaded->size(), original.size());
      for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 29}, {29, 39}, {12, 7}}) {
        // Quarter-turned codes show 30 × 40, so (39, 0) falls outside; other codes show 40 × 30,
        // so (29, 39) falls outside. Points beyond the shown size are skipped.
        if (x >= loaded->pixelWidth() || y >= loaded->pixelHeight()) continue;
        EXPECT_TRUE(test::pixelNear(test::pixelAt(*loaded, x, y), test::shownPixelAt(original, x, y), jpeg ? 8 : 0))
            << (jpeg ? "JPEG" : "PNG") << " at " << x << ", " << y;
      }
    }
  }
}

TEST(ImageCodecSave, UnwritableOrMissingFolderFailsAndLeavesNoFile) {
  ScratchFolder scratch;
  const Image picture = test::gradientImage(20, 20);
  const fs::path locked = scratch.path() / "locked";
  fs::create_directories(locked);
  // Read and search without write for everyone, so an ordinary user cannot create files inside.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  {
    OrdinaryFileAccess asUser;
    const Status png = ImageCodec::savePng(picture, (locked / "out.png").string());
    ASSERT_FALSE(png.ok());
    EXPECT_EQ(png.reason(), "The picture could not be saved: the folder cannot be written to.");
    const Status jpeg = ImageCodec::saveJpeg(picture, (locked / "out.jpg").string());
    ASSERT_FALSE(jpeg.ok());
  }
  // No output file and no temporary file was left in the locked folder.
  EXPECT_TRUE(fs::is_empty(locked));

  const Status missing = ImageCodec::savePng(picture, scratch.file("no-folder/out.png"));
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.reason(), "The picture could not be saved: the folder does not exist.");

  EXPECT_EQ(ImageCodec::savePng(Image(), scratch.file("nothing.png")).reason(), "There is no picture to save.");
  // The failed saves into a missing folder and of an empty picture left nothing behind; only the
  // locked folder remains.
  EXPECT_EQ(scratch.entries(), std::vector<std::string>{"locked"});
}

// Lets the process write files of at most `bytes` bytes while alive, as a full
// disk would; writes past it fail with EFBIG instead of ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Restores the limit first and then the old signal handler, in reverse order of setting them.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST(ImageCodecSave, FailureHalfwayKeepsThePreviousFileAndRemovesTheTemporaryOne) {
  ScratchFolder scratch;
  const std::string path = scratch.file("kept.png");
  const Image small = test::solidImage(4, 4, Color(0, 1, 0, 1));
  ASSERT_TRUE(ImageCodec::savePng(small, path).ok());
  const std::vector<uint8_t> before = readBytes(path);

  // Noise does not compress, so the new file is far larger than the limit.
  ImageCodec::initialize();
  // 200 × 200 × 3 bytes of noise is far above 4096 once encoded.
  const VImage noise = VImage::gaussnoise(200, 200).cast(VIPS_FORMAT_UCHAR);
  Result<Image> big = ImageCodec::loadData(blobBytes(VImage::bandjoin({noise, noise, noise}).pngsave_buffer()));
  ASSERT_TRUE(big.ok()) << big.reason();
  {
    FileSizeLimit limit(4096);
    const Status saved = ImageCodec::savePng(*big, path);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.reason(), "The picture could not be saved: there is not enough space on the disk.");
  }
  // After the failure the old bytes are unchanged and no temporary file remains beside them.
  EXPECT_EQ(scratch.entries(), std::vector<std::string>{"kept.png"});
  EXPECT_EQ(readBytes(path), before);

  // Without the limit the same save replaces the file whole.
  ASSERT_TRUE(ImageCodec::savePng(*big, path).ok());
  EXPECT_EQ(scratch.entries(), std::vector<std::string>{"kept.png"});
  Result<Image> reloaded = ImageCodec::loadFile(path);
  ASSERT_TRUE(reloaded.ok());
  EXPECT_TRUE(test::imagesNear(*reloaded, *big, 0));
}

// ---------------------------------------------------------------------------
// Thumbnails.

TEST(ImageCodecThumbnail, FitsTheBoxKeepingProportionsAndNeverEnlarges) {
  ScratchFolder scratch;
  const std::string path = scratch.file("wide.png");
  ASSERT_TRUE(ImageCodec::savePng(test::gradientImage(300, 200), path).ok());
  struct Case {
    int boxW, boxH, w, h;
  };
  // 300 × 200 in a 100 × 100 box scales by 1/3 to 100 × 66.7, giving 100 × 67. A 300 × 50 box
  // scales by 1/4 to 75 × 50. A 1000 box would enlarge, so the size stays 300 × 200.
  for (const Case& c : {Case{100, 100, 100, 67}, Case{300, 50, 75, 50}, Case{1000, 1000, 300, 200}}) {
    SCOPED_TRACE(std::to_string(c.boxW) + "x" + std::to_string(c.boxH));
    Result<Image> thumb = ImageCodec::thumbnail(path, c.boxW, c.boxH);
    ASSERT_TRUE(thumb.ok()) << thumb.reason();
    EXPECT_EQ(thumb->pixelWidth(), c.w);
    EXPECT_EQ(thumb->pixelHeight(), c.h);
    EXPECT_EQ(thumb->orientation(), Orientation::Up);
  }
  // The thumbnail is the picture itself, shrunk: its top-left corner keeps the
  // source's corner colour.
  Result<Image> thumb = ImageCodec::thumbnail(path, 100, 100);
  EXPECT_TRUE(test::pixelNear(test::pixelAt(*thumb, 0, 0), {1, 1, 100, 255}, 3));
}

// ---------------------------------------------------------------------------
// Reduced copies for the screen.

TEST(ImageCodecReducedCopy, IsUprightAtExactlyTheAskedSizeForEveryOrientation) {
  ScratchFolder scratch;
  for (int exif = 1; exif <= 8; ++exif) {
    SCOPED_TRACE(exif);
    const std::vector<uint8_t> bytes = halvesJpeg(exif);
    const std::string path = scratch.file("halves" + std::to_string(exif) + ".jpg");
    writeBytes(path, bytes.data(), bytes.size());
    Result<ImageCodec::FileInfo> info = ImageCodec::fileInfo(path);
    ASSERT_TRUE(info.ok()) << info.reason();
    EXPECT_TRUE(info->shrinksOnLoad);
    // EXIF 5 to 8 are quarter turns, so the upright size swaps the stored 60 × 40.
    const Size upright = exif >= 5 ? Size(40, 60) : Size(60, 40);
    EXPECT_EQ(info->uprightSize, upright);

    // A third of each side, rounded differently along each: the size is exact.
    const int w = static_cast<int>(upright.width) / 3 + 1, h = static_cast<int>(upright.height) / 3;
    Result<Image> copy = ImageCodec::reducedCopy(path, w, h);
    ASSERT_TRUE(copy.ok()) << copy.reason();
    EXPECT_EQ(copy->orientation(), Orientation::Up);
    EXPECT_EQ(copy->scale(), 1.0);
    ASSERT_EQ(copy->pixelWidth(), w);
    ASSERT_EQ(copy->pixelHeight(), h);
    // Each pixel shows what the full picture shows there (away from the seam).
    Result<Image> full = ImageCodec::loadFile(path);
    ASSERT_TRUE(full.ok());
    // The samples sit at 15% and 85% of each side, away from the red and blue seam.
    for (auto [fx, fy] : {std::pair{0.15, 0.15}, {0.85, 0.15}, {0.15, 0.85}, {0.85, 0.85}}) {
      const Rgba expected =
          test::shownPixelAt(*full, static_cast<int>(fx * upright.width), static_cast<int>(fy * upright.height));
      EXPECT_TRUE(
          test::pixelNear(test::pixelAt(*copy, static_cast<int>(fx * w), static_cast<int>(fy * h)), expected, 24));
    }
  }
}

TEST(ImageCodecReducedCopy, RefusesToEnlargeAndReadsOnlyPictures) {
  ScratchFolder scratch;
  const std::vector<uint8_t> bytes = halvesJpeg(6);
  const std::string jpeg = scratch.file("turned.jpg");
  writeBytes(jpeg, bytes.data(), bytes.size());
  const std::string png = scratch.file("plain.png");
  ASSERT_TRUE(ImageCodec::savePng(test::gradientImage(30, 20), png).ok());

  // 41 × 61 is one pixel over the shown 40 × 60 on each side and is still accepted. 60 × 40 fits
  // the stored bitmap but is wider than the shown 40, so it counts as enlarging.
  EXPECT_TRUE(ImageCodec::reducedCopy(jpeg, 41, 61).ok());   // one pixel of rounding
  EXPECT_FALSE(ImageCodec::reducedCopy(jpeg, 60, 40).ok());  // the stored size, not the shown one
  EXPECT_FALSE(ImageCodec::reducedCopy(jpeg, 0, 10).ok());
  EXPECT_FALSE(ImageCodec::reducedCopy(scratch.file("missing.jpg"), 10, 10).ok());
  EXPECT_FALSE(ImageCodec::fileInfo(scratch.file("missing.jpg")).ok());
  // A truncated JPEG: the decoder may stop early at 1/8 scale and give the part
  // it read (the full decode refuses the file, so the editor never opens it);
  // either way nothing of another size comes back.
  if (auto cut = ImageCodec::reducedCopy((kFixtures / "truncated.jpg").string(), 10, 10); cut.ok()) {
    EXPECT_EQ(cut->size(), Size(10, 10));
  }

  Result<ImageCodec::FileInfo> info = ImageCodec::fileInfo(png);
  ASSERT_TRUE(info.ok());
  EXPECT_EQ(info->uprightSize, Size(30, 20));
  // Unlike the JPEG, the PNG reports no shrinking on load, and its upright size is its stored 30 ×
  // 20.
  EXPECT_FALSE(info->shrinksOnLoad);
}

}  // namespace
}  // namespace lv
