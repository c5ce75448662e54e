// The editor's tool bar and dispatch: the buttons built from the stored tool
// order, what a tap on each kind of tool does, the refused switch while a drawing
// is unapplied, and reopening the drawing tool used last.

#include <gtest/gtest.h>

#include "base/InitialSetupHelper.h"
#include "base/PreferencesHelper.h"
#include "editor/EditorFixture.h"
#include "editor/EditorToolBar.h"
#include "editor/ToolCatalog.h"
#include "platform/graphics/Artwork.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "support/PixelAssert.h"
#include "tools/ToolCatalogRows.h"
#include "tools/draw/DrawShapeView.h"
#include "tools/image/ImageCropper.h"
#include "tools/image/RotateToolView.h"

namespace lv::test {
namespace {

// Tag of the tool to reopen in the next session. Crop, Number, Focus and Blur store 0 here.
int64_t storedTool() {
  return PreferencesHelper::getSharedUserPreferences().integerForKey(PreferenceKey::editorSelectedControl);
}

// Only Button subviews of the bar are collected, in subview order; any other kind of subview is
// skipped.
std::vector<Button*> toolButtons(EditorViewController& e) {
  std::vector<Button*> buttons;
  for (const auto& v : e.tabbarScrollView()->subviews())
    if (auto* b = dynamic_cast<Button*>(v.get())) buttons.push_back(b);
  return buttons;
}

// Stands in for the shape canvas: a stroke "ends" when the test says so.
class StandInCanvas : public View, public ToolPad {
 public:
  using View::View;
  // The editor asks this before switching to an image tool. Tests set drawn to true to act as an
  // ended stroke.
  bool holdsUnappliedDrawing() const override { return drawn; }
  // Keeps what the editor forwards on a colour or width pick, so the test can see it reached the
  // pad.
  void drawingColorWidthChanged(const Color& c, float w) override {
    color = c;
    width = w;
  }
  bool drawn = false;
  Color color;
  float width = 0;
  // The request's tool tag: 7 after Triangle, 4 after Circle.
  int shapeType = 0;
};

// Stands in for the crop view: remembers what it was opened with.
class StandInCropper : public View, public ToolPad {
 public:
  using View::View;
  // "Apply" returns whatever the test put here. It starts as the picture the pad was opened on.
  std::optional<Image> resultForApply() override { return picture; }
  Image picture;
  Size maxSize;
};

// Copies tag, colour and width from the request so tests can check what the editor passed at
// opening.
std::shared_ptr<View> makeStandInCanvas(const PadRequest& r) {
  auto canvas = std::make_shared<StandInCanvas>(r.frame);
  canvas->shapeType = r.toolTag;
  canvas->color = r.color;
  canvas->width = r.width;
  return canvas;
}

std::shared_ptr<View> makeStandInCropper(const PadRequest& r) {
  auto cropper = std::make_shared<StandInCropper>(r.frame);
  cropper->picture = r.image;
  cropper->maxSize = r.maxSize;
  return cropper;
}

// The app's catalogue with stand-ins for the shape canvas and the crop view.
class ToolBarTest : public EditorTest {
 protected:
  ToolBarTest() {
    const auto app = toolCatalogRows();
    rows_.assign(app.begin(), app.end());
    for (ToolCatalogEntry& row : rows_) {
      if (row.make == &DrawShapeView::makePad) row.make = &makeStandInCanvas;
      if (row.make == &ImageCropper::makePad) row.make = &makeStandInCropper;
    }
  }
  ~ToolBarTest() override { installToolCatalog(); }

  // Start-up installs the app's rows; the stand-ins replace them afterwards.
  void launchWithStandIns() {
    launch();
    ToolCatalog::install(rows_);
  }

  StandInCanvas* canvas() const {
    EditorViewController* e = editor();
    return e ? dynamic_cast<StandInCanvas*>(e->padForTool("Draw")) : nullptr;
  }
  EditorViewController* openWithCanvas() {
    open(gradientImage(200, 150));
    return editor();
  }

 private:
  std::vector<ToolCatalogEntry> rows_;
};

// Each button must carry tag i+1 and the row's spoken name. Its frame must start at x, 4 down, as
// wide as its phone icon and 60 high.
TEST_F(ToolBarTest, DefaultOrderGivesFourteenButtonsEdgeToEdge) {
  launchWithStandIns();
  open(gradientImage(40, 40));
  EditorViewController& e = *editor();
  const auto buttons = toolButtons(e);
  ASSERT_EQ(buttons.size(), 14u);
  double x = 0;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const ToolCatalogEntry& tool = ToolCatalog::entries()[i];
    EXPECT_EQ(buttons[i]->tag(), static_cast<int>(i) + 1);
    EXPECT_EQ(buttons[i]->accessibilityLabel(), tool.spokenName);
    const Image icon = Artwork::named(tool.phoneIcon);
    ASSERT_TRUE(icon) << tool.phoneIcon;
    EXPECT_EQ(buttons[i]->frame(), Rect(x, 4, icon.size().width, 60)) << tool.toolName;
    EXPECT_TRUE(buttons[i]->currentImageIsTemplate());
    // The next button starts at the truncated right edge: a button ending at 53.6 puts the next at
    // 53. The content width must equal the last truncated edge.
    x = std::trunc(buttons[i]->frame().maxX());
  }
  EXPECT_EQ(e.tabbarScrollView()->contentSize().width, x);
  EXPECT_EQ(e.tabbarScrollView()->tag(), 0);
  // The colour tool shows the stored drawing colour, the others white.
  EXPECT_EQ(buttons[0]->tintColor(), InitialSetupHelper::getColorPadDrawingColor());
  EXPECT_EQ(buttons[1]->tintColor(), Color::whiteColor());
}

TEST_F(ToolBarTest, IconsExistForBothDevicesAndTagsFollowTheIconColumn) {
  for (const ToolCatalogEntry& tool : ToolCatalog::entries()) {
    for (bool pad : {false, true}) {
      // The name-to-icon and icon-to-tag lookups must round-trip for both devices, and every icon
      // must exist.
      const std::string icon = ToolCatalog::iconNameForToolName(tool.toolName, pad);
      EXPECT_EQ(icon, pad ? tool.padIcon : tool.phoneIcon);
      EXPECT_EQ(ToolCatalog::tagForIconName(icon, pad), tool.tag);
      EXPECT_TRUE(Artwork::named(icon)) << icon;
    }
  }
  // An iPad icon looked up as a phone icon matches no row.
  EXPECT_EQ(ToolCatalog::tagForIconName("curv.png", false), ToolCatalog::kNoTag) << "the iPad icon on a phone";
  EXPECT_EQ(ToolCatalog::tagForIconName("sparkle_iPhone.png", false), ToolCatalog::kNoTag);
}

TEST_F(ToolBarTest, CropMovedFirstOpensTheCropTool) {
  launchWithStandIns();
  // The first list fills the bar, and tools named only in the second list get no button.
  InitialSetupHelper::setToolOrder({{"Crop", "Color", "Draw"}, {}});
  // A stored tool of 5 must not stop Crop from opening once its first-placed button is used.
  PreferencesHelper::getSharedUserPreferences().setIntegerForKey(5, PreferenceKey::editorSelectedControl);
  open(gradientImage(40, 40));
  EditorViewController& e = *editor();
  const auto buttons = toolButtons(e);
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[0]->tag(), 12);
  EXPECT_EQ(buttons[0]->frame().x(), 0);
  tool("Crop");
  EXPECT_EQ(navigationTitles(), (std::vector<std::string>{"Editor", "Apply"}));
  // Crop stores 0, so nothing reopens in the next session.
  EXPECT_EQ(storedTool(), 0);
  // The crop view lies inside the picture view, as large as it, tagged 101.
  auto* cropper = dynamic_cast<StandInCropper*>(e.padForTool("Crop"));
  ASSERT_NE(cropper, nullptr);
  EXPECT_EQ(cropper->superview(), e.imageView());
  EXPECT_EQ(cropper->tag(), 101);
  EXPECT_EQ(cropper->frame(), Rect(Point(), e.imageView()->frame().size));
  EXPECT_EQ(cropper->maxSize, e.imageView()->frame().size);
  EXPECT_EQ(e.mainContainerScrollView()->maximumZoomScale(), 1);
  // "Apply" takes the crop view's result.
  cropper->picture = gradientImage(10, 10);
  press("Apply");
  EXPECT_EQ(e.resultImage().size(), Size(10, 10));
  EXPECT_EQ(e.padForTool("Crop"), nullptr);
}

TEST_F(ToolBarTest, EmptyToolBarLeavesCancelShareAndReset) {
  launchWithStandIns();
  // With the first list empty there are no buttons and the content width is 0. Only Cancel, Share
  // and Reset stay on the bar.
  InitialSetupHelper::setToolOrder({{}, {"Color", "Draw"}});
  open(gradientImage(40, 40));
  EditorViewController& e = *editor();
  EXPECT_TRUE(toolButtons(e).empty());
  EXPECT_EQ(e.tabbarScrollView()->contentSize().width, 0);
  EXPECT_EQ(navigationTitles(), (std::vector<std::string>{"Cancel", "Share", "Reset"}));
  press("Reset");
  press("Cancel");
  // The wait lets the editor's closing finish before checking it is gone.
  host_.wait(0.5);
  EXPECT_EQ(editor(), nullptr);
}

TEST_F(ToolBarTest, AnUnknownToolNameGivesAButtonThatDoesNothing) {
  launchWithStandIns();
  InitialSetupHelper::setToolOrder({{"Sparkle", "Draw"}, {}});
  open(gradientImage(40, 40));
  EditorViewController& e = *editor();
  const auto buttons = toolButtons(e);
  ASSERT_EQ(buttons.size(), 2u);
  // The unknown name gets a zero-width button tagged kNoTag, so the following button still starts
  // at x 0. A tap on it opens no tool.
  EXPECT_EQ(buttons[0]->tag(), ToolCatalog::kNoTag);
  EXPECT_EQ(buttons[0]->frame().width(), 0);
  EXPECT_EQ(buttons[1]->frame().x(), 0);
  e.tabbarOptionClick(*buttons[0]);
  EXPECT_FALSE(e.isInEditingMode());
}

TEST_F(ToolBarTest, EachKindOfToolSetsTheBarAndTheToolToReopen) {
  struct Case {
    const char* tool;
    std::vector<std::string> bar;
    // With -1 the stored tool must equal whatever it was just before the tap.
    int64_t stored;  // -1: unchanged
  };
  const Case cases[] = {
      {"Arrow", {"Editor", "Apply", "space", "Undo"}, 3},
      {"Color", {"Editor", "Apply", "space", "Undo"}, -1},
      {"Curv", {"Editor", "Apply", "space", "Undo"}, 10},
      {"Curve", {"Editor", "Apply", "space", "Undo"}, 10},  // the same button by its label
      {"Number", {"Editor", "Apply"}, 0},
      {"Line", {"Editor", "Apply", "space", "Undo"}, 6},
      {"Focus", {"Editor", "Apply"}, 0},
      {"Blur", {"Editor", "Apply"}, 0},
  };
  launchWithStandIns();
  open(gradientImage(40, 40));
  // All cases run in order on one editor, each closed with "Editor". Shape tools get "Undo" and
  // their own tag, while Number, Focus and Blur store 0.
  for (const Case& c : cases) {
    const int64_t before = storedTool();
    tool(c.tool);
    EXPECT_EQ(navigationTitles(), c.bar) << c.tool;
    EXPECT_EQ(storedTool(), c.stored < 0 ? before : c.stored) << c.tool;
    press("Editor");
  }
}

TEST_F(ToolBarTest, TheLastDrawingToolReopensInTheNextSession) {
  launchWithStandIns();
  open(gradientImage(40, 40));
  tool("Arrow");
  press("Editor");
  press("Cancel");
  host_.wait(0.5);
  open(gradientImage(40, 40));
  // Arrow's stored tag reopens it as soon as a picture opens.
  EXPECT_TRUE(editor()->isInEditingMode()) << "the arrow tool is open at once";
  EXPECT_EQ(navigationTitles(), (std::vector<std::string>{"Editor", "Apply", "space", "Undo"}));
  tool("Rotate");
  press("Editor");
  press("Cancel");
  host_.wait(0.5);
  open(gradientImage(40, 40));
  // Once Rotate was used, the next session opens with no tool.
  EXPECT_FALSE(editor()->isInEditingMode()) << "after Rotate no tool opens";
  EXPECT_EQ(editor()->padForTool("Rotate"), nullptr);
}

TEST_F(ToolBarTest, ShapeCanvasLiesExactlyOverTheShownPicture) {
  launchWithStandIns();
  auto e = openWithCanvas();
  tool("Triangle");
  StandInCanvas* canvas = this->canvas();
  ASSERT_NE(canvas, nullptr);
  // The canvas lies in the zooming scroll view with the picture's frame and zooms up to 5. It
  // starts with the stored drawing colour and width 3.
  EXPECT_EQ(canvas->shapeType, 7);
  EXPECT_EQ(canvas->tag(), 100);
  // In the picture area, so that it zooms and scrolls with the picture.
  EXPECT_EQ(canvas->superview(), e->mainContainerScrollView());
  EXPECT_EQ(canvas->frame(), e->imageView()->frame());
  EXPECT_EQ(e->imageView()->backgroundColor(), EditorViewController::canvasBackdropColor());
  EXPECT_EQ(e->mainContainerScrollView()->maximumZoomScale(), 5);
  EXPECT_EQ(canvas->color, InitialSetupHelper::getColorPadDrawingColor());
  EXPECT_EQ(canvas->width, 3.0f);
}

TEST_F(ToolBarTest, AnUnappliedDrawingRefusesTheImageTools) {
  launchWithStandIns();
  auto e = openWithCanvas();
  tool("Arrow");
  ASSERT_NE(canvas(), nullptr);
  // From here an image tool must raise the one-button alert and change nothing: canvas, bar and
  // stored tag 3 stay.
  canvas()->drawn = true;  // a stroke has ended on the canvas

  tool("Rotate");
  host_.wait(0.5);
  AlertController* alert = Application::shared().visibleAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->alertTitle(), "Alert");
  EXPECT_EQ(alert->message(), "Please apply these changes before use this control.");
  EXPECT_EQ(alert->actionTitles(), (std::vector<std::string>{"OK"}));
  press("OK");
  host_.wait(0.5);
  EXPECT_NE(canvas(), nullptr) << "the canvas stays open";
  EXPECT_EQ(e->padForTool("Rotate"), nullptr);
  EXPECT_EQ(navigationTitles(), (std::vector<std::string>{"Editor", "Apply", "space", "Undo"}));
  EXPECT_EQ(storedTool(), 3);

  // Another shape, Color or Focus are not refused.
  tool("Circle");
  EXPECT_EQ(Application::shared().visibleAlert(), nullptr);
  ASSERT_NE(canvas(), nullptr);
  EXPECT_EQ(canvas()->shapeType, 4);
  canvas()->drawn = true;
  // Focus is not refused even with drawing on the canvas, and it closes the canvas.
  tool("Focus");
  EXPECT_EQ(Application::shared().visibleAlert(), nullptr);
  EXPECT_EQ(canvas(), nullptr);

  // Applied first, the switch goes through.
  tool("Arrow");
  canvas()->drawn = true;
  // After "Apply" the drawing no longer counts as unapplied, so Rotate opens.
  press("Apply");
  tool("Rotate");
  EXPECT_EQ(Application::shared().visibleAlert(), nullptr);
  EXPECT_NE(e->padForTool("Rotate"), nullptr);
}

TEST_F(ToolBarTest, APickedColourTintsTheColourButtonAndReachesTheCanvas) {
  launchWithStandIns();
  auto e = openWithCanvas();
  tool("Draw");
  const Color green = Color::fromBytes(86, 201, 5);
  // The picked colour is saved and tints the first button. It reaches the open canvas together
  // with the picked width.
  e->colorSelectedDelegateAction(green);
  e->widthSelectedDelegateAction(9);
  EXPECT_EQ(InitialSetupHelper::getColorPadDrawingColor(), green);
  EXPECT_EQ(toolButtons(*e)[0]->tintColor(), green);
  EXPECT_EQ(canvas()->color, green);
  EXPECT_EQ(canvas()->width, 9.0f);
}

TEST_F(ToolBarTest, RotatePadCoversTheScreenBelowTheBarAndHidesThePicture) {
  launchWithStandIns();
  open(gradientImage(200, 100));
  tool("Rotate");
  EditorViewController& e = *editor();
  auto* pad = dynamic_cast<RotateToolView*>(e.padForTool("Rotate"));
  ASSERT_NE(pad, nullptr);
  // The pad spans the 375-point width from y 64 down to 667 on the phone screen. It sits in the
  // editor's root view, with the picture hidden.
  EXPECT_EQ(pad->frame(), Rect(0, 64, 375, 603));
  EXPECT_EQ(pad->superview(), e.view().get());
  EXPECT_TRUE(e.imageView()->isHidden());
  EXPECT_EQ(e.mainContainerScrollView()->maximumZoomScale(), 5);
  // The tool bar is under the pad's strip now: it cannot be tapped.
  EXPECT_FALSE(host_.tool("Draw"));
  // "Editor" closes the pad and shows the picture again.
  press("Editor");
  EXPECT_EQ(e.padForTool("Rotate"), nullptr);
  EXPECT_FALSE(e.imageView()->isHidden());
}

}  // namespace
}  // namespace lv::test
