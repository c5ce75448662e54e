// The fuzz targets' corpora (tests/fuzz/corpus/TARGET, the seeds and every input
// a fuzzer found a fault with) fed through the same entry functions in the
// normal build, and the damaged pictures (tests/data/damaged) through the
// decoding steps of opening a picture and of the photo grid.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "FuzzEntries.h"
#include "platform/graphics/ImageCodec.h"

namespace lv {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> filesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<uint8_t> bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const fs::path kCorpora = fs::path(LV_TEST_DATA) / ".." / "fuzz" / "corpus";

struct Target {
  const char* name;
  std::function<std::string(const uint8_t*, size_t)> entry;
};

class FuzzCorpus : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCorpus, EveryFileReadsWithoutAFinding) {
  const auto files = filesIn(kCorpora / GetParam().name);
  ASSERT_FALSE(files.empty()) << "no corpus in " << (kCorpora / GetParam().name);
  for (const fs::path& file : files) {
    const auto bytes = bytesOf(file);
    EXPECT_EQ(GetParam().entry(bytes.data(), bytes.size()), "") << file.filename();
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus,
                         ::testing::Values(Target{"script", fuzz::scriptSyntax},
                                           Target{"preferences", fuzz::preferences},
                                           Target{"keyed-archive", fuzz::keyedArchive}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::erase(name, '-');
                           return name;
                         });

// A picture whose header claims more pixels than this is not decoded here: a
// lying header can still make the decoder fill a picture of that size, which
// takes seconds and gigabytes (its refusal is tested where decoding is).
constexpr double kMostPixelsDecoded = 25e6;

TEST(DamagedPictures, OpenAsAPictureOrARefusalWithAReason) {
  const auto files = filesIn(fs::path(LV_TEST_DATA) / "damaged");
  int decoded = 0, refused = 0, skipped = 0;
  for (const fs::path& file : files) {
    if (file.extension() == ".py") continue;
    SCOPED_TRACE(file.filename().string());
    const std::string path = file.string();
    const auto info = ImageCodec::fileInfo(path);
    if (info && info->uprightSize.width * info->uprightSize.height > kMostPixelsDecoded) {
      ++skipped;
      continue;
    }
    // Opening a picture: the whole picture and, beside it, a reduced copy.
    const Result<Image> picture = ImageCodec::loadFile(path);
    if (picture) {
      ++decoded;
      EXPECT_GT(picture->pixelWidth(), 0);
      EXPECT_GT(picture->pixelHeight(), 0);
    } else {
      ++refused;
      EXPECT_FALSE(picture.reason().empty());
    }
    if (info) {
      const int w = std::max(1, static_cast<int>(info->uprightSize.width / 2));
      const int h = std::max(1, static_cast<int>(info->uprightSize.height / 2));
      const Result<Image> copy = ImageCodec::reducedCopy(path, w, h);
      if (copy) {
        EXPECT_EQ(copy->pixelWidth(), w);
      } else {
        EXPECT_FALSE(copy.reason().empty());
      }
    }
    // The photo grid's thumbnail.
    const Result<Image> thumbnail = ImageCodec::thumbnail(path, 128, 128);
    if (!thumbnail) {
      EXPECT_FALSE(thumbnail.reason().empty());
    }
  }
  EXPECT_GT(decoded + refused, 50);
  std::cout << decoded << " damaged pictures decoded, " << refused << " refused, " << skipped
            << " not decoded (their headers claim more than " << kMostPixelsDecoded / 1e6 << " megapixels)\n";
}

}  // namespace
}  // namespace lv
