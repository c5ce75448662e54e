#pragma once
// The blur tool's pad: the picture fitted above a row of three square size
// buttons (10, 20 and 30 points, 30 chosen at the start). Every report of a drag
// on the picture blurs one square of the shown copy whose top-left corner lies
// under the finger; the squares add up to a blurred stroke, and passing over a
// place again blurs it further. The blur is opaque and strong (imaging/
// PictureRegions.h): what it passes over cannot be read afterwards.
//
// While the finger drags, the pad blurs the shown copy (the picture at the size
// it is shown, at the screen's scale), so a step costs the same on any photo,
// and records each square in the picture's points. "Apply" (getResultImage)
// blurs the recorded squares, in order, on the picture itself in its own
// pixels: the result keeps the picture's size. With no square it is the picture
// as it was opened.

#include <memory>
#include <vector>

#include "editor/ImagePadView.h"

namespace lv {

class Control;
class GestureRecognizer;

class BlurImagePad : public ImagePadView {
 public:
  // The row of size buttons is found again by this tag in the bottom strip.
  static constexpr int kButtonRowTag = 102;
  // The size buttons' tags, left to right: 10, 20 and 30 points.
  enum Tag : int { kBlur10 = 1, kBlur20 = 2, kBlur30 = 3 };

  explicit BlurImagePad(const Rect& frame) : ImagePadView(frame) {}

  // The catalogue row's factory: ImagePadView::create<BlurImagePad>(frame, picture).
  static std::shared_ptr<View> makePad(const PadRequest& request) { return makePadFor<BlurImagePad>(request); }
  void initWithFrameImage(const Rect& frame, const Image& image) override;
  std::string kindName() const override { return "BlurImagePad"; }

  // The action of the size buttons, chosen by the sender's tag.
  void blurRadiusSelection(Control& sender);
  // Every report of the drag on the picture, whatever its state.
  void panHandler(GestureRecognizer& recognizer);
  // Blurs `rect` (points of the shown copy) and shows the result.
  void blurRegionOfInterest(const Rect& rect);

  float blurViewWidth() const { return blurViewWidth_; }
  float blurViewHeight() const { return blurViewHeight_; }
  float blurRadius() const { return blurRadius_; }
  const Image& baseImageToBeBlurred() const { return baseImageToBeBlurred_; }
  // The squares blurred so far, in points of the picture the pad was opened with.
  const std::vector<Rect>& blurredSquares() const { return blurredSquares_; }

  // The picture with every recorded square blurred in its own pixels.
  Image getResultImage() override;

 private:
  float blurViewWidth_ = 0;
  float blurViewHeight_ = 0;
  float blurRadius_ = 0;
  Image baseImageToBeBlurred_;
  std::vector<Rect> blurredSquares_;
  // The last result and how many squares it holds.
  Image result_;
  std::size_t resultSquares_ = 0;
};

}  // namespace lv
