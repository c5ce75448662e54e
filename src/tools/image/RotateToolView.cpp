/*
 * Lays four square buttons in a row centred in the bottom strip and routes each press, through its
 * tag, to one turn or mirror of the picture. rotateWithTag works on the last result when there is
 * one, so presses add up, and refits the shown picture after each.
 */
#include "tools/image/RotateToolView.h"

#include "imaging/ImageEffects.h"
#include "platform/core/Translate.h"
#include "platform/ui/Button.h"

namespace lv {

namespace {

struct RotateButton {
  int tag;
  const char* imageName;
  const char* label;
};

// Left to right: the quarter turns, then the two mirrors.
constexpr RotateButton kButtons[] = {
    {RotateToolView::kRotateLeft, "rotate_l.png", N_("Rotate Left")},
    {RotateToolView::kRotateRight, "rotate_r.png", N_("Rotate Right")},
    {RotateToolView::kFlipVertical, "horizontal", N_("Flip Vertical")},
    {RotateToolView::kFlipHorizontal, "vertical", N_("Flip Horizontal")},
};

}  // namespace

void RotateToolView::initWithFrameImage(const Rect& frame, const Image& image) {
  ImagePadView::initWithFrameImage(frame, image);

  rotationViewHeight_ = 55;
  // Four 55-point buttons and three 14-point gaps: 4 × 55 + 3 × 14 = 262 points.
  rotationViewWidth_ = 4 * rotationViewHeight_ + 3 * kButtonGap;

  buttonRow_ = View::create(Rect(0, 0, rotationViewWidth_, rotationViewHeight_));
  buttonRow_->setBackgroundColor(Color::clear());
  const Rect strip = viewBottomBack_->frame();
  buttonRow_->setCenter({strip.midX(), strip.height() * 0.5});
  // Flexible side and top margins keep the row's size fixed while the strip resizes around it.
  buttonRow_->setAutoresizingMask(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin |
                                  Autoresizing::FlexibleTopMargin);
  viewBottomBack_->addSubview(buttonRow_);

  const double side = rotationViewHeight_;
  const double step = side + kButtonGap;
  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    // Button i starts at i × 69; the last (i = 3) spans 207 to 262, the row's full width.
    auto button = Button::create(ButtonType::Custom, Rect(step * static_cast<double>(i), 0, side, side));
    button->setTag(kButtons[i].tag);
    button->addTarget(ControlEvent::TouchUpInside, [this](Control& sender) { rotateAction(sender); });
    button->setImageNamed(kButtons[i].imageName);
    button->setAccessibilityLabel(_(kButtons[i].label));
    button->setCenter({button->center().x, buttonRow_->frame().height() / 2});
    button->setBackgroundColor(Color::clear());
    buttonRow_->addSubview(button);
  }
}

void RotateToolView::rotateAction(Control& sender) { rotateWithTag(sender.tag()); }

void RotateToolView::rotateWithTag(int tag) {
  // The first press works on the picture as opened; later ones work on the previous result.
  const Image source = imgModified_ ? imgModified_ : imgOrignal_;
  Image turned;
  switch (tag) {
    case kRotateLeft:
      turned = imageRotatedByDegrees(source, -90);
      break;
    case kRotateRight:
      turned = imageRotatedByDegrees(source, 90);
      break;
    case kFlipVertical:
      turned = imageRotatedByAxis(source, 1);
      break;
    case kFlipHorizontal:
      turned = imageRotatedByAxis(source, 2);
      break;
    default:
      return;
  }
  // A failed transform leaves the picture and the screen as they were.
  if (!turned) return;
  imgModified_ = turned;
  updateScreenOnCnageOrientation();
}

}  // namespace lv
