#include "tools/image/NumberPadView.h"

#include <cmath>
#include <string>

#include "editor/CommonMethodsHelper.h"
#include "imaging/ImageEffects.h"
#include "platform/core/Translate.h"
#include "platform/graphics/Artwork.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "tools/image/DraggableIV.h"

namespace lv {

namespace {

// The artwork of number k: "k.png".
std::string numberImageName(int k) { return std::to_string(k) + ".png"; }

// One coordinate of a new marker: r modulo the span trunc(side − margin), at
// least the margin; the margin itself where the span leaves no room.
double randomCoordinate(int64_t r, double side, double margin) {
  const int64_t span = static_cast<int64_t>(std::trunc(side - margin));
  if (span <= 1) return margin;
  const double v = static_cast<double>(r % span);
  return v < margin ? margin : v;
}

}  // namespace

NumberPadView::~NumberPadView() {
  // A marker can outlive the pad for a moment (a finger still on it): it must
  // not report to a pad that is gone.
  if (numView_)
    for (const auto& sub : numView_->subviews())
      if (auto* marker = dynamic_cast<DraggableIV*>(sub.get())) marker->setDel(nullptr);
}

void NumberPadView::initWithFrameImage(const Rect& frame, const Image& image) {
  ImagePadView::initWithFrameImage(frame, image);

  imgView_->setUserInteractionEnabled(true);
  imgView_->setAutoresizesSubviews(true);
  const Rect shown = imgView_->bounds();
  numView_ = View::create(Rect(0, 0, shown.width(), shown.height()));
  numView_->setBackgroundColor(Color::clear());
  numView_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  imgView_->addSubview(numView_);

  annotationWidth_ = Device::current().isPad() ? 44 : 35;
  totalAnnotations_ = 50;
  minimumAnnotationWidth_ = 20;

  const Rect strip = viewBottomBack_->bounds();
  auto row = ScrollView::create(Rect(0, 0, strip.width(), strip.height()));
  row->setAutoresizingMask(Autoresizing::FlexibleWidth);
  row->setTag(kNumberRowTag);
  row->setBackgroundColor(Color::clear());
  viewBottomBack_->addSubview(row);

  const double side = annotationWidth_;
  for (int i = 0; i < totalAnnotations_; ++i) {
    const int number = i + 1;
    auto button = Button::create(ButtonType::Custom, Rect(i * (side + kButtonGap), 0, side, side));
    button->setTag(number);
    button->addTarget(ControlEvent::TouchUpInside, [this](Control& sender) { numberPickAction(sender); });
    button->setImageNamed(numberImageName(number));
    button->setAccessibilityLabel(std::to_string(number));
    button->setCenter({button->center().x, row->center().y});
    button->setBackgroundColor(Color::clear());
    row->addSubview(button);
  }
  const double n = totalAnnotations_;
  row->setContentSize({n * side + n * kButtonGap - kButtonGap, 0});
}

ScrollView* NumberPadView::numberRow() const {
  return viewBottomBack_ ? dynamic_cast<ScrollView*>(viewBottomBack_->viewWithTag(kNumberRowTag)) : nullptr;
}

// ---- Placing ----

Point NumberPadView::randomMarkerCenter() const {
  const Size layer = numView_->bounds().size;
  const int64_t r1 = Random::random();
  const int64_t r2 = Random::random();
  return {randomCoordinate(r1, layer.width, minimumAnnotationWidth_),
          randomCoordinate(r2, layer.height, minimumAnnotationWidth_)};
}

void NumberPadView::setBoundsOfMarker(DraggableIV& marker) const {
  // Whole points, cut toward zero.
  const Size shown = imgView_->bounds().size;
  const Size m = marker.frame().size;
  marker.setMinX(static_cast<int64_t>(m.width / 2));
  marker.setMinY(static_cast<int64_t>(m.height / 2));
  marker.setMaxX(static_cast<int64_t>(shown.width - m.width / 2));
  marker.setMaxY(static_cast<int64_t>(shown.height - m.height / 2));
}

void NumberPadView::numberPickAction(Control& sender) {
  // Each number is on the picture at most once.
  if (!sender.isEnabled()) return;
  sender.setEnabled(false);

  const Point where = randomMarkerCenter();
  auto marker = DraggableIV::create(Artwork::named(numberImageName(sender.tag())), where, this, true);
  marker->setFrame(Rect(0, 0, annotationWidth_, annotationWidth_));
  marker->setCenter(where);
  marker->setTag(sender.tag());
  marker->setAccessibilityLabel(substitute(_("Marker %s"), std::to_string(sender.tag())));
  marker->setAutoresizingMask(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin |
                              Autoresizing::FlexibleTopMargin | Autoresizing::FlexibleBottomMargin);
  // The random first place is not clamped; dragging keeps the marker inside.
  setBoundsOfMarker(*marker);
  numView_->addSubview(marker);
}

// ---- Deleting ----

void NumberPadView::draggableDeleteAction(DraggableIV& marker) {
  // The other markers keep their numbers; this one can be placed again.
  if (ScrollView* row = numberRow()) {
    for (const auto& sub : row->subviews()) {
      auto* button = dynamic_cast<Button*>(sub.get());
      if (button && button->tag() == marker.tag()) {
        button->setEnabled(true);
        break;
      }
    }
  }
  marker.setDel(nullptr);
  marker.removeFromSuperview();
}

// ---- Result and re-fit ----

Image NumberPadView::getResultImage() {
  stopObservingOrientation();
  const Image base = imgModified_ ? imgModified_ : imgOrignal_;
  const Image markers = CommonMethodsHelper::getScreenshotOfView(*numView_);
  return addImage(base, markers);
}

void NumberPadView::updateScreenOnCnageOrientation() {
  ImagePadView::updateScreenOnCnageOrientation();
  for (const auto& sub : numView_->subviews())
    if (auto* marker = dynamic_cast<DraggableIV*>(sub.get())) setBoundsOfMarker(*marker);
}

}  // namespace lv
