// The blur tool hides what it passes over: a screenshot-like picture with lines
// of random words at 12, 24 and 48 pixels, blurred by one drag of the largest
// squares along each line as a user would, can no longer be read by an OCR
// engine (tesseract), which reads every word of the untouched picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "editor/EditorFixture.h"
#include "imaging/ImageEffects.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/TextLine.h"
#include "platform/ui/ImageView.h"
#include "tools/image/BlurImagePad.h"

namespace lv::test {
namespace {

struct TextRow {
  double size;  // pixels
  double top;   // pixels from the picture's top to the row's top
  std::vector<std::string> words;
};

constexpr int kWidth = 1920, kHeight = 1080;
constexpr double kTextLeft = 200;

// Random eight-letter words of letters an OCR engine does not confuse with one
// another, two rows at each size, the rows far enough apart that the drag along
// one does not reach the next.
std::vector<TextRow> randomRows() {
  static constexpr char kLetters[] = "adefghkmnpstuwxz";
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> letter(0, sizeof kLetters - 2);
  std::vector<TextRow> rows;
  double top = 40;
  for (double size : {12.0, 24.0, 48.0, 12.0, 24.0, 48.0}) {
    TextRow row{size, top, {}};
    for (int w = 0; w < 4; ++w) {
      std::string word;
      for (int i = 0; i < 8; ++i) word += kLetters[letter(random)];
      row.words.push_back(word);
    }
    rows.push_back(row);
    top += 170;
  }
  return rows;
}

// Black text on white, as on a screenshot.
Image textPicture(const std::vector<TextRow>& rows) {
  ImageContext ctx = ImageContext::unit(Size(kWidth, kHeight));
  GraphicsContext& gc = ctx.context();
  gc.setFillColor(Color(1, 1, 1, 1));
  gc.fillRect(Rect(0, 0, kWidth, kHeight));
  for (const TextRow& row : rows) {
    std::string text;
    for (const std::string& word : row.words) text += (text.empty() ? "" : " ") + word;
    const TextLine line(text, Font::systemFont(row.size), Color(0, 0, 0, 1));
    line.draw(gc, {kTextLeft, row.top + line.ascent()});
  }
  return ctx.takeImage();
}

// What tesseract reads in one row of `picture` (the band around the row, enlarged
// so the letters are about 36 pixels high, read as a single line) with the
// spaces taken out, or nothing when it cannot run.
std::string readRow(const Image& picture, const TextRow& row, const std::filesystem::path& dir) {
  const Rect band(0, row.top - row.size * 0.5, kWidth, row.size * 2.2);
  const Image cut = cropImage(picture, band);
  const double f = std::max(1.0, 36 / row.size);
  const Image enlarged = imageByScalingToSize(cut, Size(cut.size().width * f, cut.size().height * f));
  const std::filesystem::path in = dir / "row.png", out = dir / "row";
  if (!ImageCodec::savePng(enlarged, in.string())) return {};
  const std::string command = "tesseract '" + in.string() + "' '" + out.string() + "' --psm 7 >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream text(out.string() + ".txt");
  std::stringstream all;
  all << text.rdbuf();
  std::string letters;
  for (char c : all.str())
    if (c != ' ') letters += c;
  return letters;
}

bool tesseractPresent() { return std::system("command -v tesseract >/dev/null 2>&1") == 0; }

class BlurHidesTextTest : public EditorTest {};

TEST_F(BlurHidesTextTest, OnePassOfTheLargestBlurAlongEachLineLeavesNoWordReadable) {
  if (!tesseractPresent())
    GTEST_SKIP() << "tesseract is not installed (scripts/setup.sh installs the tesseract-ocr package)";
  launch();
  const std::vector<TextRow> rows = randomRows();
  const Image picture = textPicture(rows);
  for (const TextRow& row : rows) {
    const std::string read = readRow(picture, row, dir_.path());
    for (const std::string& word : row.words)
      EXPECT_NE(read.find(word), std::string::npos)
          << "untouched, " << row.size << " px: \"" << word << "\" in \"" << read << "\"";
  }

  open(picture);
  tool("Blur");
  auto* pad = dynamic_cast<BlurImagePad*>(editor()->padForTool("Blur"));
  ASSERT_NE(pad, nullptr);
  ASSERT_EQ(pad->blurRadius(), 30) << "the largest squares are chosen at the start";
  ImageView* shown = pad->imgView();
  const double perPoint = kWidth / shown->bounds().width();
  // One drag along each row, from the picture's left edge past the row's end,
  // the finger a little above the row so the squares below it cover the text.
  for (const TextRow& row : rows) {
    const double y = row.top / perPoint - 6;
    const double end = (kTextLeft + 4 * 9 * row.size) / perPoint + 10;
    host_.drag(shown->convertPointToView({1, y}, nullptr), shown->convertPointToView({end, y}, nullptr),
               static_cast<int>(end / 4));
  }
  press("Apply");
  const Image blurred = editor()->resultImage();
  ASSERT_EQ(blurred.pixelWidth(), kWidth);
  ASSERT_EQ(blurred.pixelHeight(), kHeight);

  // Pictures for a look by eye, when asked for.
  if (const char* keep = std::getenv("LV_KEEP_BLUR_PICTURES")) {
    EXPECT_TRUE(ImageCodec::savePng(picture, (std::filesystem::path(keep) / "blur-before.png").string()));
    EXPECT_TRUE(ImageCodec::savePng(blurred, (std::filesystem::path(keep) / "blur-after.png").string()));
  }

  for (const TextRow& row : rows) {
    const std::string read = readRow(blurred, row, dir_.path());
    for (const std::string& word : row.words)
      for (std::size_t at = 0; at + 4 <= word.size(); ++at)
        EXPECT_EQ(read.find(word.substr(at, 4)), std::string::npos)
            << "blurred, " << row.size << " px: part of \"" << word << "\" in \"" << read << "\"";
  }
}

}  // namespace
}  // namespace lv::test
