#pragma once
// What the editor asks of its two drawing canvases, the shape canvas and the
// curve canvas: both lie over the shown picture, take the drawing colour and
// width, and say whether a stroke has ended on them (which keeps the user from
// switching to a tool that would drop the drawing unapplied).

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

namespace lv {

class DrawingCanvas {
 public:
  virtual ~DrawingCanvas() = default;

  // True once a touch sequence has ended on the canvas, until it is reset.
  virtual bool isFirstLayerGenerated() const = 0;
  // The colour and width of what is drawn next.
  virtual void updateTextureDrawingColorBorderWidth(const Color& color, float width) = 0;
  // Forgets what is being drawn and clears the canvas.
  virtual void resetDrawer() = 0;
  // The picture with what was drawn burnt in. The curve canvas keeps its curve
  // until it closes and answers here; the shape canvas hands each stroke over as
  // it ends and answers no picture.
  virtual Image getResultImage() { return {}; }
};

}  // namespace lv
