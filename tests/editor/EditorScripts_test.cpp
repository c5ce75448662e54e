// Runs the end-to-end scripts of tests/e2e through the headless host with the
// real app, and checks what they leave behind: the pictures in the photo library
// and the editor's state at the end.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "editor/EditorFixture.h"
#include "host/headless/ScriptRunner.h"
#include "platform/graphics/ImageCodec.h"
#include "support/PixelAssert.h"

namespace lv::test {
namespace {

const std::filesystem::path kScripts = std::filesystem::path(LV_TEST_DATA) / ".." / "e2e";

class EditorScriptsTest : public EditorTest {
 protected:
  // Runs the script from tests/e2e with its input and output in the test's folder.
  Status runScript(const std::string& name, const Image& picture) {
    if (Status s = ImageCodec::savePng(picture, (dir_ / "picture.png").string()); !s) return s;
    std::ifstream in(kScripts / name);
    if (!in) return Error{"cannot read " + name};
    std::stringstream text;
    text << in.rdbuf();
    ScriptRunner runner(host_, {dir_.path(), dir_.path()}, out_);
    return runner.run(text.str());
  }
  std::ostringstream out_;
};

TEST_F(EditorScriptsTest, EditorSessionSavesTheEditedPictureAndEnds) {
  const Image picture = gradientImage(120, 80);
  const Status s = runScript("editor_session.lvs", picture);
  ASSERT_TRUE(s) << s.reason();
  // After "Reset" and a quarter turn to the left, the target was the turned original.
  auto target = ImageCodec::loadFile((dir_ / "shots/target.png").string());
  ASSERT_TRUE(target);
  EXPECT_EQ(target->size(), Size(80, 120));
  EXPECT_TRUE(pixelNear(shownPixelAt(*target, 0, 0), shownPixelAt(picture, 119, 0), 0));

  const auto files = filesIn(libraryFolder());
  ASSERT_EQ(files.size(), 1u) << "one picture saved by the share, none by auto-save";
  auto saved = ImageCodec::loadFile(files[0].string());
  ASSERT_TRUE(saved);
  EXPECT_TRUE(imagesNear(*saved, *target, 0));
  EXPECT_EQ(editor(), nullptr) << "the second session was cancelled";
  for (const char* shot : {"editor-idle.png", "rotate-pad.png", "share-sheet.png", "after-cancel.png"})
    EXPECT_TRUE(std::filesystem::exists(dir_ / "shots" / shot)) << shot;
}

TEST_F(EditorScriptsTest, RotateToolSavesTheTurnedAndMirroredPicture) {
  const Image picture = gradientImage(90, 60);
  const Status s = runScript("rotate_tool.lvs", picture);
  ASSERT_TRUE(s) << s.reason();
  const auto files = filesIn(libraryFolder());
  ASSERT_EQ(files.size(), 1u);
  auto saved = ImageCodec::loadFile(files[0].string());
  ASSERT_TRUE(saved);
  // A quarter turn right followed by a left-right mirror is the transpose.
  ASSERT_EQ(saved->size(), Size(60, 90));
  for (int y = 0; y < 90; y += 7)
    for (int x = 0; x < 60; x += 5)
      ASSERT_TRUE(pixelNear(shownPixelAt(*saved, x, y), shownPixelAt(picture, y, x), 1)) << x << "," << y;
  EXPECT_EQ(editor(), nullptr) << "a completed share ends the session";
}

TEST_F(EditorScriptsTest, TextToolSavesThePictureWithTheTextBurntIn) {
  const Image picture = solidImage(400, 300, Color(0, 0, 0.4, 1));
  const Status s = runScript("text_tool.lvs", picture);
  ASSERT_TRUE(s) << s.reason();
  EXPECT_TRUE(std::filesystem::exists(dir_ / "shots/text.png"));
  const auto files = filesIn(libraryFolder());
  ASSERT_EQ(files.size(), 1u);
  auto saved = ImageCodec::loadFile(files[0].string());
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->size(), Size(400, 300));
  // The red text lies around y 75 (dragged 70 points up from the middle of the
  // picture shown 281 points high); the rest of the picture is untouched.
  auto isRed = [](const Rgba& p) { return p.r > 200 && p.g < 140 && p.b < 150; };
  int red = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      const Rgba p = shownPixelAt(*saved, x, y);
      if (!isRed(p)) continue;
      ++red;
      ASSERT_TRUE(y > 40 && y < 110) << x << "," << y;
    }
  EXPECT_GT(red, 300);
  EXPECT_TRUE(pixelNear(shownPixelAt(*saved, 10, 290), {0, 0, 102, 255}, 2));
  EXPECT_TRUE(pixelNear(shownPixelAt(*saved, 200, 200), {0, 0, 102, 255}, 2));
}

}  // namespace
}  // namespace lv::test
