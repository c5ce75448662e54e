// Screenshots and pipelines in the real window under a virtual X display:
// a screenshot through a stand-in desktop portal (drive-screenshot.sh), and
// `lorvane --output` and `--copy-on-close` driven with xdotool and read back
// from the files, standard output and the clipboard (drive-output.sh).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "e2e/desktop/DriverRun.h"
#include "platform/graphics/ImageCodec.h"
#include "support/PixelAssert.h"
#include "support/TempDir.h"

namespace lv {
namespace {

Image load(const test::DriverRun& run, const std::string& name) {
  auto picture = ImageCodec::loadFile((run.dir() / name).string());
  EXPECT_TRUE(picture) << name << ": " << picture.reason();
  return picture ? *picture : Image();
}

class DesktopScreenshotEndToEnd : public test::DriverSuite<DesktopScreenshotEndToEnd> {
 public:
  static void drive(test::DriverRun& run) { run.run("drive-screenshot.sh", LV_APP_DESKTOP); }
};

TEST_F(DesktopScreenshotEndToEnd, CtrlShiftPOpensThePortalsPictureInTheEditor) {
  const auto steps = run_->steps();
  ASSERT_TRUE(steps.count("opened"));
  EXPECT_EQ(steps.at("opened").at("editor"), "96x64");
  // The portal was asked interactively, for our window.
  const std::string calls = run_->read("portal-calls.txt");
  EXPECT_NE(calls.find("parent=x11:"), std::string::npos) << calls;
  EXPECT_NE(calls.find("interactive=True"), std::string::npos) << calls;
  // What Ctrl+S wrote without asking is the portal's picture, pixel for pixel.
  const Image shot = load(*run_, "portal-shot.png");
  const Image saved = load(*run_, "shot-saved.png");
  ASSERT_TRUE(shot && saved);
  EXPECT_TRUE(test::imagesNear(saved, shot, 1));
  EXPECT_EQ(steps.at("shot").at("status"), "0") << "the file was written";
}

TEST_F(DesktopScreenshotEndToEnd, WithoutAPortalTheWindowSaysSo) {
  const auto steps = run_->steps();
  ASSERT_TRUE(steps.count("noportal"));
  EXPECT_EQ(steps.at("noportal").at("alert"), "\"We're Sorry\"");
  EXPECT_EQ(steps.at("noportal").at("editor"), "none");
  const std::string err = run_->read("noportal.err");
  EXPECT_NE(err.find("lorvane: screenshot: no desktop portal offers screenshots here"), std::string::npos) << err;
}

class DesktopOutputEndToEnd : public test::DriverSuite<DesktopOutputEndToEnd> {
 public:
  static void drive(test::DriverRun& run) { run.run("drive-output.sh", LV_APP_DESKTOP, {LV_LORVANE}); }

 protected:
  std::string status(const std::string& name) const {
    std::string s = run_->read(name + ".status");
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
};

// The mean difference per channel between two pictures of one size.
double meanDifference(const Image& a, const Image& b) {
  double sum = 0;
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x) {
      const test::Rgba p = test::shownPixelAt(a, x, y), q = test::shownPixelAt(b, x, y);
      sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
    }
  return sum / (3.0 * a.pixelWidth() * a.pixelHeight());
}

// Every way out holds the same edit: the line the reference run drew, and
// nothing else changed. The JPEG is compared by its mean difference (its
// compression blurs the line's edges).
TEST_F(DesktopOutputEndToEnd, SaveCloseStandardOutputAndClipboardHoldTheEditedPicture) {
  const Image original = load(*run_, "shot.png");
  const Image reference = load(*run_, "reference.png");
  ASSERT_TRUE(original && reference);
  ASSERT_FALSE(test::imagesNear(reference, original, 8)) << "the reference run drew its line";
  struct Case {
    const char* file;
    const char* status;
  };
  const Case cases[] = {
      {"saved.png", "saved"},    // stdin in, Ctrl+S, then a close that asks nothing
      {"closed.jpg", "closed"},  // closing after an edit writes the JPEG
      {"piped.png", "piped"},    // --output -: standard output at close
      {"kept.png", "kept"},      // --copy-on-close: read after the program ended
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(status(c.status), "0") << run_->read(std::string(c.status) + ".err");
    const Image written = load(*run_, c.file);
    ASSERT_TRUE(written);
    ASSERT_EQ(written.pixelWidth(), reference.pixelWidth());
    ASSERT_EQ(written.pixelHeight(), reference.pixelHeight());
    if (std::string(c.file).ends_with(".jpg")) {
      EXPECT_LT(meanDifference(written, reference), 2.0);
      EXPECT_GT(meanDifference(written, original), 2 * meanDifference(written, reference)) << "the line is in it";
    } else {
      EXPECT_TRUE(test::imagesNear(written, reference, 2));
    }
  }
}

TEST_F(DesktopOutputEndToEnd, NothingWrittenExitsWithOne) {
  EXPECT_EQ(status("untouched"), "1");
  EXPECT_FALSE(std::filesystem::exists(run_->dir() / "untouched.png"));
  EXPECT_NE(run_->read("untouched.err").find("nothing was written to"), std::string::npos);
}

// A pipeline's mistakes are said before any window would open (no display is
// given), with status 1 and no output file.
TEST(LorvanePipelineErrors, StandardInputAndOutputTargetsAreCheckedFirst) {
  test::TempDir dir;
  const auto at = [&](const std::string& name) { return (dir.path() / name).string(); };
  std::filesystem::create_directory(at("folder"));
  std::ofstream(at("words.txt")) << "not a picture\n";
  std::ofstream(at("empty.png"));
  ASSERT_TRUE(ImageCodec::savePng(test::solidImage(8, 8, Color(1, 0, 0)), at("pic.png")));
  struct Case {
    std::string arguments;  // after the program, shell words
    std::string said;
  };
  const Case cases[] = {
      {"- --output out.png <words.txt", "standard input holds no picture"},
      {"- --output out.png <empty.png", "-: "},
      {"- --output out.png <folder", "-: "},
      {"pic.png --output missing/out.png", "the folder missing does not exist"},
      {"pic.png --output folder", "folder is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::string command = "cd '" + dir.path().string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" + LV_LORVANE +
                                "' " + c.arguments + " >stdout.txt 2>stderr.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = test::readFile(dir.path() / "stderr.txt");
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    EXPECT_EQ(err.find("no display"), std::string::npos) << "said before the display: " << err;
    EXPECT_FALSE(std::filesystem::exists(at("out.png")));
    EXPECT_TRUE(test::readFile(dir.path() / "stdout.txt").empty());
  }
}

}  // namespace
}  // namespace lv
