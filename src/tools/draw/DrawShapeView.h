#pragma once
// The transparent canvas of the six shape tools (free drawing, arrow, circle,
// rectangle, line, triangle), laid exactly over the shown picture. While a finger
// moves it shows the shape being dragged out; when the finger lifts after a large
// enough drag it commits the stroke: a picture of itself and a record of the shape
// go to its delegate (the editor burns the picture into the photo and pushes it on
// the undo stack), then the canvas clears itself for the next stroke.
//
// Redraws follow the display cycle: moves ask for a redraw and the host draws once
// per cycle, so the free-hand line gains one straight segment per redraw (longer
// ones when the finger is fast). No smoothing, no cap or join style of our own.

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/EditorPadDelegates.h"
#include "editor/ToolPad.h"
#include "platform/graphics/Path.h"
#include "platform/ui/View.h"

namespace lv {

class DrawShapeView : public View, public ToolPad {
 public:
  // The shape types, equal to the tool tags.
  enum ShapeType : int32_t { kFreeDraw = 2, kArrow = 3, kCircle = 4, kRectangle = 5, kLine = 6, kTriangle = 7 };
  // The free-hand line runs this far above the fingertip (screen points, y grows down);
  // a stylus draws almost at its tip.
  static constexpr double kFingerStrokeOffset = -20;
  static constexpr double kStylusStrokeOffset = -2;
  // A stroke is committed only when it spans at least this much (points): a
  // free-hand stroke whose points reach this far apart in either direction (a
  // level line or a closed loop counts), an arrow or line whose end lies this far
  // from its start in either direction, a rectangle, circle or triangle this wide
  // and this high. A smaller drag is dropped and cleared from the canvas.
  static constexpr float kCommitThreshold = 2;

  // initWithFrame:Shape:DrawingColor:BorderWidth:
  DrawShapeView(const Rect& frame, int32_t shape, const Color& color, float width);
  // The catalogue row's factory: the shape of the tapped tool, the stored colour
  // and width, the editor as delegate.
  static std::shared_ptr<View> makePad(const PadRequest& request);
  std::string kindName() const override { return "DrawShapeView"; }

  // Held without owning it.
  void setDelegate(std::weak_ptr<DrawShapeDelegate> delegate) { delegate_ = std::move(delegate); }

  // Colour and width for what is drawn next; nothing is redrawn now.
  void updateTextureDrawingColorBorderWidth(const Color& color, float width);
  // Forgets the current shape and clears the canvas at the next redraw.
  void resetDrawer();

  void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
  void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
  void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
  void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

  // ---- ToolPad ----
  bool holdsUnappliedDrawing() const override { return isFirstLayerGenerated_; }
  void drawingColorWidthChanged(const Color& color, float width) override {
    updateTextureDrawingColorBorderWidth(color, width);
  }

  int32_t shapeType() const { return shapeType_; }
  const Color& shapeBorderColor() const { return shapeBorderColor_; }
  double shapeBorderWidth() const { return shapeBorderWidth_; }
  Point startPoint() const { return startPoint_; }
  Point endPoint() const { return endPoint_; }
  Point lastPoint() const { return lastPoint_; }
  Rect drawingFrame() const { return drawingFrame_; }
  bool isClearOn() const { return isClearOn_; }
  bool isFirstLayerGenerated() const { return isFirstLayerGenerated_; }

 protected:
  void draw(GraphicsContext& gc, const Rect& dirty) override;

 private:
  static double strokeOffsetFor(const Touch& touch);
  // How much larger the canvas shows than its own points (it follows the
  // picture's zoom): the free-hand line keeps its offset above the fingertip in
  // screen points.
  double zoom() const;
  void commitStroke(Point end);
  // The outline of the current shape (free drawing: the stroke so far).
  Path currentShapePath() const;

  int32_t shapeType_;
  Color shapeBorderColor_;
  double shapeBorderWidth_;
  Point startPoint_;
  Point endPoint_;
  Point lastPoint_;
  // The free-hand stroke's points so far: the smallest and largest x and y.
  Point freeDrawMin_;
  Point freeDrawMax_;
  // The free-hand points that arrived since the last redraw. A redraw joins
  // only the newest to the stroke (one segment per redraw, as the stroke is
  // seen while moving); when the finger lifts, every one of them is joined,
  // so the stroke taken holds every point the finger passed.
  std::vector<Point> unseenPoints_;
  Rect drawingFrame_;
  Path pathFreeDraw_;
  bool isClearOn_ = false;
  bool isFirstLayerGenerated_ = false;
  std::weak_ptr<DrawShapeDelegate> delegate_;
};

}  // namespace lv
