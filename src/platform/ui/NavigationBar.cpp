/*
 * Builds the fixed parts of the bar once (background, hairline, title label, back button) and the
 * rest from its item: setItem hands the item a change handler that calls rebuild, which takes the
 * old title, left and right views away, asks the item for fresh ones in the bar's tint, and lays
 * them out. The look setters change appearance_, copied from the standard appearance when the bar
 * is made, and applyLook pushes it into the subviews and rebuilds so the item views take the new
 * tint. layoutSubviews puts the left view at the left margin, the right items inwards from the
 * right margin and the title centred between them.
 */
#include "platform/ui/NavigationBar.h"

#include <algorithm>

#include "platform/core/Translate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlStyle.h"
#include "platform/ui/Label.h"

namespace lv {

namespace {
NavigationBarAppearance& standard() {
  // A function-local static: setStandardAppearance changes what bars made afterwards copy, while
  // existing bars keep their own copy.
  static NavigationBarAppearance appearance{ControlStyle::barBackground(), ControlStyle::barTitle(),
                                            Font::boldSystemFont(17), ControlStyle::barTint()};
  return appearance;
}
}  // namespace

const NavigationBarAppearance& NavigationBar::standardAppearance() { return standard(); }
void NavigationBar::setStandardAppearance(const NavigationBarAppearance& appearance) { standard() = appearance; }

NavigationBar::NavigationBar(const Rect& frame) : View(frame), appearance_(standard()) {
  background_ = View::create();
  background_->setUserInteractionEnabled(false);
  addSubview(background_);
  hairline_ = View::create();
  hairline_->setUserInteractionEnabled(false);
  hairline_->setBackgroundColor(ControlStyle::barHairline());
  addSubview(hairline_);
  titleLabel_ = Label::create();
  titleLabel_->setTextAlignment(TextAlignment::Center);
  addSubview(titleLabel_);
  backButton_ = Button::create(ButtonType::System);
  backButton_->setAccessibilityLabel(_("Back"));
  backButton_->setTitleFont(Font::systemFont(17));
  backButton_->addTarget(ControlEvent::TouchUpInside, [this](Control&) {
    // The action may pop the screen that owns this bar's item.
    auto keep = weak_from_this().lock();
    if (backAction_) {
      // Running a copy keeps the callable alive even if the action replaces backAction_ through
      // setItem.
      auto action = backAction_;
      action();
    }
  });
  applyLook();
  placeBackground();
}

NavigationBar::~NavigationBar() {
  // The handler calls rebuild on this bar, so the item must not keep it once the bar is gone.
  if (item_) item_->setChangeHandler({});
}

// ---- Look ----

void NavigationBar::applyLook() {
  background_->setBackgroundColor(appearance_.backgroundColor);
  titleLabel_->setTextColor(appearance_.titleColor);
  titleLabel_->setFont(appearance_.titleFont);
  backButton_->setTintColor(appearance_.tintColor);
  // Item views are made with the tint colour, so with an item they are made again in the new look.
  if (item_) rebuild();
}

void NavigationBar::setAppearance(const NavigationBarAppearance& appearance) {
  appearance_ = appearance;
  applyLook();
}

void NavigationBar::setBarStyle(BarStyle style) {
  barStyle_ = style;
  appearance_.backgroundColor =
      style == BarStyle::Default ? ControlStyle::barBackground() : Color(0, 0, 0, style == BarStyle::Black ? 1 : 0.85);
  applyLook();
}

void NavigationBar::setBarTintColor(const Color& color) {
  appearance_.backgroundColor = color;
  applyLook();
}

void NavigationBar::setTitleColor(const Color& color) {
  appearance_.titleColor = color;
  applyLook();
}

void NavigationBar::setTitleFont(const Font& font) {
  appearance_.titleFont = font;
  applyLook();
}

void NavigationBar::setTintColor(const Color& color) {
  appearance_.tintColor = color;
  applyLook();
}

// ---- Content ----

void NavigationBar::setItem(NavigationItem* item, std::function<void()> backAction, const std::string& backTitle) {
  // Only a different item loses its handler; the same item gets a new one below.
  if (item_ && item_ != item) item_->setChangeHandler({});
  item_ = item;
  backAction_ = std::move(backAction);
  if (backAction_) {
    // The title becomes "‹ " followed by the back title, or by the translated "Back" when that is
    // empty.
    backButton_->setTitle("\u2039 " + (backTitle.empty() ? std::string(_("Back")) : backTitle));
    backButton_->sizeToFit();
  }
  if (item_) item_->setChangeHandler([this] { rebuild(); });
  rebuild();
}

void NavigationBar::detachItem() {
  if (item_) item_->setChangeHandler({});
  item_ = nullptr;
  backAction_ = {};
}

View* NavigationBar::leftItemView() const {
  if (backShown_) return backButton_.get();
  return leftView_.get();
}

std::vector<View*> NavigationBar::rightItemViews() const {
  std::vector<View*> out;
  // Spaces have no view and are left out.
  for (const auto& [item, view] : right_)
    if (view) out.push_back(view.get());
  return out;
}

void NavigationBar::rebuild() {
  if (titleView_) titleView_->removeFromSuperview();
  if (leftView_) leftView_->removeFromSuperview();
  // Every item view comes off the bar before the new ones are asked for, so nothing from the old
  // item stays.
  for (auto& [item, view] : right_)
    if (view) view->removeFromSuperview();
  backButton_->removeFromSuperview();
  titleView_.reset();
  leftView_.reset();
  right_.clear();
  backShown_ = false;

  if (item_) {
    titleLabel_->setText(item_->title());
    titleView_ = item_->titleViewShared();
    if (const auto& left = item_->leftBarButtonItemShared()) leftView_ = left->barView(appearance_.tintColor);
    // The back button shows only when there is no left item, there is a back action and the item
    // does not hide it.
    backShown_ = !leftView_ && backAction_ && !item_->hidesBackButton();
    for (const auto& r : item_->rightBarButtonItems()) right_.push_back({r, r->barView(appearance_.tintColor)});
  } else {
    titleLabel_->setText({});
  }
  // A title view replaces the label.
  titleLabel_->setHidden(titleView_ != nullptr);
  if (titleView_) addSubview(titleView_);
  if (leftView_) addSubview(leftView_);
  if (backShown_) addSubview(backButton_);
  for (auto& [item, view] : right_)
    if (view) addSubview(view);
  setNeedsLayout();
  // Laying out at once places the new views before rebuild returns.
  layoutIfNeeded();
}

// ---- Layout ----

void NavigationBar::setFrame(const Rect& frame) {
  View::setFrame(frame);
  placeBackground();
}

void NavigationBar::placeBackground() {
  // Down from the top of the screen, under the status bar.
  const double above = std::max(0.0, frame().y());
  const Size s = bounds().size;
  background_->setFrame({0, -above, s.width, s.height + above});
  // A half-point line just below the bar's bottom edge.
  hairline_->setFrame({0, s.height, s.width, 0.5});
}

void NavigationBar::layoutSubviews() {
  placeBackground();
  const Rect b = bounds();
  const double h = b.height();
  const auto place = [h](View& v, double x) {
    const Size s = v.frame().size;
    // Each item keeps its own size and is centred vertically in the bar.
    v.setFrame({x, (h - s.height) * 0.5, s.width, s.height});
  };

  double leftEdge = ControlStyle::kBarMargin;
  if (View* left = leftItemView()) {
    place(*left, leftEdge);
    leftEdge += left->frame().width() + ControlStyle::kBarItemSpacing;
  }

  // The first right item at the right edge, the next ones inwards.
  double rightEdge = b.width() - ControlStyle::kBarMargin;
  for (auto& [item, view] : right_) {
    if (item->kind() == BarButtonItem::Kind::FixedSpace) {
      // A fixed space takes its width from the right edge and has no view to place.
      rightEdge -= item->width();
      continue;
    }
    if (!view) continue;
    rightEdge -= view->frame().width();
    place(*view, rightEdge);
    rightEdge -= ControlStyle::kBarItemSpacing;
  }

  // The title is centred on the bar when it can be, else kept between the items.
  const double room = std::max(0.0, rightEdge - leftEdge);
  if (titleView_) {
    const Size s = titleView_->frame().size;
    const double w = std::min(s.width, room);
    // For example, width 320, leftEdge 80, rightEdge 260 and a 100-wide title: centred x is 110,
    // inside [80, 160], so it stays; with leftEdge 150 it is pushed to 150.
    const double x = std::clamp(b.width() * 0.5 - w * 0.5, leftEdge, std::max(leftEdge, rightEdge - w));
    // A title view taller than the bar is cut to the bar's height and centred vertically.
    titleView_->setFrame({x, (h - std::min(s.height, h)) * 0.5, w, std::min(s.height, h)});
  } else {
    const double w = std::min(titleLabel_->sizeThatFits().width, room);
    const double x = std::clamp(b.width() * 0.5 - w * 0.5, leftEdge, std::max(leftEdge, rightEdge - w));
    // The label takes the whole bar height, since a label centres its lines vertically.
    titleLabel_->setFrame({x, 0, w, h});
  }
}

}  // namespace lv
