#include "tools/ToolCatalogRows.h"

#include <array>

#include "platform/core/Translate.h"
#include "tools/draw/ColorPadView.h"
#include "tools/draw/DrawCurveView.h"
#include "tools/draw/DrawShapeView.h"
#include "tools/image/BlurImagePad.h"
#include "tools/image/ImageCropper.h"
#include "tools/image/LVMagnifyingView.h"
#include "tools/image/NumberPadView.h"
#include "tools/image/RotateToolView.h"
#include "tools/text/TextImagePad.h"

namespace lv {

namespace {

using D = ToolDispatch;
using P = PadPlacement;

// The picture area's largest zoom while a pad is open: free zooming for drawing,
// none where the pad works on the picture's own geometry.
constexpr double kZoom = 5;
constexpr double kNoZoom = 1;
// The view tags by which the shape canvas and the crop view are found again.
constexpr int kShapeCanvasTag = 100;
constexpr int kImageCropperTag = 101;
// The tool whose shape canvas the other shape tools open too.
constexpr int kDrawTag = 2;

// A shape tool: the shape canvas, drawing the shape of the tool's tag.
constexpr ToolCatalogEntry shapeTool(int tag, const char* name, const char* padIcon, const char* phoneIcon) {
  return {.tag = tag,
          .toolName = name,
          .padIcon = padIcon,
          .phoneIcon = phoneIcon,
          .spokenName = name,
          .dispatch = D::drawing,
          .placement = P::overPicture,
          .maximumZoom = kZoom,
          .make = &DrawShapeView::makePad,
          .sharesPadOf = tag == kDrawTag ? 0 : kDrawTag,
          .padTag = kShapeCanvasTag,
          .blueBackdrop = true,
          .takesColorAndWidth = true,
          .defaultOrderPlace = tag};
}

// clang-format off
const std::array<ToolCatalogEntry, 14> kRows = {{
  {.tag = 1, .toolName = N_("Color"), .padIcon = "color.png", .phoneIcon = "color_iPhone.png", .spokenName = N_("Color"),
   .dispatch = D::overlay, .placement = P::overScreen, .maximumZoom = kZoom, .make = &ColorPadView::makePad,
   .isColorPanel = true, .defaultOrderPlace = 1},
  shapeTool(2, N_("Draw"), "draw.png", "draw_iPhone.png"),
  shapeTool(3, N_("Arrow"), "arrow.png", "arrow_iPhone.png"),
  shapeTool(4, N_("Circle"), "circle.png", "circle_iPhone.png"),
  shapeTool(5, N_("Rectangle"), "rectangle.png", "rectangle_iPhone.png"),
  shapeTool(6, N_("Line"), "line.png", "line_iPhone.png"),
  shapeTool(7, N_("Triangle"), "triangle.png", "triangle_iPhone.png"),
  {.tag = 8, .toolName = N_("Number"), .padIcon = "number.png", .phoneIcon = "number_iPhone.png", .spokenName = N_("Number"),
   .dispatch = D::guarded, .placement = P::belowNavigationBar, .maximumZoom = kZoom, .make = &NumberPadView::makePad,
   .applyPriority = 3, .defaultOrderPlace = 8},
  {.tag = 9, .toolName = N_("Rotate"), .padIcon = "rotate.png", .phoneIcon = "rotate_iPhone.png", .spokenName = N_("Rotate"),
   .dispatch = D::guarded, .placement = P::belowNavigationBar, .maximumZoom = kZoom, .make = &RotateToolView::makePad,
   .applyPriority = 2, .defaultOrderPlace = 9},
  // TRANSLATORS: "Curv" is the curve tool's stored name, shown as it is in the
  // tool order list; "Curve" is its name on the tool bar.
  {.tag = 10, .toolName = N_("Curv"), .padIcon = "curv.png", .phoneIcon = "curv_iPhone.png", .spokenName = N_("Curve"),
   .dispatch = D::drawing, .placement = P::overPicture, .maximumZoom = kZoom, .make = &DrawCurveView::makePad,
   .takesColorAndWidth = true, .defaultOrderPlace = 10},
  {.tag = 11, .toolName = N_("Text"), .padIcon = "text.png", .phoneIcon = "text_iPhone.png", .spokenName = N_("Text"),
   .dispatch = D::guarded, .placement = P::belowNavigationBar, .maximumZoom = kNoZoom, .make = &TextImagePad::makePad,
   .applyPriority = 4, .defaultOrderPlace = 11},
  {.tag = 12, .toolName = N_("Crop"), .padIcon = "crop.png", .phoneIcon = "crop_iPhone.png", .spokenName = N_("Crop"),
   .dispatch = D::guarded, .placement = P::insidePicture, .maximumZoom = kNoZoom, .make = &ImageCropper::makePad,
   .padTag = kImageCropperTag, .reopenOnRefit = true, .applyPriority = 1, .defaultOrderPlace = 12},
  {.tag = 13, .toolName = N_("Blur"), .padIcon = "blur.png", .phoneIcon = "blur_iPhone.png", .spokenName = N_("Blur"),
   .dispatch = D::guarded, .placement = P::belowNavigationBar, .maximumZoom = kZoom, .make = &BlurImagePad::makePad,
   .applyPriority = 5, .addedByUpdate = "2.3"},
  {.tag = 14, .toolName = N_("Focus"), .padIcon = "focus.png", .phoneIcon = "focus_iPhone.png", .spokenName = N_("Focus"),
   .dispatch = D::unguarded, .placement = P::insidePicture, .maximumZoom = kNoZoom, .make = &LVMagnifyingView::makePad,
   .applyPriority = 6, .addedByUpdate = "2.4"},
}};
// clang-format on

}  // namespace

std::span<const ToolCatalogEntry> toolCatalogRows() { return kRows; }

void installToolCatalog() { ToolCatalog::install(kRows); }

}  // namespace lv
