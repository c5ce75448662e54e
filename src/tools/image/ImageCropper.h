#pragma once
// The crop tool: a crop rectangle laid over the shown picture inside the
// editor's picture view. Outside the rectangle the picture is darkened in eight
// pieces (four edges, four corners), and those pieces are the handles: a finger
// on the piece above the rectangle moves its top edge, on the top-left piece its
// top-left corner, and so on. A finger well inside the rectangle moves it; two
// fingers placed inside it together scale it about its centre; a second finger
// added while the first holds a handle reshapes the rectangle between the two.
// "Apply" takes getCroppedImage: the cut-out in the picture's own pixels.
//
// Every step ends in the constraint step: the rectangle stays inside the picture
// and at least 20 × 20 shown points (or the whole side of a picture shown
// narrower or lower than that).
//
//   auto cropper = ImageCropper::create(picture, shownSize, 0, Rect({}, shownSize));
//   pictureView->addSubview(cropper);
//   ...
//   Image cut = cropper->getCroppedImage();

#include <memory>
#include <vector>

#include "editor/ToolPad.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace lv {

class ImageCropper : public View, public ToolPad {
 public:
  // The smallest crop side, in shown points.
  static constexpr double kMinimumSide = 20;
  // The band inside the rectangle's border that neither moves the rectangle
  // nor picks a handle, and the margin by which the corner handles reach out.
  static constexpr double kHandleMargin = 15;
  // A pinch keeps each side at least this long.
  static constexpr double kMinimumScaledSide = 50;
  // A two-finger reshape by an edge follows fingers further apart than this, or
  // any fingers while the side is shorter than kSmallSide.
  static constexpr double kReshapeDistance = 30;
  static constexpr double kSmallSide = 45;
  // How far outside the shown picture a finger dragging a handle is still
  // followed (its point limited to the picture); further out it is ignored.
  static constexpr double kDragMargin = 50;
  // iTagOfBtn of a cropper that starts at half the picture instead of three quarters.
  static constexpr int kHalfSizeTag = 3002;

  // initWithImage:andMaxSize:btnTag:withRect: — shows `image` fitted into
  // `maxSize` (never enlarged) and lays the first rectangle over it. `tag` has no
  // effect, and `rect` gives only its x (the editor passes (0, 0, shown size)).
  static std::shared_ptr<ImageCropper> create(const Image& image, Size maxSize, int tag, const Rect& rect);
  // The catalogue row's factory: the target picture in the editor's picture view.
  static std::shared_ptr<View> makePad(const PadRequest& request);
  ImageCropper() = default;

  std::string kindName() const override { return "ImageCropper"; }

  // Sets imageScale and returns the shown frame (0, 0, picture size × imageScale).
  Rect calcFrameWithImageAndMaxSize(const Image& image, Size maxSize);
  // Builds the crop view and the eight pieces (called by create).
  void setup();
  // The constraint step, then the eight pieces laid around the crop view.
  void updateBounds();
  // Keeps the crop view inside the picture and at least kMinimumSide on each side.
  void constrainCropToImage();
  // Euclidean distance, its differences and their squares in single precision.
  static double distanceBetweenTwoPointsToPoint(Point from, Point to);
  // The crop of the picture cut from its own pixels (edges on the nearest whole
  // pixels), at the picture's scale: a crop of the centred three quarters of a
  // 4000 x 3000 photo is 3000 x 2250 pixels.
  Image getCroppedImage();
  // "Apply" takes the cut-out.
  std::optional<Image> resultForApply() override { return getCroppedImage(); }

  void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
  void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
  void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
  void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

  // ---- State ----
  ImageView* imageView() const { return imageView_.get(); }
  // The picture being cropped, at its full size. The image view shows a copy of
  // it at the shown size, so a large photo is not scaled down at every frame.
  const Image& image() const { return image_; }
  void setImage(const Image& image);
  double imageScale() const { return imageScale_; }
  View* cropView() const { return cropView_.get(); }
  View* topView() const { return topView_.get(); }
  View* bottomView() const { return bottomView_.get(); }
  View* leftView() const { return leftView_.get(); }
  View* rightView() const { return rightView_.get(); }
  View* topLeftView() const { return topLeftView_.get(); }
  View* topRightView() const { return topRightView_.get(); }
  View* bottomLeftView() const { return bottomLeftView_.get(); }
  View* bottomRightView() const { return bottomRightView_.get(); }
  View* currentDragView() const { return currentDragView_; }
  bool isPanning() const { return isPanning_; }
  int64_t currentTouches() const { return currentTouches_; }
  Point panTouch() const { return panTouch_; }
  double scaleDistance() const { return scaleDistance_; }
  int iTagOfBtn() const { return iTagOfBtn_; }
  // Takes effect at the next setup.
  void setITagOfBtn(int tag) { iTagOfBtn_ = tag; }
  // The crop view's frame in picture points.
  Rect crop() const;

 protected:
  // The picture view was re-fitted (the device turned): the crop keeps covering
  // the same part of the picture at the new size.
  void boundsSizeDidChange(Size oldSize) override;

 private:
  void initWithImageAndMaxSize(const Image& image, Size maxSize);
  // The crop frame `r` made to fit the picture view (the constraint passes).
  Rect constrained(Rect r) const;
  // Makes `r`, constrained, the crop view's frame and lays the pieces around it.
  void applyCropFrame(const Rect& r);
  void layoutPieces();
  // The crop frame after `handle` moved to `q`.
  Rect frameWithHandleAt(const View* handle, Point q, const Rect& crop) const;
  // The crop frame after two fingers at a and b reshaped it by the current handle.
  Rect frameReshapedBy(Point a, Point b, const Rect& crop) const;
  void oneFingerDown(Point p);
  void oneFingerMoved(Point p);
  void twoFingersMoved(Point a, Point b);
  bool isCorner(const View* v) const;
  // Where the touches on the cropper are, in imageView coordinates.
  std::vector<Point> touchPoints(const TouchSet& touches) const;

  Image image_;
  std::shared_ptr<ImageView> imageView_;
  double imageScale_ = 1;
  std::shared_ptr<View> cropView_;
  std::shared_ptr<View> topView_, bottomView_, leftView_, rightView_;
  std::shared_ptr<View> topLeftView_, topRightView_, bottomLeftView_, bottomRightView_;
  View* currentDragView_ = nullptr;
  bool isPanning_ = false;
  int64_t currentTouches_ = 0;
  Point panTouch_;
  double scaleDistance_ = 0;
  int iTagOfBtn_ = 0;
  // The crop in picture points as the user left it, for re-fits.
  Rect pictureCrop_;
};

}  // namespace lv
