/*
 * Builds the alert panel when the view loads: title and message labels sized to the text width,
 * then one button per action in display order, with hairline separators. Buttons are stored at
 * their action's index, so actionButtons follows the order actions were added while the layout
 * follows displayOrder. Taps and performActionAtIndex or performActionWithTitle share one path.
 * The first accepted action sets acting_, dismisses the controller and runs its handler in the
 * dismissal's completion.
 */
#include "platform/ui/AlertController.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/ControlStyle.h"
#include "platform/ui/Label.h"

namespace lv {

namespace {
constexpr double kTextMargin = 16;
constexpr double kTopMargin = 20;
constexpr double kTitleMessageGap = 4;
constexpr double kTextBottomMargin = 20;
}  // namespace

AlertController::AlertController(std::string title, std::string message)
    : alertTitle_(std::move(title)), message_(std::move(message)) {
  setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

void AlertController::addAction(AlertAction action) { actions_.push_back(std::move(action)); }

std::vector<std::string> AlertController::actionTitles() const {
  std::vector<std::string> titles;
  for (const auto& a : actions_) titles.push_back(a.title);
  return titles;
}

std::vector<Button*> AlertController::actionButtons() const {
  std::vector<Button*> out;
  for (const auto& b : buttons_) out.push_back(b.get());
  return out;
}

// With two actions, cancel actions move to the front in their original order, so a cancel takes
// the left place; otherwise they move to the end. For example, styles [Default, Cancel] give [1,
// 0], and [Default, Cancel, Destructive] give [0, 2, 1].
std::vector<std::size_t> AlertController::displayOrder() const {
  std::vector<std::size_t> order(actions_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto isCancel = [this](std::size_t i) { return actions_[i].style == AlertActionStyle::Cancel; };
  if (actions_.size() == 2) {
    std::stable_partition(order.begin(), order.end(), isCancel);
  } else {
    std::stable_partition(order.begin(), order.end(), [&](std::size_t i) { return !isCancel(i); });
  }
  return order;
}

bool AlertController::performActionAtIndex(std::size_t index) {
  // acting_ is never cleared, so after the first accepted action every later tap or call returns
  // false, even before dismissal begins.
  if (index >= actions_.size() || acting_ || isBeingDismissed()) return false;
  acting_ = true;
  // The closure holds a copy of the action and a strong reference to the controller, so the
  // handler still runs after the alert leaves its presenter.
  AlertAction action = actions_[index];
  auto self = shared_from_this();
  dismissViewController(true, [self, action] {
    if (action.handler) action.handler(action);
  });
  return true;
}

bool AlertController::performActionWithTitle(const std::string& title) {
  // If titles repeat, the first added action with that title is chosen.
  for (std::size_t i = 0; i < actions_.size(); ++i)
    if (actions_[i].title == title) return performActionAtIndex(i);
  return false;
}

void AlertController::viewDidLoad() {
  View& root = *view();
  root.setBackgroundColor(ControlStyle::dimming());

  const double w = kPanelWidth;
  const double textWidth = w - 2 * kTextMargin;
  panel_ = View::create();
  panel_->setBackgroundColor(ControlStyle::panelBackground());
  panel_->setCornerRadius(14);
  panel_->setClipsToBounds(true);

  // y is the top edge of the next piece inside the panel.
  double y = kTopMargin;
  if (!alertTitle_.empty()) {
    auto title = Label::create();
    title->setText(alertTitle_);
    title->setFont(Font::boldSystemFont(17));
    title->setTextAlignment(TextAlignment::Center);
    title->setNumberOfLines(0);
    // Labels wrap to 238 points (270 minus two 16-point margins) and take the height they need.
    const Size s = title->sizeThatFits(textWidth);
    title->setFrame({kTextMargin, y, textWidth, s.height});
    panel_->addSubview(title);
    y += s.height + kTitleMessageGap;
  }
  if (!message_.empty()) {
    auto message = Label::create();
    message->setText(message_);
    message->setFont(Font::systemFont(13));
    message->setTextAlignment(TextAlignment::Center);
    message->setNumberOfLines(0);
    const Size s = message->sizeThatFits(textWidth);
    message->setFrame({kTextMargin, y, textWidth, s.height});
    panel_->addSubview(message);
    y += s.height;
  }
  // Rounding up keeps the buttons on whole points. The 4-point gap follows a title even without a
  // message: a 21.5-high title gives ceil(20 + 21.5 + 4 + 20) = 66.
  y = std::ceil(y + kTextBottomMargin);

  // Slots are indexed by action, so each button lands at its action's index, not at its place on
  // screen.
  buttons_.assign(actions_.size(), nullptr);
  const auto order = displayOrder();
  const bool sideBySide = actions_.size() == 2;
  const auto addSeparator = [this](const Rect& r) {
    auto line = View::create(r);
    line->setBackgroundColor(ControlStyle::panelSeparator());
    line->setUserInteractionEnabled(false);
    panel_->addSubview(line);
  };
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::size_t index = order[k];
    const AlertAction& action = actions_[index];
    auto button = Button::create(ButtonType::System);
    button->setTitle(action.title);
    button->setTitleFont(action.style == AlertActionStyle::Cancel ? Font::boldSystemFont(17) : Font::systemFont(17));
    button->setTitleColor(action.style == AlertActionStyle::Destructive ? ControlStyle::systemRed()
                                                                        : ControlStyle::systemTint());
    button->setTitleColor(Color::white(1.0, 0.5), ControlState::Highlighted);
    // The button holds the alert weakly, so the panel's buttons do not keep the controller alive.
    std::weak_ptr<ViewController> weak = weak_from_this();
    button->addTarget(ControlEvent::TouchUpInside, [weak, index] {
      if (auto self = std::static_pointer_cast<AlertController>(weak.lock())) self->performActionAtIndex(index);
    });
    const auto place = static_cast<double>(k);  // the button's place in the row or column
    Rect frame;
    if (sideBySide) {
      // Side by side, each button is half the panel wide, with a vertical hairline at the middle
      // before the second one.
      frame = {place * w * 0.5, y, w * 0.5, kButtonHeight};
      if (k == 1) addSeparator({w * 0.5, y, 0.5, kButtonHeight});
    } else {
      // Stacked, the k-th button sits k × 44 points below the text; three actions fill 132 points.
      frame = {0, y + place * kButtonHeight, w, kButtonHeight};
    }
    // Each stacked button gets a hairline along its top edge; a side-by-side row gets a single one
    // above both.
    if (!sideBySide || k == 0) addSeparator({0, frame.y(), w, 0.5});
    button->setFrame(frame);
    panel_->addSubview(button);
    buttons_[index] = std::move(button);
  }
  // With y = 66 and two actions the panel is 110 high; with no actions the buttons add nothing.
  const double buttonsHeight = sideBySide ? kButtonHeight : kButtonHeight * static_cast<double>(order.size());
  const double h = y + buttonsHeight;
  const Rect b = root.bounds();
  // The panel is centred on the root's bounds and rounded to whole points; flexible margins on all
  // four sides keep it in the middle when the root resizes.
  panel_->setFrame({std::round(b.midX() - w * 0.5), std::round(b.midY() - h * 0.5), w, h});
  panel_->setAutoresizingMask(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin |
                              Autoresizing::FlexibleTopMargin | Autoresizing::FlexibleBottomMargin);
  root.addSubview(panel_);
}

}  // namespace lv
