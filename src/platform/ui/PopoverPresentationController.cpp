/*
 * Lays out the popover style of presentation. On a pad it builds a dimmed, window-filling
 * container that dismisses on an outside tap, with a panel view drawn behind the presented view;
 * on other devices it defers to the base presentation. The setters store the anchor and call
 * relayout, which does nothing until the container exists and the presented view is loaded. Layout
 * picks an arrow direction, sizes and clamps the panel, then tells the panel view where to draw.
 */
#include "platform/ui/PopoverPresentationController.h"

#include <algorithm>
#include <array>

#include "platform/runtime/Device.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ControlStyle.h"
#include "platform/ui/Window.h"

namespace lv {

namespace {

bool permits(PopoverArrowDirection set, PopoverArrowDirection d) {
  // A bit test on the flags, so Any (all four bits) permits every direction.
  return (static_cast<unsigned>(set) & static_cast<unsigned>(d)) != 0;
}

// The window-filling view behind the panel: a tap that lands on it (outside the
// panel) dismisses the popover.
class PopoverDismissView : public View {
 public:
  PopoverDismissView(const Rect& frame, std::weak_ptr<PresentationController> owner)
      : View(frame), owner_(std::move(owner)) {}

  void touchesBegan(const TouchSet& touches, const TouchEvent&) override {
    // Only a touch whose hit view is this view itself counts, so touches on the panel or the
    // presented view, which are subviews, never dismiss.
    downOnSelf_ = touches.anyObject().view() == this;
  }
  void touchesMoved(const TouchSet&, const TouchEvent&) override {}
  void touchesCancelled(const TouchSet&, const TouchEvent&) override { downOnSelf_ = false; }
  void touchesEnded(const TouchSet& touches, const TouchEvent&) override {
    // Dismisses only when the touch both went down and ended on this view; a cancelled touch
    // clears the flag.
    if (!downOnSelf_ || touches.anyObject().view() != this) return;
    downOnSelf_ = false;
    if (auto owner = std::static_pointer_cast<PopoverPresentationController>(owner_.lock()))
      owner->dismissFromOutsideTap();
  }

 private:
  std::weak_ptr<PresentationController> owner_;
  bool downOnSelf_ = false;
};

// The panel with its arrow, drawn behind the presented view.
class PopoverPanelView : public View {
 public:
  PopoverPanelView() { setContentMode(ContentMode::Redraw); }

  // `panel` and `tip` in this view's superview's coordinates.
  void place(const Rect& panel, PopoverArrowDirection direction, Point tip) {
    const double a = PopoverPresentationController::kArrowHeight;
    // The drawing box grows by the arrow height on the arrow's side; a direction matching no case
    // leaves it as the panel itself.
    Rect box = panel;
    switch (direction) {
      case PopoverArrowDirection::Up:
        box = {panel.x(), panel.y() - a, panel.width(), panel.height() + a};
        break;
      case PopoverArrowDirection::Down:
        box = {panel.x(), panel.y(), panel.width(), panel.height() + a};
        break;
      case PopoverArrowDirection::Left:
        box = {panel.x() - a, panel.y(), panel.width() + a, panel.height()};
        break;
      case PopoverArrowDirection::Right:
        box = {panel.x(), panel.y(), panel.width() + a, panel.height()};
        break;
      default:
        break;
    }
    setFrame(box);
    panel_ = panel.offset(-box.x(), -box.y());
    direction_ = direction;
    tip_ = tip - box.origin;
    setNeedsDisplay();
  }

 protected:
  void draw(GraphicsContext& gc, const Rect&) override {
    const double r = PopoverPresentationController::kCornerRadius;
    const double half = PopoverPresentationController::kArrowWidth * 0.5;
    Path shape = Path::roundedRect(panel_, r);
    Path arrow;
    switch (direction_) {
      case PopoverArrowDirection::Up: {
        // Keeps the arrow's base clear of the rounded corners by clamping its centre to r + half
        // from each end; for a 320-wide panel that is 26 to 294.
        const double x = std::clamp(tip_.x, panel_.minX() + r + half, panel_.maxX() - r - half);
        // The base starts one point inside the panel edge, so the arrow and the rounded rect
        // overlap when filled.
        arrow = Path::polyline({{x - half, panel_.minY() + 1}, tip_, {x + half, panel_.minY() + 1}}, true);
        break;
      }
      case PopoverArrowDirection::Down: {
        const double x = std::clamp(tip_.x, panel_.minX() + r + half, panel_.maxX() - r - half);
        arrow = Path::polyline({{x - half, panel_.maxY() - 1}, tip_, {x + half, panel_.maxY() - 1}}, true);
        break;
      }
      case PopoverArrowDirection::Left: {
        const double y = std::clamp(tip_.y, panel_.minY() + r + half, panel_.maxY() - r - half);
        arrow = Path::polyline({{panel_.minX() + 1, y - half}, tip_, {panel_.minX() + 1, y + half}}, true);
        break;
      }
      case PopoverArrowDirection::Right: {
        const double y = std::clamp(tip_.y, panel_.minY() + r + half, panel_.maxY() - r - half);
        arrow = Path::polyline({{panel_.maxX() - 1, y - half}, tip_, {panel_.maxX() - 1, y + half}}, true);
        break;
      }
      default:
        break;
    }
    shape.append(arrow);
    gc.setFillColor(ControlStyle::panelBackground());
    gc.fillPath(shape);
  }

 private:
  Rect panel_;
  PopoverArrowDirection direction_ = PopoverArrowDirection::Up;
  Point tip_;
};

}  // namespace

PopoverPresentationController::PopoverPresentationController(ViewController& presented)
    : PresentationController(presented, ModalPresentationStyle::Popover) {}

ModalPresentationStyle PopoverPresentationController::adaptivePresentationStyle() const {
  return Device::current().isPad() ? ModalPresentationStyle::Popover : ModalPresentationStyle::FullScreen;
}

void PopoverPresentationController::setSourceView(View* view) {
  sourceView_ = view ? view->weak_from_this() : std::weak_ptr<View>();
  relayout();
}

void PopoverPresentationController::setSourceRect(const Rect& rect) {
  sourceRect_ = rect;
  relayout();
}

void PopoverPresentationController::setBarButtonItem(BarButtonItem* item) {
  View* view = item ? item->view() : nullptr;
  sourceView_ = view ? view->weak_from_this() : std::weak_ptr<View>();
  // The item's whole view is the anchor. Without an item or view the anchor clears, and layout
  // then points at the screen centre.
  sourceRect_ = view ? view->bounds() : Rect();
  relayout();
}

void PopoverPresentationController::setPermittedArrowDirections(PopoverArrowDirection directions) {
  permitted_ = directions;
  relayout();
}

Size PopoverPresentationController::contentSize() const {
  ViewController* presented = presentedViewController();
  const Size preferred = presented ? presented->preferredContentSize() : Size();
  return preferred.isEmpty() ? kDefaultContentSize : preferred;
}

std::shared_ptr<View> PopoverPresentationController::makeContainer(const Rect& bounds) {
  if (adaptivePresentationStyle() != ModalPresentationStyle::Popover)
    return PresentationController::makeContainer(bounds);
  // The panel view is added before present adds the presented view, so it lies behind the content.
  auto container = std::make_shared<PopoverDismissView>(bounds, weak_from_this());
  // A light dimming sets the panel apart from the screen under it.
  container->setBackgroundColor(Color::white(0.0, 0.2));
  container->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  background_ = std::make_shared<PopoverPanelView>();
  container->addSubview(background_);
  return container;
}

void PopoverPresentationController::relayout() {
  View* container = containerView();
  ViewController* presented = presentedViewController();
  // Before presentation there is nothing to place; present's own call to layoutPresentedView later
  // uses the stored values.
  if (!container || !presented || !presented->isViewLoaded()) return;
  if (adaptivePresentationStyle() != ModalPresentationStyle::Popover) return;
  layoutPresentedView(*container, *presented->view());
}

void PopoverPresentationController::layoutPresentedView(View& container, View& presentedView) {
  if (adaptivePresentationStyle() != ModalPresentationStyle::Popover) {
    PresentationController::layoutPresentedView(container, presentedView);
    return;
  }
  const Rect screen = container.bounds();
  const double m = kScreenMargin, a = kArrowHeight;
  // Panels stay below whichever is larger: the status bar height or the top safe-area inset.
  const double top = std::max(ControlStyle::kStatusBarHeight, Device::current().safeAreaInsets().top);
  View* source = sourceView();
  // The source rect is converted into the container's coordinates; with no source view, the anchor
  // is an empty rect at the screen's centre.
  const Rect anchor = source ? source->convertRectToView(sourceRect_, &container) : Rect(screen.center(), Size());
  const Size want = contentSize();

  struct Option {
    PopoverArrowDirection direction;
    Size room;
  };
  // Each direction's room is the space between the anchor and the far margin on the panel's side,
  // less the arrow. For example, on a 768 × 1024 screen with an anchor spanning y 100 to 140, up
  // has 748 × 861 (1024 − 10 − 140 − 13), so a 320 × 480 panel fits and up is chosen.
  const std::array<Option, 4> options = {{
      {PopoverArrowDirection::Up, {screen.width() - 2 * m, screen.maxY() - m - anchor.maxY() - a}},
      {PopoverArrowDirection::Down, {screen.width() - 2 * m, anchor.minY() - a - top}},
      {PopoverArrowDirection::Left, {screen.maxX() - m - anchor.maxX() - a, screen.height() - top - m}},
      {PopoverArrowDirection::Right, {anchor.minX() - a - m, screen.height() - top - m}},
  }};
  const Option* chosen = nullptr;
  double bestArea = -1;
  for (const Option& o : options) {
    if (!permits(permitted_, o.direction) || o.room.width <= 0 || o.room.height <= 0) continue;
    if (o.room.width >= want.width && o.room.height >= want.height) {
      chosen = &o;
      break;
    }
    // With no full fit yet, keep the option that shows the most of the wanted area; a later full
    // fit still wins by breaking out.
    const double area = std::min(want.width, o.room.width) * std::min(want.height, o.room.height);
    if (area > bestArea) {
      bestArea = area;
      chosen = &o;
    }
  }
  // If no permitted direction had room, fall back to up; the size below clamps any negative room
  // to zero.
  if (!chosen) chosen = &options[0];
  arrow_ = chosen->direction;
  const Size size(std::max(0.0, std::min(want.width, chosen->room.width)),
                  std::max(0.0, std::min(want.height, chosen->room.height)));

  // Keeps the panel within the side margins, and the max pins a too-wide panel at the left margin.
  // An anchor centred at x 70 with a 320-wide panel asks for x −90 and gets 10.
  const auto clampX = [&](double x) { return std::clamp(x, m, std::max(m, screen.maxX() - m - size.width)); };
  const auto clampY = [&](double y) { return std::clamp(y, top, std::max(top, screen.maxY() - m - size.height)); };
  Point tip;
  switch (arrow_) {
    case PopoverArrowDirection::Up:
      // The panel's edge sits one arrow height beyond the anchor, and the tip touches the midpoint
      // of the anchor's edge. Only the cross axis is clamped, so the tip may lie off the panel's
      // centre.
      panel_ = {clampX(anchor.midX() - size.width * 0.5), anchor.maxY() + a, size.width, size.height};
      tip = {anchor.midX(), anchor.maxY()};
      break;
    case PopoverArrowDirection::Down:
      panel_ = {clampX(anchor.midX() - size.width * 0.5), anchor.minY() - a - size.height, size.width, size.height};
      tip = {anchor.midX(), anchor.minY()};
      break;
    case PopoverArrowDirection::Left:
      panel_ = {anchor.maxX() + a, clampY(anchor.midY() - size.height * 0.5), size.width, size.height};
      tip = {anchor.maxX(), anchor.midY()};
      break;
    default:
      panel_ = {anchor.minX() - a - size.width, clampY(anchor.midY() - size.height * 0.5), size.width, size.height};
      tip = {anchor.minX(), anchor.midY()};
      break;
  }
  if (auto* panel = dynamic_cast<PopoverPanelView*>(background_.get())) panel->place(panel_, arrow_, tip);
  // Uses a fixed frame with no autoresizing, since a resize is handled by laying out again;
  // rounded clipping matches the drawn panel.
  presentedView.setAutoresizingMask(Autoresizing::None);
  presentedView.setFrame(panel_);
  presentedView.setCornerRadius(kCornerRadius);
  presentedView.setClipsToBounds(true);
}

void PopoverPresentationController::containerViewDidResize() {
  if (adaptivePresentationStyle() != ModalPresentationStyle::Popover) return;
  if (delegate_) {
    Rect rect = sourceRect_;
    View* view = sourceView();
    // The delegate may change the rect and view in place. They are written back, the view as a
    // weak reference, before relayout.
    delegate_->popoverPresentationControllerWillRepositionPopoverToRectInView(*this, rect, view);
    sourceRect_ = rect;
    sourceView_ = view ? view->weak_from_this() : std::weak_ptr<View>();
  }
  relayout();
}

void PopoverPresentationController::dismissFromOutsideTap() {
  if (delegate_) {
    // Only an explicit false from the delegate stops the dismissal; no answer means dismiss.
    if (auto dismiss = delegate_->popoverPresentationControllerShouldDismissPopover(*this); dismiss && !*dismiss)
      return;
  }
  auto presented = presentedShared();
  if (!presented || presented->isBeingDismissed()) return;
  auto self = std::static_pointer_cast<PopoverPresentationController>(shared_from_this());
  // The completion holds a strong reference, so the controller lives until it has reported to the
  // delegate.
  presented->dismissViewController(true, [self] {
    if (self->delegate_) self->delegate_->popoverPresentationControllerDidDismissPopover(*self);
  });
}

}  // namespace lv
