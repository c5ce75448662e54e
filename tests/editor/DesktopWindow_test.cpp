// The desktop device, whose screen is the window: the editor laid out as the
// tablet's at the window's size, laid out again when the window is resized, an
// open tool keeping its work across a resize, and every screen, pad and alert
// whole at the smallest window and at a full-HD one, in English and in German.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/EditorFixture.h"
#include "editor/ToolCatalog.h"
#include "host/desktop/DesktopHost.h"
#include "platform/core/Translate.h"
#include "platform/runtime/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "support/LayoutCheck.h"
#include "support/PixelAssert.h"
#include "support/ScopedLanguage.h"

namespace lv::test {
namespace {

class DesktopWindowTest : public EditorTest {
 protected:
  DesktopWindowTest() : EditorTest("desktop") {}

  void resize(double width, double height, std::optional<double> scale = std::nullopt) {
    const Status sized = host_.setWindowSize({width, height}, scale);
    ASSERT_TRUE(sized) << sized.reason();
    host_.wait(0.2);
  }
  Rect pictureOnScreen() const {
    ImageView* picture = editor()->imageView();
    return picture->convertRectToView(picture->bounds(), nullptr);
  }
  // The tool buttons that do not lie whole inside the window, by name.
  std::string toolButtonsOffScreen() const {
    std::string off;
    const Rect screen = host_.window()->bounds();
    for (const auto& v : editor()->tabbarScrollView()->subviews()) {
      auto* b = dynamic_cast<Button*>(v.get());
      if (!b) continue;
      const Rect r = b->convertRectToView(b->bounds(), nullptr);
      if (r.minX() < -0.5 || r.maxX() > screen.maxX() + 0.5 || r.minY() < -0.5 || r.maxY() > screen.maxY() + 0.5)
        off += b->accessibilityLabel() + " ";
    }
    return off;
  }
};

TEST_F(DesktopWindowTest, ThePictureFillsThePictureAreaAndFollowsTheWindow) {
  resize(1280, 800);
  launch();
  open(gradientImage(1920, 1080));
  EXPECT_TRUE(Device::current().isPad());
  Rect shown = pictureOnScreen();
  EXPECT_NEAR(shown.width(), 1127, 1);
  EXPECT_NEAR(shown.height(), 634, 1);
  EXPECT_EQ(toolButtonsOffScreen(), "");

  resize(1000, 700);
  shown = pictureOnScreen();
  EXPECT_NEAR(shown.width() / shown.height(), 1920.0 / 1080.0, 0.01);
  EXPECT_LT(shown.width(), 1000);
  EXPECT_GT(shown.width(), 800);
  EXPECT_EQ(offScreenViews(*host_.window()), "");
  EXPECT_EQ(toolButtonsOffScreen(), "");

  // A window taller than wide lays out as a portrait tablet.
  resize(900, 1000);
  EXPECT_FALSE(isLandscape(Device::current().interfaceOrientation()));
  shown = pictureOnScreen();
  EXPECT_NEAR(shown.width() / shown.height(), 1920.0 / 1080.0, 0.01);
  EXPECT_EQ(offScreenViews(*host_.window()), "");
}

TEST_F(DesktopWindowTest, TypingNeedsNoDrawnKeyboard) {
  launch();
  open(gradientImage(800, 600));
  tool("Text");
  host_.wait(1);
  ASSERT_TRUE(Keyboard::shared().isVisible());
  // Only the field's accessory comes up, at the bottom of the window.
  EXPECT_EQ(Keyboard::shared().keysFrame().height(), 0);
  EXPECT_EQ(Keyboard::shared().frame().maxY(), host_.window()->bounds().maxY());
  ASSERT_TRUE(host_.type("Hello"));
  press("Done");
  host_.wait(0.5);
  press("Apply");
  host_.wait(0.5);
  EXPECT_FALSE(imagesNear(editor()->resultImage(), gradientImage(800, 600), 0));
}

// ---- Each tool family works and applies at two sizes, resized while open ----

struct ToolWork {
  const char* tool;
  // Does the tool's work once, in the picture at `picture` (screen points).
  std::function<void(EditorTest&, HeadlessHost&, Rect picture)> work;
};

void dragAcross(HeadlessHost& host, Rect p, double share) {
  host.drag({p.minX() + p.width() * 0.2, p.minY() + p.height() * share},
            {p.minX() + p.width() * 0.8, p.minY() + p.height() * share}, 10);
  host.wait(0.2);
}

const ToolWork kToolWork[] = {
    {"Line", [](EditorTest&, HeadlessHost& h, Rect p) { dragAcross(h, p, 0.3); }},
    {"Draw", [](EditorTest&, HeadlessHost& h, Rect p) { dragAcross(h, p, 0.6); }},
    {"Curve", [](EditorTest&, HeadlessHost& h, Rect p) { dragAcross(h, p, 0.4); }},
    {"Blur", [](EditorTest&, HeadlessHost& h, Rect p) { dragAcross(h, p, 0.5); }},
    {"Number",
     [](EditorTest&, HeadlessHost& h, Rect) {
       // A number once placed is not offered again: the next one is.
       if (!h.press("1")) {
         ASSERT_TRUE(h.press("2"));
       }
       h.wait(0.2);
     }},
    {"Rotate",
     [](EditorTest&, HeadlessHost& h, Rect) {
       ASSERT_TRUE(h.press("Rotate Right"));
       h.wait(0.2);
     }},
    {"Focus", [](EditorTest&, HeadlessHost& h, Rect) { h.wait(0.2); }},
    {"Crop", [](EditorTest&, HeadlessHost& h, Rect) { h.wait(0.2); }},
};

class ToolAcrossResizeTest : public DesktopWindowTest, public ::testing::WithParamInterface<ToolWork> {};

TEST_P(ToolAcrossResizeTest, WorksAtBothSizesAndKeepsItsWork) {
  const ToolWork& t = GetParam();
  const Image picture = gradientImage(1200, 800);
  resize(1280, 800);
  launch();
  open(picture);
  tool(t.tool);
  host_.wait(0.5);
  t.work(*this, host_, pictureOnScreen());
  resize(1000, 700);
  host_.wait(0.5);
  EXPECT_EQ(offScreenViews(*host_.window()), "") << t.tool << " after the resize";
  t.work(*this, host_, pictureOnScreen());
  press("Apply");
  host_.wait(0.5);
  const Image result = editor()->resultImage();
  ASSERT_TRUE(result);
  // Crop keeps the default rectangle's share of the picture; the rest its size.
  if (std::string(t.tool) != "Crop") {
    EXPECT_EQ(result.pixelWidth(), picture.pixelWidth()) << t.tool;
    EXPECT_EQ(result.pixelHeight(), picture.pixelHeight()) << t.tool;
  }
  EXPECT_FALSE(imagesNear(result, picture, 0)) << t.tool << ": the work is not in the picture";
}

INSTANTIATE_TEST_SUITE_P(Families, ToolAcrossResizeTest, ::testing::ValuesIn(kToolWork),
                         [](const auto& info) { return std::string(info.param.tool); });

// ---- Every screen, pad and alert whole ----

struct WindowSize {
  double width, height, scale;
  // The language the app shows: longer German texts must fit as the English do.
  const char* language = "en";
};

class WholeLayoutTest : public DesktopWindowTest, public ::testing::WithParamInterface<WindowSize> {
 protected:
  void check(const std::string& where) {
    host_.wait(0.6);
    EXPECT_EQ(layoutFaults(*host_.window()), "") << where;
  }
};

TEST_P(WholeLayoutTest, EveryScreenPadAndAlertIsWhole) {
  const WindowSize size = GetParam();
  std::optional<ScopedLanguage> language;
  if (std::string(size.language) == "de") {
    language.emplace("de", "de_DE.UTF-8");
    ASSERT_TRUE(language->active()) << "the de_DE.UTF-8 locale and the German catalogue (bash scripts/setup.sh)";
  }
  resize(size.width, size.height, size.scale);
  launch();
  check("home");
  // Past the first start's introduction the home screen has its settings button.
  open(gradientImage(1600, 1000));
  press(_("Cancel"));
  host_.wait(0.5);
  check("home");
  ASSERT_TRUE(host_.press(_("Settings")));
  check("settings");
  ASSERT_TRUE(host_.press(_("Tool Orders")));
  check("tool order");
  ASSERT_TRUE(host_.press(_("Back")));
  host_.wait(0.5);
  // A tap outside the settings popover takes it away.
  host_.tap({host_.window()->bounds().maxX() - 50, 150});
  host_.wait(0.5);
  open(gradientImage(1600, 1000));
  check("editor");
  EXPECT_EQ(toolButtonsOffScreen(), "") << "every tool shows without scrolling";
  EXPECT_GE(editor()->mainContainerScrollView()->frame().height(), host_.window()->bounds().height() / 2)
      << "the picture area keeps at least half the window";
  for (const ToolCatalogEntry& t : ToolCatalog::entries()) {
    tool(t.toolName);
    check(std::string("tool ") + t.toolName);
    if (t.isColorPanel) {
      // The colour panel lies over the tool bar: a tap beside it slides it away.
      host_.tap({host_.window()->bounds().midX(), 80});
      host_.wait(0.6);
    }
    if (std::string(t.toolName) == "Text") {
      // Typing: the text's bar lies over the tool bar until "Done".
      press(_("Done"));
      host_.wait(0.5);
    }
    // Pads lie over the tool bar: "Apply" closes the tool (the colour panel
    // has none).
    if (host_.press(_("Apply"))) host_.wait(0.5);
  }
  // A drawing not yet applied: switching tools asks first.
  tool("Line");
  dragAcross(host_, pictureOnScreen(), 0.5);
  tool("Number");
  check("apply-first alert");
  press(_("OK"));
  host_.wait(0.5);
  press(_("Apply"));
  host_.wait(0.5);
  press(_("Share"));
  check("share sheet");
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WholeLayoutTest,
    ::testing::Values(WindowSize{DesktopHost::kMinimumWindowSize.width, DesktopHost::kMinimumWindowSize.height, 1},
                      WindowSize{1920, 1080, 1}, WindowSize{1280, 800, 2},
                      WindowSize{DesktopHost::kMinimumWindowSize.width, DesktopHost::kMinimumWindowSize.height, 1,
                                 "de"},
                      WindowSize{1920, 1080, 1, "de"}, WindowSize{1280, 800, 2, "de"}),
    [](const auto& info) {
      const WindowSize s = info.param;
      const std::string language = s.language;
      return std::to_string(static_cast<int>(s.width)) + "x" + std::to_string(static_cast<int>(s.height)) + "_scale" +
             std::to_string(static_cast<int>(s.scale)) + (language == "en" ? std::string() : "_" + language);
    });

}  // namespace
}  // namespace lv::test
