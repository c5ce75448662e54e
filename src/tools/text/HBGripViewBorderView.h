#pragma once
// The thin rounded border that marks a sticker's extent: a one-point line with
// 5-point rounded corners half a point inside its bounds, in its border colour
// (the view's border colour, black at creation). The owner asks for a redraw after
// changing the colour.

#include <memory>

#include "platform/graphics/Path.h"
#include "platform/ui/View.h"

namespace lv {

class HBGripViewBorderView : public View {
 public:
  explicit HBGripViewBorderView(const Rect& frame = {});
  static std::shared_ptr<HBGripViewBorderView> create(const Rect& frame = {}) {
    return std::make_shared<HBGripViewBorderView>(frame);
  }
  std::string kindName() const override { return "HBGripViewBorderView"; }

  // The outline drawn for a rectangle r: r inset by half a point, its corners
  // cut by quadratic curves 5 points long.
  static Path outline(const Rect& r);

 protected:
  void draw(GraphicsContext& gc, const Rect& dirty) override;
};

}  // namespace lv
