// The first picture of a fresh install, end to end through the script in
// tests/e2e/first_picture.lvs: intro, opening, turning and flipping, saving.

#include <gtest/gtest.h>

#include <sstream>

#include "HomeFixture.h"
#include "host/headless/ScriptRunner.h"
#include "platform/graphics/ImageCodec.h"
#include "support/FreshApp.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

TEST(FirstPicture, IntroThenOpenTurnFlipAndSaveToTheLibrary) {
  test::TempDir dir;
  test::freshApp();
  // r = x, g = y: every pixel tells where it came from.
  const Image picture = test::gradientImage(60, 40);
  ASSERT_TRUE(ImageCodec::savePng(picture, (dir / "picture.png").string()));

  std::ostringstream out;
  {
    HeadlessHost host([] { return createLorvaneApp(); });
    ScriptRunner runner(host, {dir.path(), dir.path()}, out);
    const Status s = runner.runFile(std::filesystem::path(LV_TEST_DATA) / ".." / "e2e" / "first_picture.lvs");
    ASSERT_TRUE(s) << s.reason();

    // The home screen is back, without its intro, the bar shown.
    auto* nav = dynamic_cast<NavigationController*>(Application::shared().rootViewController());
    ASSERT_NE(nav, nullptr);
    auto* home = dynamic_cast<HomeViewController*>(nav->viewControllers().front().get());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->viewIntro(), nullptr);
    EXPECT_FALSE(nav->isNavigationBarHidden());
  }

  // At launch: the intro picture over the screen and the navigation bar hidden.
  const std::string text = out.str();
  const std::string views = text.substr(0, text.find("ISSECONDRUN"));
  EXPECT_NE(views.find(std::string("label=\"") + HomeViewController::kIntroLabel + "\""), std::string::npos) << views;
  bool barHidden = false;
  std::istringstream lines(views);
  for (std::string line; std::getline(lines, line);)
    if (line.find("NavigationBar ") != std::string::npos) barHidden = line.ends_with(" hidden");
  EXPECT_TRUE(barHidden) << views;
  // After opening the picture the intro is done for good.
  EXPECT_NE(text.find("ISSECONDRUN = true"), std::string::npos) << text;

  // Turned right then flipped left to right: the saved picture is the original
  // mirrored about its diagonal.
  std::vector<std::filesystem::path> saved;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "library")) saved.push_back(entry.path());
  ASSERT_EQ(saved.size(), 1u);
  auto result = ImageCodec::loadFile(saved.front().string());
  ASSERT_TRUE(result) << result.reason();
  ASSERT_EQ(result->pixelWidth(), 40);
  ASSERT_EQ(result->pixelHeight(), 60);
  for (int y = 0; y < 60; y += 7)
    for (int x = 0; x < 40; x += 5)
      ASSERT_TRUE(test::pixelNear(test::shownPixelAt(*result, x, y), test::shownPixelAt(picture, y, x), 2))
          << "at " << x << ", " << y;
}

}  // namespace
}  // namespace lv
