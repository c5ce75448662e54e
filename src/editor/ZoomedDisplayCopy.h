#pragma once
// The picture area's sharp zoom: while the picture area is zoomed in, the picture
// view shows the picture's own pixels instead of its display copy blown up. A
// copy of the picture for the zoomed size (the shown size times the zoom times
// the screen's scale, at most the picture's own pixels) is made on the
// background queue once the zoom has rested for a moment, and handed to the
// picture view as its display image (ImageView::setDisplayImage). The picture
// view's image, the display copy that tools read, never changes.
//
// A newer zoom or picture cancels a copy still being made; a copy that arrives
// for a picture view that meanwhile shows another picture is dropped. Back at a
// zoom the display copy serves (zoom 1), the stand-in goes at once.
//
//   sharpener_.update(*imageView_, session_.target(), area.zoomScale());

#include <memory>

#include "platform/geometry/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/runtime/CancelToken.h"

namespace lv {

class ImageView;
class Timer;

class ZoomedDisplayCopy {
 public:
  // How long the zoom rests before a copy is made (seconds): a pinch or a run
  // of wheel steps zooms many times a second.
  static constexpr double kRestSeconds = 0.12;

  ZoomedDisplayCopy() = default;
  ~ZoomedDisplayCopy();
  ZoomedDisplayCopy(const ZoomedDisplayCopy&) = delete;
  ZoomedDisplayCopy& operator=(const ZoomedDisplayCopy&) = delete;

  // The picture view shows `picture` (its display copy is the view's image) at
  // `zoom`: asks for the copy that zoom needs, or drops the stand-in when the
  // display copy serves.
  void update(ImageView& view, const Image& picture, double zoom);
  // Forgets any copy asked for (the screen goes away).
  void cancel();

  // The pixels per point a copy for a picture of `picturePixels` shown at
  // `shown` points needs at `zoom` on a screen of `screenScale`: zoom × screen
  // scale, at most the picture's own (the smaller of its two sides' ratios).
  static double copyScale(Size picturePixels, Size shown, double zoom, double screenScale);

 private:
  void makeCopy(std::weak_ptr<ImageView> view, Image shownCopy, Image picture, Size shown, double scale);

  CancelToken pending_;
  std::shared_ptr<Timer> rest_;
  // What the copy being made (or last made) is for.
  Image source_;
  Image shownSource_;
  double scale_ = 0;
};

}  // namespace lv
