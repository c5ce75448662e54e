#pragma once
// A view that shows a picture, laid out in its bounds by the content mode (the
// picture stretched to fill by default). Clear background and no touches by
// default, as on the platform; made with a picture, it takes the picture's size.

#include "platform/ui/View.h"

namespace lv {

class ImageView : public View {
 public:
  ImageView();
  explicit ImageView(const Rect& frame);
  // Frame (0, 0, the picture's size in points).
  explicit ImageView(const Image& image);

  static std::shared_ptr<ImageView> create(const Image& image) { return std::make_shared<ImageView>(image); }
  static std::shared_ptr<ImageView> create(const Rect& frame) { return std::make_shared<ImageView>(frame); }

  std::string kindName() const override { return "ImageView"; }

  const Image& image() const { return image_; }
  // A new picture also drops the display image (below).
  void setImage(const Image& image);

  // A sharper stand-in for image() that only drawing uses: it is drawn where
  // image() would be, stretched to the same rectangle, so a view shown enlarged
  // can show more pixels than the picture it holds. image() stays what everyone
  // else reads. None by default; setImage with another picture clears it.
  const Image& displayImage() const { return displayImage_; }
  void setDisplayImage(const Image& image);

  // Where a picture of `imageSize` lies in a view of `boundsSize` for `mode`, in
  // coordinates with the bounds' top-left corner at (0, 0).
  static Rect imageRectForContentMode(ContentMode mode, Size imageSize, Size boundsSize);

 protected:
  void renderContent(GraphicsContext& gc, const Rect& bounds) override;

 private:
  Image image_;
  Image displayImage_;
};

}  // namespace lv
