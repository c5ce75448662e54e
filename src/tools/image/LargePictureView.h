#pragma once
// A picture view for a picture far larger than it is shown (a photo at full
// size). image() stays the full picture, but it is drawn from a copy at the size
// and pixel density it is drawn at, made once for each: a screen that redraws
// while something moves over the picture then draws a copy of about its own
// pixels instead of shrinking the whole photo every frame. The last two copies
// are kept (the desktop window draws at its own zoom, a screenshot or "Apply"
// at the screen's scale).

#include <array>
#include <memory>

#include "platform/ui/ImageView.h"

namespace lv {

class LargePictureView : public ImageView {
 public:
  using ImageView::ImageView;
  static std::shared_ptr<LargePictureView> create(const Rect& frame) {
    return std::make_shared<LargePictureView>(frame);
  }

  std::string kindName() const override { return "LargePictureView"; }

 protected:
  void renderContent(GraphicsContext& gc, const Rect& bounds) override;

 private:
  struct Copy {
    Image source;
    Size size;
    double density = 0;
    Image pixels;
  };
  // The copy of the picture for drawing it `size` points large at `density`
  // pixels per point, made if none is kept.
  const Image& copyFor(Size size, double density);

  std::array<Copy, 2> copies_;
  std::size_t nextCopy_ = 0;
};

}  // namespace lv
