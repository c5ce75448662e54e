#include "tools/ToolCatalogRows.h"

#include <array>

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
using R = PadRole;
using P = PadPlacement;

// The picture area's largest zoom while a pad is open: free zooming for drawing,
// none where the pad works on the picture's own geometry.
constexpr double kZoom = 5;
constexpr double kNoZoom = 1;
// The view tags by which the shape canvas and the crop view are found again.
constexpr int kShapeCanvasTag = 100;
constexpr int kImageCropperTag = 101;

// A tool whose pad is not built yet: its button opens nothing.
constexpr PadFactory kNotBuilt = nullptr;

// clang-format off
const std::array<ToolCatalogEntry, 14> kRows = {{
  // tag, name, iPad icon, phone icon, spoken name, dispatch, role, placement, zoom, factory, tag, backdrop, reopen
  {1, "Color", "color.png", "color_iPhone.png", "Color", D::overlay, R::colorPad, P::overScreen, kZoom,
   &ColorPadView::makePad},
  {2, "Draw", "draw.png", "draw_iPhone.png", "Draw", D::drawing, R::shapeCanvas, P::overPicture, kZoom,
   &DrawShapeView::makePad, kShapeCanvasTag, true},
  {3, "Arrow", "arrow.png", "arrow_iPhone.png", "Arrow", D::drawing, R::shapeCanvas, P::overPicture, kZoom,
   &DrawShapeView::makePad, kShapeCanvasTag, true},
  {4, "Circle", "circle.png", "circle_iPhone.png", "Circle", D::drawing, R::shapeCanvas, P::overPicture, kZoom,
   &DrawShapeView::makePad, kShapeCanvasTag, true},
  {5, "Rectangle", "rectangle.png", "rectangle_iPhone.png", "Rectangle", D::drawing, R::shapeCanvas, P::overPicture,
   kZoom, &DrawShapeView::makePad, kShapeCanvasTag, true},
  {6, "Line", "line.png", "line_iPhone.png", "Line", D::drawing, R::shapeCanvas, P::overPicture, kZoom,
   &DrawShapeView::makePad, kShapeCanvasTag, true},
  {7, "Triangle", "triangle.png", "triangle_iPhone.png", "Triangle", D::drawing, R::shapeCanvas, P::overPicture, kZoom,
   &DrawShapeView::makePad, kShapeCanvasTag, true},
  {8, "Number", "number.png", "number_iPhone.png", "Number", D::guarded, R::numberPad, P::belowNavigationBar, kZoom,
   &NumberPadView::makePad},
  {9, "Rotate", "rotate.png", "rotate_iPhone.png", "Rotate", D::guarded, R::rotatePad, P::belowNavigationBar, kZoom,
   &RotateToolView::makePad},
  {10, "Curv", "curv.png", "curv_iPhone.png", "Curve", D::drawing, R::curveCanvas, P::overPicture, kZoom,
   &DrawCurveView::makePad},
  {11, "Text", "text.png", "text_iPhone.png", "Text", D::guarded, R::textPad, P::belowNavigationBar, kNoZoom,
   &TextImagePad::makePad},
  {12, "Crop", "crop.png", "crop_iPhone.png", "Crop", D::guarded, R::imageCropper, P::insidePicture, kNoZoom,
   &ImageCropper::makePad, kImageCropperTag, false, true},
  {13, "Blur", "blur.png", "blur_iPhone.png", "Blur", D::guarded, R::blurPad, P::belowNavigationBar, kZoom,
   &BlurImagePad::makePad},
  {14, "Focus", "focus.png", "focus_iPhone.png", "Focus", D::unguarded, R::magnifier, P::insidePicture, kNoZoom,
   &LVMagnifyingView::makePad},
}};
// clang-format on

}  // namespace

std::span<const ToolCatalogEntry> toolCatalogRows() { return kRows; }

void installToolCatalog() { ToolCatalog::install(kRows); }

}  // namespace lv
