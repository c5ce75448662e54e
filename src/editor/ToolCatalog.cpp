#include "editor/ToolCatalog.h"

#include <array>
#include <cctype>

#include "editor/EditorViewController.h"

namespace lv {

namespace {

using E = EditorViewController;

const std::array<ToolCatalogEntry, 14> kTools = {{
    {1, "Color", "color.png", "color_iPhone.png", "Color", ToolDispatch::overlay, [](E& e) { e.showColorPallete(); }},
    {2, "Draw", "draw.png", "draw_iPhone.png", "Draw", ToolDispatch::drawing,
     [](E& e) { e.drawShapeViewWithTexture(2); }},
    {3, "Arrow", "arrow.png", "arrow_iPhone.png", "Arrow", ToolDispatch::drawing,
     [](E& e) { e.drawShapeViewWithTexture(3); }},
    {4, "Circle", "circle.png", "circle_iPhone.png", "Circle", ToolDispatch::drawing,
     [](E& e) { e.drawShapeViewWithTexture(4); }},
    {5, "Rectangle", "rectangle.png", "rectangle_iPhone.png", "Rectangle", ToolDispatch::drawing,
     [](E& e) { e.drawShapeViewWithTexture(5); }},
    {6, "Line", "line.png", "line_iPhone.png", "Line", ToolDispatch::drawing,
     [](E& e) { e.drawShapeViewWithTexture(6); }},
    {7, "Triangle", "triangle.png", "triangle_iPhone.png", "Triangle", ToolDispatch::drawing,
     [](E& e) { e.drawShapeViewWithTexture(7); }},
    {8, "Number", "number.png", "number_iPhone.png", "Number", ToolDispatch::guarded,
     [](E& e) { e.openNumberPadForDrawing(); }},
    {9, "Rotate", "rotate.png", "rotate_iPhone.png", "Rotate", ToolDispatch::guarded,
     [](E& e) { e.openRotatationOptions(); }},
    {10, "Curv", "curv.png", "curv_iPhone.png", "Curve", ToolDispatch::drawing,
     [](E& e) { e.drawShapeWithCurveOption(); }},
    {11, "Text", "text.png", "text_iPhone.png", "Text", ToolDispatch::guarded, [](E& e) { e.openDragableTextView(); }},
    {12, "Crop", "crop.png", "crop_iPhone.png", "Crop", ToolDispatch::guarded, [](E& e) { e.cropImageToolIntiate(); }},
    {13, "Blur", "blur.png", "blur_iPhone.png", "Blur", ToolDispatch::guarded, [](E& e) { e.blurImageToolInitiate(); }},
    {14, "Focus", "focus.png", "focus_iPhone.png", "Focus", ToolDispatch::unguarded,
     [](E& e) { e.magnifyImageToolInitiate(); }},
}};

}  // namespace

std::span<const ToolCatalogEntry> ToolCatalog::entries() { return kTools; }

const ToolCatalogEntry* ToolCatalog::entryForTag(int tag) {
  for (const ToolCatalogEntry& e : kTools)
    if (e.tag == tag) return &e;
  return nullptr;
}

const ToolCatalogEntry* ToolCatalog::entryForToolName(const std::string& toolName) {
  for (const ToolCatalogEntry& e : kTools)
    if (toolName == e.toolName) return &e;
  return nullptr;
}

std::string ToolCatalog::iconNameForToolName(const std::string& toolName, bool pad) {
  std::string lower = toolName;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower + (pad ? ".png" : "_iPhone.png");
}

int ToolCatalog::tagForIconName(const std::string& iconName, bool pad) {
  for (std::size_t i = 0; i < kTools.size(); ++i)
    if (iconName == (pad ? kTools[i].padIcon : kTools[i].phoneIcon)) return static_cast<int>(i) + 1;
  return kNoTag;
}

}  // namespace lv
