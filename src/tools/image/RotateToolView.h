#pragma once
// The rotate tool's pad: the picture fitted above a row of four square buttons
// that turn it a quarter to the left or to the right, or mirror it top to bottom
// or left to right. Each press works on the result of the previous one and shows
// it at once; the editor takes the result on "Apply" (getResultImage, unchanged
// from the pad base: the picture as it was opened when nothing was pressed).

#include <memory>

#include "editor/ImagePadView.h"

namespace lv {

class Control;

class RotateToolView : public ImagePadView {
 public:
  // The buttons' tags, left to right.
  enum Tag : int { kRotateLeft = 1, kRotateRight = 2, kFlipVertical = 3, kFlipHorizontal = 4 };
  // Between two buttons of the row.
  static constexpr float kButtonGap = 14;

  explicit RotateToolView(const Rect& frame) : ImagePadView(frame) {}

  // The catalogue row's factory: ImagePadView::create<RotateToolView>(frame, picture).
  static std::shared_ptr<View> makePad(const PadRequest& request) { return makePadFor<RotateToolView>(request); }
  void initWithFrameImage(const Rect& frame, const Image& image) override;
  std::string kindName() const override { return "RotateToolView"; }

  // The action of the four buttons, chosen by the sender's tag.
  void rotateAction(Control& sender);
  // The same for a tag (what a press of that button does).
  void rotateWithTag(int tag);

  float rotationViewHeight() const { return rotationViewHeight_; }
  float rotationViewWidth() const { return rotationViewWidth_; }
  View* buttonRow() const { return buttonRow_.get(); }

 private:
  float rotationViewHeight_ = 0;
  float rotationViewWidth_ = 0;
  std::shared_ptr<View> buttonRow_;
};

}  // namespace lv
