#pragma once
// The base of the image tool pads (number, rotate, blur and text): shows the
// picture fitted above a dark bottom strip that holds the tool's controls, re-fits
// it when the iPad turns, and gives the tool's result picture back to the editor.

#include <memory>

#include "editor/ToolPad.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace lv {

class ImagePadView : public View, public ToolPad {
 public:
  // Builds the pad: call init() right after construction (subclasses extend it
  // and add their controls after the base version ran).
  explicit ImagePadView(const Rect& frame);
  ~ImagePadView() override;

  template <class Pad>
  static std::shared_ptr<Pad> create(const Rect& frame, const Image& image) {
    auto pad = std::make_shared<Pad>(frame);
    pad->initWithFrameImage(frame, image);
    return pad;
  }
  // A catalogue row's factory for a pad that needs only its frame and picture.
  template <class Pad>
  static std::shared_ptr<View> makePadFor(const PadRequest& request) {
    return create<Pad>(request.frame, request.image);
  }

  std::string kindName() const override { return "ImagePadView"; }

  virtual void initWithFrameImage(const Rect& frame, const Image& image);
  virtual void updateScreenOnCnageOrientation();
  void removeFromSuperview() override;
  virtual Image getResultImage();
  // "Apply" takes getResultImage().
  std::optional<Image> resultForApply() override { return getResultImage(); }

  float resizeFactor() const { return resizeFactor_; }
  const Image& imgOrignal() const { return imgOrignal_; }
  const Image& imgModified() const { return imgModified_; }
  void setImgModified(const Image& image) { imgModified_ = image; }
  View* viewBottomBack() const { return viewBottomBack_.get(); }
  ImageView* imgView() const { return imgView_.get(); }

 protected:
  // Shows `image` fitted into the pad above the bottom strip.
  void showFitted(const Image& image);
  void stopObservingOrientation();

  float resizeFactor_ = 0;
  Image imgOrignal_;
  Image imgModified_;
  std::shared_ptr<View> viewBottomBack_;
  std::shared_ptr<ImageView> imgView_;

 private:
  bool observing_ = false;
};

}  // namespace lv
