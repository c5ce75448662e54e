/*
 * Draws a progress overlay over a view. The overlay's own background is a faint dark tint over the
 * whole of its bounds, with a dark rounded box in the middle. Inside the box are a faint full ring
 * and a white arc whose length follows the progress, and a label sits under the ring.
 * showHUDAddedTo sizes the overlay to the host view's bounds, adds it and can fade it in.
 * setProgress stores a clamped value and asks for a redraw, which renderContent turns into the
 * arc. hideAnimated cancels any running fade and either removes the overlay at once or fades it
 * out first and then removes it.
 */
#include "platform/ui/ProgressHud.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Label.h"

namespace lv {

namespace {

// The part of a circle from the top, clockwise, as a polyline fine enough to look round.
Path arc(Point centre, double radius, double fraction) {
  std::vector<Point> points;
  // A full circle gets 96 segments and a part of it gets its share, with at least 2 segments. For
  // example, a fraction of 0.5 gives 48 segments, and 0.01 gives 0, which is raised to 2.
  const int steps = std::max(2, static_cast<int>(96 * fraction));
  for (int i = 0; i <= steps; ++i) {
    // The angle starts at -π/2 and grows by 2π·fraction over the steps. So a fraction of 0.25 ends
    // at angle 0, a quarter turn from the start, and a fraction of 1 closes the circle where it
    // began.
    const double a = -std::numbers::pi / 2 + 2 * std::numbers::pi * fraction * i / steps;
    points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  return Path::polyline(points);
}

}  // namespace

ProgressHud::ProgressHud(const Rect& frame) : View(frame) {
  setBackgroundColor({0, 0, 0, 0.1});
  // The overlay starts at the host's bounds and keeps covering all of it when the host resizes.
  setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  label_ = Label::create();
  label_->setFont(Font::boldSystemFont(14));
  label_->setTextColor(Color::whiteColor());
  label_->setTextAlignment(TextAlignment::Center);
  addSubview(label_);
}

std::shared_ptr<ProgressHud> ProgressHud::showHUDAddedTo(View& view, bool animated) {
  auto hud = std::make_shared<ProgressHud>(view.bounds());
  view.addSubview(hud);
  if (animated) {
    hud->setAlpha(0);
    // The block captures the shared pointer by value, so the overlay stays alive for as long as
    // the fade-in runs.
    View::animate(kFadeDuration, [hud] { hud->setAlpha(1); });
  }
  return hud;
}

void ProgressHud::setProgress(double progress) {
  // Values outside the range are pinned to it: 1.4 becomes 1 and -0.2 becomes 0. The redraw
  // request makes renderContent draw the new arc.
  progress_ = std::clamp(progress, 0.0, 1.0);
  setNeedsDisplay();
}

const std::string& ProgressHud::labelText() const { return label_->text(); }
void ProgressHud::setLabelText(const std::string& text) {
  label_->setText(text);
  // Assistive tools read what the overlay says.
  setAccessibilityLabel(text);
}

void ProgressHud::hideAnimated(bool animated) {
  // The local reference and the captures keep the overlay alive. Leaving its superview may drop
  // the superview's hold, and the fade-out still needs the object.
  std::shared_ptr<View> self = shared_from_this();
  // A fade-in still running gives way to the fade-out.
  removeAllAnimations();
  if (!animated) {
    removeFromSuperview();
    return;
  }
  // The completion removes the overlay whether or not the fade finished.
  View::animate(
      kFadeDuration, [self] { self->setAlpha(0); }, [self](bool) { self->removeFromSuperview(); });
}

void ProgressHud::layoutSubviews() {
  const Point c = bounds().center();
  // The label spans the box's width and starts 20 points below the centre, 24 points tall. The box
  // reaches 60 points below the centre, so the label lies inside it.
  label_->setFrame({c.x - kBoxSide / 2, c.y + 20, kBoxSide, 24});
}

void ProgressHud::renderContent(GraphicsContext& gc, const Rect& bounds) {
  View::renderContent(gc, bounds);
  const Point c = bounds.center();
  gc.setFillColor({0, 0, 0, 0.8});
  gc.fillPath(Path::roundedRect({c.x - kBoxSide / 2, c.y - kBoxSide / 2, kBoxSide, kBoxSide}, 10));
  // The ring's centre is 12 points above the box centre. With radius 18 it spans from 30 above to
  // 6 below the centre, clear of the label, which starts at 20 below.
  const Point ring{c.x, c.y - 12};
  gc.setLineWidth(3);
  gc.setStrokeColor({1, 1, 1, 0.25});
  gc.strokePath(Path::oval({ring.x - kRingRadius, ring.y - kRingRadius, 2 * kRingRadius, 2 * kRingRadius}));
  // At zero progress only the faint ring shows, and no arc is drawn.
  if (progress_ > 0) {
    gc.setStrokeColor(Color::whiteColor());
    gc.strokePath(arc(ring, kRingRadius, progress_));
  }
}

}  // namespace lv
