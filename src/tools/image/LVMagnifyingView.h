#pragma once
// The focus tool: laid over the editor's picture view, it shows the picture and
// puts a round magnifying glass on it at the next turn of the main loop, in the
// middle of the picture. The glass can be dragged and pinched (LVMagnifyingGlass).
// "Apply" takes the picture at its own size with the glass drawn on it where it
// lies on the shown copy, mapped into the picture's pixels (getResultImage).

#include <memory>

#include "editor/ToolPad.h"
#include "platform/ui/View.h"

namespace lv {

class ImageView;
class LVMagnifyingGlass;
class Timer;

class LVMagnifyingView : public View, public ToolPad {
 public:
  // Call initWithFrameWithImage right after construction; create() does.
  explicit LVMagnifyingView(const Rect& frame) : View(frame) {}
  ~LVMagnifyingView() override;

  static std::shared_ptr<LVMagnifyingView> create(const Rect& frame, const Image& image);
  // The catalogue row's factory: the frame of the editor's picture view and its
  // target picture.
  static std::shared_ptr<View> makePad(const PadRequest& request) { return create(request.frame, request.image); }

  std::string kindName() const override { return "LVMagnifyingView"; }

  void initWithFrameWithImage(const Rect& frame, const Image& image);
  // The show timer's action: shows the glass at the point the timer carries.
  void addMagnifyingGlassTimer(Timer& timer);
  // Makes the glass if there is none yet and puts it at `point`, on top.
  void addMagnifyingGlassAtPoint(Point point);
  void removeMagnifyingGlass();
  // Moves the point the glass enlarges and redraws it.
  void updateMagnifyingGlassAtPoint(Point point);
  // The picture the tool was opened with, at its own size and scale, with the
  // glass (its enlarged view of the picture and its grey border) drawn where it
  // lies on the shown picture, everything mapped into the picture's pixels; the
  // glass is taken off afterwards. The picture itself while no glass shows.
  Image getResultImage();
  // The same without taking the glass off.
  Image pictureWithGlass() const;
  // Fits the picture into the view's current size (the iPad turned).
  void updateScreenOnCnageOrientation();
  void removeFromSuperview() override;

  // "Apply" takes getResultImage().
  std::optional<Image> resultForApply() override { return getResultImage(); }

  const Image& originalImage() const { return originalImage_; }
  ImageView* imageView() const { return imageView_.get(); }
  LVMagnifyingGlass* magnifyingGlass() const { return magnifyingGlass_.get(); }
  double magnifyingGlassShowDelay() const { return magnifyingGlassShowDelay_; }
  Timer* touchTimer() const { return touchTimer_.get(); }

 private:
  void stopObservingOrientation();

  Image originalImage_;
  std::shared_ptr<ImageView> imageView_;
  std::shared_ptr<LVMagnifyingGlass> magnifyingGlass_;
  double magnifyingGlassShowDelay_ = 0;
  std::shared_ptr<Timer> touchTimer_;
  bool observing_ = false;
};

}  // namespace lv
