#pragma once
// The focus tool's glass: a round view with a grey border that shows the part of
// another view (the picture it lies on) around its own centre, enlarged 1.5
// times. A finger drags it (it stays put while the finger is within 32.5 points
// of the picture's edge) and a pinch makes it larger or smaller, its radius kept
// between 65 points and 195 (260 on the iPad); the enlargement stays 1.5 whatever
// its size, so a larger glass shows a larger area.

#include <memory>

#include "platform/ui/View.h"

namespace lv {

class GestureRecognizer;

class LVMagnifyingGlass : public View {
 public:
  // The glass as it is made: 130 points across.
  static constexpr double kStartSide = 130;
  // Half the glass's width stays within these (points).
  static constexpr double kMinimumRadius = 65;
  static constexpr double kMaximumRadiusPhone = 195;
  static constexpr double kMaximumRadiusPad = 260;
  // A finger this close to an edge of the picture leaves the glass where it is.
  static constexpr double kEdgeMargin = 32.5;
  // How much the glass enlarges.
  static constexpr double kScale = 1.5;

  // Call init() (or initWithFrame) right after construction; create() does.
  explicit LVMagnifyingGlass(const Rect& frame);
  static std::shared_ptr<LVMagnifyingGlass> create();
  static std::shared_ptr<LVMagnifyingGlass> create(const Rect& frame);

  std::string kindName() const override { return "LVMagnifyingGlass"; }

  // The look (grey 2-point round border), the enlargement and the pinch.
  void initWithFrame(const Rect& frame);
  void init() { initWithFrame(Rect(0, 0, kStartSide, kStartSide)); }

  View* viewToMagnify() const { return viewToMagnify_.get(); }
  void setViewToMagnify(std::shared_ptr<View> view);
  double scale() const { return scale_; }
  Point touchPoint() const { return touchPoint_; }
  // Moves the glass's centre to `point` plus the grip offset; that centre becomes
  // the point the glass enlarges.
  void setTouchPoint(Point point);
  Point touchPointOffset() const { return touchPointOffset_; }
  float lastScale() const { return lastScale_; }

  // A frame change keeps the glass round.
  void setFrame(const Rect& frame) override;

  void pinchGestureDetected(GestureRecognizer& recognizer);
  void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
  void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;

  // The largest radius on this device.
  static double maximumRadius();

 protected:
  void draw(GraphicsContext& gc, const Rect& dirty) override;

 private:
  // Draws the magnified picture from the enlarged copy when the view to magnify
  // is a plain picture view; false when it is not (its layer is rendered then).
  bool drawEnlargedCopy(GraphicsContext& gc);

  std::shared_ptr<View> viewToMagnify_;
  double scale_ = kScale;
  Point touchPoint_;
  Point touchPointOffset_;
  float lastScale_ = 0;

  // The picture of the view to magnify, drawn once at the size the glass shows it
  // (its shown size times the enlargement, at the screen's scale), and what it
  // was made from. Redrawing from it is a plain copy of the pixels under the
  // glass, where shrinking a large photo on every move would take far too long.
  struct EnlargedCopy {
    Image source;
    Size shownSize;
    double scale = 0;
    double screenScale = 0;
    Image copy;
  };
  EnlargedCopy enlarged_;
};

}  // namespace lv
