#include "editor/ZoomedDisplayCopy.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/ImageContext.h"
#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/Timer.h"
#include "platform/ui/ImageView.h"

namespace lv {

namespace {

// A copy this little finer than the display copy shows nothing more; the room
// absorbs the rounding of sizes to whole pixels.
constexpr double kFinerThanShown = 1.01;

Image drawnAt(const Image& picture, Size shown, double scale) {
  ImageContext ctx(shown, scale);
  if (!ctx.isValid()) return {};
  ctx.context().drawImage(picture, Rect({}, shown));
  return ctx.takeImage();
}

}  // namespace

ZoomedDisplayCopy::~ZoomedDisplayCopy() { cancel(); }

double ZoomedDisplayCopy::copyScale(Size picturePixels, Size shown, double zoom, double screenScale) {
  if (shown.width <= 0 || shown.height <= 0) return 0;
  const double own = std::min(picturePixels.width / shown.width, picturePixels.height / shown.height);
  return std::min(zoom * screenScale, own);
}

void ZoomedDisplayCopy::cancel() {
  pending_.cancel();
  if (rest_) rest_->invalidate();
  rest_.reset();
  source_ = {};
  scale_ = 0;
}

void ZoomedDisplayCopy::update(ImageView& view, const Image& picture, double zoom) {
  const Size shown = view.bounds().size;
  const Image shownCopy = view.image();
  const double scale = picture && shownCopy ? copyScale(Size(picture.pixelWidth(), picture.pixelHeight()), shown, zoom,
                                                        ImageContext::screenScale())
                                            : 0;
  const double shownScale = shown.width > 0 ? shownCopy.pixelWidth() / shown.width : 0;
  if (!(scale > shownScale * kFinerThanShown)) {
    cancel();
    view.setDisplayImage({});
    return;
  }
  // Asked for already: the same picture, shown by the same copy, at this scale.
  if (source_.isSame(picture) && shownSource_.isSame(shownCopy) && scale_ == scale) return;
  cancel();
  source_ = picture;
  shownSource_ = shownCopy;
  scale_ = scale;

  const double own = copyScale(Size(picture.pixelWidth(), picture.pixelHeight()), shown, 1e9, 1);
  if (scale >= own) {
    // The zoom shows every pixel the picture has: it stands in as it is.
    view.setDisplayImage(picture);
    return;
  }
  std::weak_ptr<ImageView> weakView = std::static_pointer_cast<ImageView>(view.shared_from_this());
  rest_ = Timer::scheduleOnce(kRestSeconds, {}, [this, weakView, shownCopy, picture, shown, scale](Timer&) {
    rest_.reset();
    makeCopy(weakView, shownCopy, picture, shown, scale);
  });
}

void ZoomedDisplayCopy::makeCopy(std::weak_ptr<ImageView> view, Image shownCopy, Image picture, Size shown,
                                 double scale) {
  pending_ = CancelToken();
  BackgroundQueue::global().async(
      pending_, [picture, shown, scale] { return drawnAt(picture, shown, scale); },
      [view = std::move(view), shownCopy](Image copy) {
        // The view may show another picture by now: the copy is not its.
        if (auto v = view.lock(); v && copy && v->image().isSame(shownCopy)) v->setDisplayImage(copy);
      });
}

}  // namespace lv
