#include "editor/CommonMethodsHelper.h"

#include <cmath>

namespace lv {

namespace {

bool fits(Size s, Size box) { return s.width <= box.width && s.height <= box.height; }

// One shrinking step. The ratios are taken in double precision and narrowed to
// single precision; each product is then taken in the precision the fitting rule
// has always used (the side the ratio comes from in single precision, the other
// side in double) and truncated to whole points.
Size shrinkOnce(Size size, Size box) {
  const double w = size.width, h = size.height;
  const double iw = std::trunc(w), ih = std::trunc(h);
  const bool byHeight = w <= box.width ? true : h <= box.height ? false : w < h;
  if (byHeight) {
    const float rH = static_cast<float>(box.height / ih);
    return {std::trunc(w * static_cast<double>(rH)), std::trunc(static_cast<float>(ih) * rH)};
  }
  const float rW = static_cast<float>(box.width / iw);
  return {std::trunc(static_cast<float>(iw) * rW), std::trunc(h * static_cast<double>(rW))};
}

}  // namespace

Size CommonMethodsHelper::modifiedSizeScaledToSize(Size size, Size box) {
  // Each step shrinks the too-large side to the box; a second step is needed at
  // most when the first one leaves the other side too large. A box that cannot
  // hold one whole point along a too-large side (or a size that is not a number)
  // makes no progress: such a box fits nothing, and the answer is the empty size.
  for (int step = 0; step < 8; ++step) {
    if (fits(size, box)) return size;
    const Size next = shrinkOnce(size, box);
    if (!std::isfinite(next.width) || !std::isfinite(next.height) ||
        (next.width >= size.width && next.height >= size.height))
      return {};
    size = next;
  }
  return fits(size, box) ? size : Size{};
}

}  // namespace lv

#include "editor/SharedModel.h"
#include "platform/graphics/ImageContext.h"
#include "platform/runtime/Device.h"
#include "platform/ui/View.h"

namespace lv {

void CommonMethodsHelper::saveImageTempraryInArray(const Image& image) {
  SharedModel::sharedInstance().tempImages().push(image);
}

Image CommonMethodsHelper::getLastSavedImage() {
  UndoImageStack& stack = SharedModel::sharedInstance().tempImages();
  stack.pop();
  return stack.back();
}

unsigned CommonMethodsHelper::getTempImageCount() {
  return static_cast<unsigned>(SharedModel::sharedInstance().tempImages().size());
}

void CommonMethodsHelper::clearSavedImages() { SharedModel::sharedInstance().tempImages().clear(); }

Image CommonMethodsHelper::getScreenshotOfView(View& view) {
  // The view's own size: a view shown zoomed (a canvas over a zoomed picture)
  // gives the picture of its content at its own points, as when not zoomed.
  ImageContext ctx = ImageContext::screen(view.bounds().size);
  view.renderInContext(ctx.context());
  return ctx.takeImage();
}

std::string CommonMethodsHelper::getImageNameAccordingToDevice(const std::string& baseName) {
  const Device& device = Device::current();
  if (!device.isPad()) return baseName + ".jpg";
  const InterfaceOrientation o = device.statusBarOrientation();
  const bool landscape = o == InterfaceOrientation::landscapeLeft || o == InterfaceOrientation::landscapeRight;
  return baseName + (landscape ? "-landscape" : "-portrait") + ".jpg";
}

bool CommonMethodsHelper::isObjectEmpty(const PropertyValue* object) {
  if (!object || object->isNone()) return true;
  const std::string* s = object->string();
  return s && s->empty();
}

PropertyValue CommonMethodsHelper::getValueFromDictionaryKey(const PropertyValue::Dictionary* dictionary,
                                                             const std::string& key) {
  if (!dictionary || dictionary->empty()) return PropertyValue(std::string());
  auto it = dictionary->find(key);
  if (it == dictionary->end() || isObjectEmpty(&it->second)) return PropertyValue(std::string());
  return it->second;
}

}  // namespace lv
