/*
 * Builds the rating sheet's view once, in viewDidLoad, and then reacts to taps on it. The panel is
 * laid out top-down with a running y that ends up as the panel's own height, and it is centred on
 * the dimmed root. The star buttons call rate, and "Not Now" calls close, both through a weak
 * reference. rate fills the stars up to the tapped one and rewrites message_ and closeButton_.
 * Called before viewDidLoad, it only stores the rating, because stars_ is still empty and the
 * other two are null-checked.
 */
#include "platform/screens/ReviewPromptSheet.h"

#include <cmath>
#include <numbers>

#include "platform/core/Translate.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlStyle.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace lv {

namespace {

constexpr double kMargin = 16;
constexpr double kIconSide = 60;
constexpr double kStarSide = 36;
constexpr double kStarGap = 6;
constexpr double kButtonHeight = 44;

// A five-pointed star in a square of `side` points, drawn as a template: filled,
// or as an outline.
Image starImage(double side, bool filled) {
  ImageContext ctx = ImageContext::screen({side, side});
  GraphicsContext& gc = ctx.context();
  // The centre sits 4% of the side below the middle. For side 36 that gives centre (18, 19.44),
  // outer radius 15.12 and inner radius 6.80.
  const Point c{side / 2, side / 2 + side * 0.04};
  const double outer = side * 0.42;
  const double inner = outer * 0.45;
  std::vector<Point> points;
  // Ten points alternate between the outer and inner radius, 36° apart. They start at -90°, so
  // point 0 is the top tip: (18, 4.32) for side 36.
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 == 0 ? outer : inner;
    const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  const Path star = Path::polyline(points, true);
  // Drawn in black because the buttons render it as a template tinted with systemTint, so only its
  // shape matters.
  if (filled) {
    gc.setFillColor(Color::black());
    gc.fillPath(star);
  } else {
    gc.setStrokeColor(Color::black());
    gc.setLineWidth(1.5);
    gc.setLineJoin(LineJoin::Round);
    gc.strokePath(star);
  }
  return ctx.takeImage();
}

std::shared_ptr<Label> centredLabel(const std::string& text, const Font& font, double width) {
  auto label = Label::create();
  label->setText(text);
  label->setFont(font);
  label->setTextAlignment(TextAlignment::Center);
  // Zero lines lets long text wrap; the height comes from sizeThatFits, and callers then replace
  // the frame to set y.
  label->setNumberOfLines(0);
  label->setFrame({kMargin, 0, width, label->sizeThatFits(width).height});
  return label;
}

}  // namespace

ReviewPromptSheet::ReviewPromptSheet(std::string appName, Image appIcon)
    : appName_(std::move(appName)), appIcon_(std::move(appIcon)) {
  setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

void ReviewPromptSheet::viewDidLoad() {
  View& root = *view();
  root.setBackgroundColor(ControlStyle::dimming());

  const double w = kPanelWidth;
  const double textWidth = w - 2 * kMargin;
  panel_ = View::create();
  panel_->setBackgroundColor(ControlStyle::panelBackground());
  panel_->setCornerRadius(14);
  panel_->setClipsToBounds(true);

  // y is the layout cursor; after the close button it equals the panel's total height.
  double y = 20;
  // An empty icon is skipped, and the title then starts at y = 20.
  if (appIcon_) {
    auto icon = std::make_shared<ImageView>(Rect{std::round((w - kIconSide) / 2), y, kIconSide, kIconSide});
    icon->setImage(appIcon_);
    icon->setContentMode(ContentMode::ScaleAspectFit);
    icon->setCornerRadius(13);
    icon->setClipsToBounds(true);
    panel_->addSubview(icon);
    y += kIconSide + 12;
  }
  auto title = centredLabel(substitute(_("Enjoying %s?"), appName_), Font::boldSystemFont(17), textWidth);
  title->setFrame({kMargin, y, textWidth, title->frame().height()});
  panel_->addSubview(title);
  y += title->frame().height() + 4;

  message_ = centredLabel(_("Tap a star to rate it."), Font::systemFont(13), textWidth);
  message_->setFrame({kMargin, y, textWidth, message_->frame().height()});
  panel_->addSubview(message_);
  y += message_->frame().height() + 10;

  const Image outline = starImage(kStarSide, false);
  const Image filled = starImage(kStarSide, true);
  // 5 × 36 + 4 × 6 = 204 points, so the first star sits at x = round((270 − 204) / 2) = 33.
  const double rowWidth = kStars * kStarSide + (kStars - 1) * kStarGap;
  double x = std::round((w - rowWidth) / 2);
  // A strong capture would make a cycle: sheet → panel_ → button → closure → sheet.
  std::weak_ptr<ViewController> weak = weak_from_this();
  for (int i = 1; i <= kStars; ++i) {
    auto star = Button::create(ButtonType::Custom, {x, y, kStarSide, kStarSide});
    star->setImage(outline, ControlState::Normal, ImageRenderingMode::AlwaysTemplate);
    star->setImage(filled, ControlState::Selected, ImageRenderingMode::AlwaysTemplate);
    star->setTintColor(ControlStyle::systemTint());
    // The plural form is chosen by i, so star 1 reads "1 Star" and the others "n Stars".
    star->setAccessibilityLabel(
        substitute(dngettext(kTextDomain, "%s Star", "%s Stars", static_cast<unsigned long>(i)), std::to_string(i)));
    star->addTarget(ControlEvent::TouchUpInside, [weak, i] {
      if (auto self = std::static_pointer_cast<ReviewPromptSheet>(weak.lock())) self->rate(i);
    });
    panel_->addSubview(star);
    stars_.push_back(star);
    x += kStarSide + kStarGap;
  }
  y += kStarSide + 14;

  // The separator and the close button share the same top y.
  auto separator = View::create({0, y, w, 0.5});
  separator->setBackgroundColor(ControlStyle::panelSeparator());
  panel_->addSubview(separator);
  closeButton_ = Button::create(ButtonType::System, {0, y, w, kButtonHeight});
  closeButton_->setTitle(_("Not Now"));
  closeButton_->setTitleFont(Font::systemFont(17));
  closeButton_->setTitleColor(ControlStyle::systemTint());
  closeButton_->setTitleColor(Color::white(1.0, 0.5), ControlState::Highlighted);
  closeButton_->addTarget(ControlEvent::TouchUpInside, [weak] {
    if (auto self = std::static_pointer_cast<ReviewPromptSheet>(weak.lock())) self->close();
  });
  panel_->addSubview(closeButton_);
  y += kButtonHeight;

  const Rect b = root.bounds();
  // Centred on the root, and the four flexible margins keep it centred when the root resizes.
  panel_->setFrame({std::round(b.midX() - w / 2), std::round(b.midY() - y / 2), w, y});
  panel_->setAutoresizingMask(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin |
                              Autoresizing::FlexibleTopMargin | Autoresizing::FlexibleBottomMargin);
  root.addSubview(panel_);
}

void ReviewPromptSheet::rate(int stars) {
  // Ignores taps once closing has begun, and any count outside 1 to 5.
  if (closing_ || stars < 1 || stars > kStars) return;
  rating_ = stars;
  // Index i holds star i + 1; for stars = 3, indices 0, 1 and 2 are selected.
  for (int i = 0; i < static_cast<int>(stars_.size()); ++i) stars_[static_cast<size_t>(i)]->setSelected(i < stars);
  if (message_) message_->setText(_("Thank you for your feedback."));
  if (closeButton_) {
    // Only the title changes; the button still calls close.
    closeButton_->setTitle(_("Submit"));
    closeButton_->setTitleFont(Font::boldSystemFont(17));
  }
}

void ReviewPromptSheet::close() {
  // Stops repeated taps from dismissing twice.
  if (closing_ || isBeingDismissed()) return;
  closing_ = true;
  dismissViewController(true);
}

}  // namespace lv
