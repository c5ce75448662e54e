#include "tools/image/BlurImagePad.h"

#include <string>

#include "imaging/PictureRegions.h"
#include "platform/core/Translate.h"
#include "platform/graphics/Artwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageViewCoordinateTransform.h"
#include "platform/ui/PanGestureRecognizer.h"

namespace lv {

namespace {

struct SizeButton {
  int tag;
  float radius;
  const char* label;
};

// Left to right; the artwork of tag t is "size<t + 3>.png", chosen "size<t + 3>_selected.png".
constexpr SizeButton kSizes[] = {
    {BlurImagePad::kBlur10, 10, N_("Blur 10")},
    {BlurImagePad::kBlur20, 20, N_("Blur 20")},
    {BlurImagePad::kBlur30, 30, N_("Blur 30")},
};

std::string plainImageName(int tag) { return "size" + std::to_string(tag + 3) + ".png"; }
std::string chosenImageName(int tag) { return "size" + std::to_string(tag + 3) + "_selected.png"; }

}  // namespace

void BlurImagePad::initWithFrameImage(const Rect& frame, const Image& image) {
  ImagePadView::initWithFrameImage(frame, image);

  blurViewWidth_ = 144;
  blurViewHeight_ = 40;
  imgView_->setUserInteractionEnabled(true);

  auto row = View::create(Rect(0, 0, blurViewWidth_, blurViewHeight_));
  const Rect strip = viewBottomBack_->frame();
  row->setCenter({strip.midX(), strip.height() * 0.5});
  row->setBackgroundColor(Color::clear());
  row->setTag(kButtonRowTag);
  row->setAutoresizingMask(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin |
                           Autoresizing::FlexibleTopMargin);
  viewBottomBack_->addSubview(row);

  // The buttons stand 52 points apart: 40-point squares with 12 points between them.
  constexpr double kStep = 52;
  for (std::size_t i = 0; i < std::size(kSizes); ++i) {
    const SizeButton& size = kSizes[i];
    auto button = Button::create(ButtonType::Custom, Rect(kStep * static_cast<double>(i), 0, 40, 40));
    button->setTag(size.tag);
    button->addTarget(ControlEvent::TouchUpInside, [this](Control& sender) { blurRadiusSelection(sender); });
    button->setAccessibilityLabel(_(size.label));
    const bool chosen = size.tag == kBlur30;
    button->setImageNamed(chosen ? chosenImageName(size.tag) : plainImageName(size.tag));
    if (chosen) blurRadius_ = size.radius;
    button->setCenter({button->center().x, row->frame().height() / 2});
    button->setBackgroundColor(Color::clear());
    row->addSubview(button);
  }

  imgView_->addGestureRecognizer(
      std::make_shared<PanGestureRecognizer>([this](GestureRecognizer& pan) { panHandler(pan); }));
  baseImageToBeBlurred_ = imgView_->image();
}

void BlurImagePad::blurRadiusSelection(Control& sender) {
  if (View* row = viewBottomBack_->viewWithTag(kButtonRowTag)) {
    for (const SizeButton& size : kSizes)
      if (auto* button = dynamic_cast<Button*>(row->viewWithTag(size.tag)))
        button->setImageNamed(plainImageName(size.tag));
  }
  for (const SizeButton& size : kSizes) {
    if (size.tag != sender.tag()) continue;
    blurRadius_ = size.radius;
    if (auto* button = dynamic_cast<Button*>(&sender)) button->setImageNamed(chosenImageName(size.tag));
  }
}

void BlurImagePad::panHandler(GestureRecognizer& recognizer) {
  // The picture view stretches the shown copy over exactly its own size, so the
  // mapping is the finger's point rounded down to whole points. Its (0, 0) also
  // stands for "outside the picture", so the very top-left corner blurs nothing.
  const Point at = pixelPointFromViewPoint(*imgView_, recognizer.locationInView(imgView_.get()));
  if (at.x == 0 && at.y == 0) return;
  blurRegionOfInterest(Rect(at.x, at.y, blurRadius_, blurRadius_));
}

void BlurImagePad::blurRegionOfInterest(const Rect& rect) {
  // A square partly outside the picture blurs the part inside it; a square wholly
  // outside blurs nothing and is not recorded.
  const Image shown = baseImageToBeBlurred_;
  const Image result = blurSquare(shown, rect);
  if (!result || result.isSame(shown)) return;
  baseImageToBeBlurred_ = result;
  imgModified_ = result;
  imgView_->setImage(result);
  // The same square in the picture's points.
  const Size from = shown.size(), to = imgOrignal_.size();
  const double fx = to.width / from.width, fy = to.height / from.height;
  blurredSquares_.emplace_back(rect.x() * fx, rect.y() * fy, rect.width() * fx, rect.height() * fy);
}

Image BlurImagePad::getResultImage() {
  if (blurredSquares_.empty()) return imgOrignal_;
  if (!result_ || resultSquares_ != blurredSquares_.size()) {
    result_ = blurSquares(imgOrignal_, blurredSquares_);
    resultSquares_ = blurredSquares_.size();
  }
  return result_;
}

}  // namespace lv
