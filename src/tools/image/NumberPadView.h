#pragma once
// The number tool's pad: the picture fitted above a sideways-scrolling row of the
// numbers 1 to 50. Tapping a number puts its marker at a random place on the
// picture and disables the number; the marker can be dragged anywhere inside the
// picture and double-tapped away, which frees its number again. "Apply" burns all
// markers into the picture at its full size (getResultImage).
//
// The markers lie in `numView`, a transparent layer exactly over the shown
// picture, so they are drawn in shown points and reach the picture stretched by
// picture size ÷ shown size.

#include <memory>

#include "editor/ImagePadView.h"
#include "tools/image/DraggableDelegate.h"

namespace lv {

class Control;
class DraggableIV;
class ScrollView;

class NumberPadView : public ImagePadView, public DraggableDelegate {
 public:
  // The tag by which the row of numbers is found in the bottom strip.
  static constexpr int kNumberRowTag = 1022;
  // Between two number buttons of the row.
  static constexpr double kButtonGap = 5;

  explicit NumberPadView(const Rect& frame) : ImagePadView(frame) {}
  ~NumberPadView() override;

  // The catalogue row's factory: ImagePadView::create<NumberPadView>(frame, picture).
  static std::shared_ptr<View> makePad(const PadRequest& request) { return makePadFor<NumberPadView>(request); }
  void initWithFrameImage(const Rect& frame, const Image& image) override;
  std::string kindName() const override { return "NumberPadView"; }

  // The action of the number buttons: places the marker of the sender's number.
  void numberPickAction(Control& sender);
  // The delete animation of a marker has run: frees its number, removes it.
  void draggableDeleteAction(DraggableIV& marker) override;
  // The picture with every marker burnt in.
  Image getResultImage() override;
  // Re-fits the picture; the markers move with it and get bounds for its new size.
  void updateScreenOnCnageOrientation() override;

  // Side of a marker and of a number button: 44 on the iPad, 35 elsewhere.
  float annotationWidth() const { return annotationWidth_; }
  int totalAnnotations() const { return totalAnnotations_; }
  // The margin kept from the picture's top-left edges when a marker is placed.
  float minimumAnnotationWidth() const { return minimumAnnotationWidth_; }
  View* numView() const { return numView_.get(); }
  // The row of number buttons (the view tagged kNumberRowTag in the bottom strip).
  ScrollView* numberRow() const;

 private:
  // Where a new marker goes: two successive values of the random source.
  Point randomMarkerCenter() const;
  // Keeps a marker's centre half a marker inside the shown picture.
  void setBoundsOfMarker(DraggableIV& marker) const;

  float annotationWidth_ = 0;
  int totalAnnotations_ = 0;
  float minimumAnnotationWidth_ = 0;
  std::shared_ptr<View> numView_;
};

}  // namespace lv
