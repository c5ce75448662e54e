/*
 * Builds bar items through factory functions that set each item's kind and content. When a bar
 * asks for barView, a title or image item is turned into a system Button, made on first use. Every
 * setter writes the item's own field and then calls updateButton. updateButton copies the whole
 * state onto the button when one exists and sizes it to a natural or fixed width at navigation-bar
 * height. The button's tap reaches trigger through a weak reference, while custom views and spaces
 * never get a button.
 */
#include "platform/ui/BarButtonItem.h"

#include <algorithm>

#include "platform/graphics/Artwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlStyle.h"

namespace lv {

namespace {
// Narrow buttons widen to this: a natural width of 22 gives 30, while 48 stays 48.
constexpr double kMinimumButtonWidth = 30;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(const std::string& title, BarButtonItemStyle style,
                                                        Action action) {
  auto item = std::make_shared<BarButtonItem>(Kind::Title, style);
  item->title_ = title;
  item->action_ = std::move(action);
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(const Image& image, BarButtonItemStyle style, Action action) {
  auto item = std::make_shared<BarButtonItem>(Kind::Image, style);
  item->image_ = image;
  item->action_ = std::move(action);
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImageNamed(const std::string& name, BarButtonItemStyle style,
                                                             Action action) {
  auto item = withImage(Artwork::named(name), style, std::move(action));
  // Set after withImage, so the artwork's base name becomes the label that updateButton later
  // hands to the button.
  item->accessibilityLabel_ = Artwork::baseName(name);
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
  auto item = std::make_shared<BarButtonItem>(Kind::CustomView, BarButtonItemStyle::Plain);
  item->customView_ = std::move(view);
  return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::flexibleSpace() {
  return std::make_shared<BarButtonItem>(Kind::FlexibleSpace, BarButtonItemStyle::Plain);
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(double width) {
  auto item = std::make_shared<BarButtonItem>(Kind::FixedSpace, BarButtonItemStyle::Plain);
  item->width_ = width;
  return item;
}

BarButtonItem::BarButtonItem(Kind kind, BarButtonItemStyle style)
    : kind_(kind), style_(style), barTint_(ControlStyle::barTint()) {}

BarButtonItem::~BarButtonItem() = default;

void BarButtonItem::setTitle(const std::string& title) {
  title_ = title;
  updateButton();
}

void BarButtonItem::setImage(const Image& image) {
  image_ = image;
  updateButton();
}

void BarButtonItem::setEnabled(bool enabled) {
  enabled_ = enabled;
  // A custom view that is a Control follows the enabled flag; other custom views are left as they
  // are.
  if (auto* control = dynamic_cast<Control*>(customView_.get())) control->setEnabled(enabled);
  updateButton();
}

void BarButtonItem::setTintColor(const Color& color) {
  hasTint_ = true;
  tint_ = color;
  updateButton();
}

void BarButtonItem::setAccessibilityLabel(const std::string& label) {
  accessibilityLabel_ = label;
  updateButton();
}

void BarButtonItem::trigger() {
  if (!enabled_ || !action_) return;
  // The item must be owned by a shared_ptr, as the factories make it; this reference keeps it
  // alive if the action releases the last owner.
  auto keep = shared_from_this();
  const Action action = action_;  // the action may replace itself
  action(*this);
}

View* BarButtonItem::view() const {
  // Title and image items return null here until barView has made their button.
  if (customView_) return customView_.get();
  return button_.get();
}

std::shared_ptr<View> BarButtonItem::barView(const Color& barTint) {
  switch (kind_) {
    case Kind::CustomView:
      return customView_;
    case Kind::FlexibleSpace:
    case Kind::FixedSpace:
      return nullptr;
    case Kind::Title:
    case Kind::Image:
      break;
  }
  // Stored before updateButton, so an item without its own tint takes the tint of the bar that
  // shows it now.
  barTint_ = barTint;
  if (!button_) {
    button_ = Button::create(ButtonType::System);
    // The handler holds only a weak reference: the item owns the button, so a strong capture would
    // keep both alive in a cycle.
    std::weak_ptr<BarButtonItem> weak = weak_from_this();
    button_->addTarget(ControlEvent::TouchUpInside, [weak](Control&) {
      if (auto item = weak.lock()) item->trigger();
    });
  }
  updateButton();
  return button_;
}

void BarButtonItem::updateButton() {
  if (!button_) return;
  // Done is the only bold style; both styles use 17 points.
  button_->setTitleFont(style_ == BarButtonItemStyle::Done ? Font::boldSystemFont(17) : Font::systemFont(17));
  button_->setTitle(kind_ == Kind::Title ? title_ : std::string());
  button_->setImage(kind_ == Kind::Image ? image_ : Image(), ControlState::Normal, ImageRenderingMode::AlwaysTemplate);
  button_->setTintColor(hasTint_ ? tint_ : barTint_);
  button_->setEnabled(enabled_);
  button_->setTag(tag_);
  // An empty label is not pushed, so the button keeps the label it derives from its title.
  if (!accessibilityLabel_.empty()) button_->setAccessibilityLabel(accessibilityLabel_);
  const Size natural = button_->sizeThatFits();
  // A set width overrides the natural one even below the minimum: width 20 gives 20. setWidth does
  // not call this, so a new width applies at the next update.
  const double w = width_ > 0 ? width_ : std::max(kMinimumButtonWidth, natural.width);
  const Rect f = button_->frame();
  // Returning on an unchanged size avoids laying out the bar again on every setter call.
  if (f.size == Size(w, ControlStyle::kNavigationBarHeight)) return;
  button_->setFrame({f.origin, {w, ControlStyle::kNavigationBarHeight}});
  // A new width moves the items beside it ("Edit" retitled "Done").
  if (View* bar = button_->superview()) {
    // Laying out right away moves the neighbouring items in the same turn rather than at a later
    // pass.
    bar->setNeedsLayout();
    bar->layoutIfNeeded();
  }
}

}  // namespace lv
