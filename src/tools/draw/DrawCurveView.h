#pragma once
// The "Curv" tool's transparent canvas, laid exactly over the shown picture. It
// draws one smooth curve: the first drag sets its two ends (a straight line at
// first); every later touch grabs the curve's middle point and moves it, and the
// curve always passes through that point. At the end of every touch sequence, a
// plain tap included, the canvas hands the editor the full-size picture with the
// curve burnt in; "Undo" removes the curve.
//
// A point counts as not set while both its coordinates are exactly 0.

#include <memory>

#include "editor/EditorPadDelegates.h"
#include "editor/ToolPad.h"
#include "platform/ui/View.h"

namespace lv {

class DrawCurveView : public View, public ToolPad {
 public:
  // initWithFrame:Image:DrawingColor:BorderWidth:
  DrawCurveView(const Rect& frame, const Image& image, const Color& color, float width);
  ~DrawCurveView() override;
  // The catalogue row's factory: the target picture, the stored colour and width,
  // the editor as delegate.
  static std::shared_ptr<View> makePad(const PadRequest& request);
  std::string kindName() const override { return "DrawCurveView"; }

  // Held without owning it.
  void setDelegate(std::weak_ptr<DrawCurveDelegate> delegate) { delegate_ = std::move(delegate); }

  // Colour and width; the whole curve takes them at its next redraw.
  void updateTextureDrawingColorBorderWidth(const Color& color, float width);
  // The picture the canvas was opened on with the canvas laid over it, stretched
  // to the picture's size.
  Image getResultImage();
  // Removes the curve (the editor's "Undo").
  void resetDrawer();
  // The iPad turned.
  void updateScreenOnCnageOrientation();
  void removeFromSuperview() override;

  void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
  void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
  void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
  // A second finger went down to move or zoom the picture: the curve goes back
  // to where it was before this touch.
  void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

  // ---- ToolPad ----
  bool holdsUnappliedDrawing() const override { return isFirstLayerGenerated_; }
  void undoTapped() override { resetDrawer(); }
  // A curve survives leaving the tool by any route.
  std::optional<Image> resultOnClose() override;
  void drawingColorWidthChanged(const Color& color, float width) override {
    updateTextureDrawingColorBorderWidth(color, width);
  }

  const Image& imgOrignal() const { return imgOrignal_; }
  const Color& shapeBorderColor() const { return shapeBorderColor_; }
  double shapeBorderWidth() const { return shapeBorderWidth_; }
  Point startPoint() const { return startPoint_; }
  Point endPoint() const { return endPoint_; }
  Point controlPoint() const { return controlPoint_; }
  bool isClearOn() const { return isClearOn_; }
  bool isFirstLayerGenerated() const { return isFirstLayerGenerated_; }
  View* portraitView() const { return portraitView_; }
  View* landscapeView() const { return landscapeView_; }

 protected:
  void draw(GraphicsContext& gc, const Rect& dirty) override;
  void boundsSizeDidChange(Size oldSize) override;

 private:
  static bool isSet(Point p) { return p.x != 0 || p.y != 0; }
  // Remembers the canvas under the current interface orientation.
  void rememberForOrientation();
  void stopObservingOrientation();

  Image imgOrignal_;
  Color shapeBorderColor_;
  double shapeBorderWidth_;
  Point startPoint_;
  Point endPoint_;
  Point controlPoint_;
  // The three points as they were when the current touch began.
  Point startBeforeTouch_, endBeforeTouch_, controlBeforeTouch_;
  bool isClearOn_ = false;
  bool isFirstLayerGenerated_ = false;
  // The canvas itself once remembered for that orientation (not owned).
  View* portraitView_ = nullptr;
  View* landscapeView_ = nullptr;
  bool observing_ = false;
  std::weak_ptr<DrawCurveDelegate> delegate_;
};

}  // namespace lv
