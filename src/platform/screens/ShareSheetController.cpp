/*
 * Builds and runs the share sheet in either picture mode or text mode, chosen by whether text_
 * holds a value. The constructors fix the activity list: the built-ins first, then the application
 * activities that accept the items or the text. viewDidLoad builds the header, a hairline and a
 * scrolling row of tiles, whose order matches activities_; the phone layout adds the cancel panel
 * and a tap on the dimming. A tile tap runs performActivity, then the activity, then
 * activityFinished through a weak reference. performing_ blocks other taps meanwhile, completed_
 * and completedType_ record a success, and viewDidDisappear hands them to the handler once.
 */
#include "platform/screens/ShareSheetController.h"

#include <cstdio>

#include "platform/core/Translate.h"
#include "platform/graphics/Artwork.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/RunLoop.h"
#include "platform/services/ShareSheetActivities.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlStyle.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace lv {

namespace {

constexpr double kIconSide = 60;
constexpr double kIconRadius = 14;

Color tileColor() { return Color::fromBytes(62, 62, 66); }
Color secondaryText() { return Color::white(1.0, 0.6); }

// A popover request on a phone still gets the phone layout.
bool showsAsPopover(const ViewController& c) {
  return c.modalPresentationStyle() == ModalPresentationStyle::Popover && Device::current().isPad();
}

}  // namespace

// activities_ is built from items_ after it is filled; that relies on items_ being declared before
// activities_.
ShareSheetController::ShareSheetController(std::vector<Image> activityItems,
                                           std::vector<std::shared_ptr<ShareSheetActivity>> applicationActivities)
    : items_(std::move(activityItems)), activities_(standardShareSheetActivities(items_)) {
  // Over the screen that shares, which stays in view behind the dimming.
  setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
  // Null activities, and those that cannot take the items, are dropped. The others follow the
  // built-ins, in the order given.
  for (auto& a : applicationActivities)
    if (a && a->canPerformWithActivityItems(items_)) activities_.push_back(std::move(a));
}

ShareSheetController::ShareSheetController(std::string text,
                                           std::vector<std::shared_ptr<ShareSheetActivity>> applicationActivities)
    : text_(std::move(text)), activities_(standardShareSheetActivitiesForText(*text_)) {
  setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
  for (auto& a : applicationActivities)
    if (a && a->canPerformWithText(*text_)) activities_.push_back(std::move(a));
}

ShareSheetController::~ShareSheetController() = default;

// 72 + 1 + 112 = 185 points.
double ShareSheetController::panelHeight() { return kHeaderHeight + 1 + kActivityRowHeight; }

Size ShareSheetController::preferredContentSize() const {
  const Size own = ViewController::preferredContentSize();
  // A preferred size set explicitly wins; otherwise it is 360 × 185.
  if (!own.isEmpty()) return own;
  return {kPopoverWidth, panelHeight()};
}

void ShareSheetController::viewDidLoad() {
  ViewController::viewDidLoad();
  buildPanels();
}

void ShareSheetController::buildPanels() {
  View& root = *view();
  const Rect b = root.bounds();
  const bool popover = showsAsPopover(*this);

  Rect panelFrame;
  if (popover) {
    panelFrame = b;
  } else {
    // A dimmed screen with the panel and the "Cancel" button at its bottom.
    root.setBackgroundColor(ControlStyle::dimming());
    // Example: height 844, bottom inset 34 and margin 8 give bottom = 802. The cancel panel then
    // starts at y = 746 and the main panel at 746 − 8 − 185 = 553.
    const double bottom = b.height() - Device::current().safeAreaInsets().bottom - kMargin;
    const Rect cancelFrame(kMargin, bottom - kCancelHeight, b.width() - 2 * kMargin, kCancelHeight);
    panelFrame = Rect(kMargin, cancelFrame.y() - kMargin - panelHeight(), b.width() - 2 * kMargin, panelHeight());

    cancelPanel_ = View::create(cancelFrame);
    cancelPanel_->setBackgroundColor(ControlStyle::panelBackground());
    cancelPanel_->setCornerRadius(kCornerRadius);
    cancelPanel_->setClipsToBounds(true);
    cancelPanel_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
    auto cancelButton = Button::create(ButtonType::Custom, Rect(0, 0, cancelFrame.width(), cancelFrame.height()));
    cancelButton->setTitle(_("Cancel"));
    cancelButton->setTitleFont(Font::boldSystemFont(17));
    cancelButton->setTitleColor(ControlStyle::systemTint());
    cancelButton->setShowsTouchWhenHighlighted(true);
    cancelButton->setAutoresizingMask(Autoresizing::FlexibleWidth);
    cancelButton->addTarget(ControlEvent::TouchUpInside, [this](Control&) { cancel(); });
    cancelPanel_->addSubview(cancelButton);
    root.addSubview(cancelPanel_);

    // A tap on the dimmed screen outside the panels closes the sheet.
    auto tap = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& g) {
      const Point p = g.locationInView(view().get());
      // Taps inside either panel are ignored, so only the dimming closes the sheet. cancel itself
      // still refuses while an activity runs.
      if (panel_ && panel_->frame().contains(p)) return;
      if (cancelPanel_ && cancelPanel_->frame().contains(p)) return;
      cancel();
    });
    root.addGestureRecognizer(tap);
  }

  panel_ = View::create(panelFrame);
  panel_->setBackgroundColor(ControlStyle::panelBackground());
  // Rounded and pinned to the bottom on a phone; as a popover it fills the bounds and grows with
  // them.
  if (!popover) {
    panel_->setCornerRadius(kCornerRadius);
    panel_->setClipsToBounds(true);
    panel_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
  } else {
    panel_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  }
  root.addSubview(panel_);

  panel_->addSubview(makeHeader(panelFrame.width()));
  auto hairline = View::create(Rect(0, kHeaderHeight, panelFrame.width(), 1));
  hairline->setBackgroundColor(ControlStyle::panelSeparator());
  hairline->setAutoresizingMask(Autoresizing::FlexibleWidth);
  panel_->addSubview(hairline);

  auto row = ScrollView::create(Rect(0, kHeaderHeight + 1, panelFrame.width(), kActivityRowHeight));
  row->setAutoresizingMask(Autoresizing::FlexibleWidth);
  row->setShowsHorizontalScrollIndicator(false);
  // Tiles sit every 84 points from x = 8. Five tiles give a content width of 8 + 5 × 84 + 8 = 436,
  // and the row scrolls when that exceeds the panel.
  double x = kMargin;
  for (auto& activity : activities_) {
    auto tile = makeTile(*activity, x);
    row->addSubview(tile);
    tiles_.push_back(tile);
    x += kTileWidth;
  }
  row->setContentSize({x + kMargin, kActivityRowHeight});
  panel_->addSubview(row);
  // With no activity, a label over the empty row explains why, worded for text or for pictures.
  if (activities_.empty()) {
    auto none = Label::create(Rect(16, 0, panelFrame.width() - 32, kActivityRowHeight));
    none->setText(text_ ? _("Nothing here can take this text.") : _("Nothing here can take this picture."));
    none->setFont(Font::systemFont(15));
    none->setTextColor(secondaryText());
    none->setTextAlignment(TextAlignment::Center);
    none->setAutoresizingMask(Autoresizing::FlexibleWidth);
    row->addSubview(none);
  }
}

std::shared_ptr<View> ShareSheetController::makeHeader(double width) {
  auto header = View::create(Rect(0, 0, width, kHeaderHeight));
  header->setAutoresizingMask(Autoresizing::FlexibleWidth);
  header->setUserInteractionEnabled(false);
  if (text_) {
    // The text's first line under a title.
    auto title = Label::create(Rect(16, 15, width - 32, 22));
    title->setText(_("Text"));
    title->setFont(Font::boldSystemFont(16));
    title->setAutoresizingMask(Autoresizing::FlexibleWidth);
    header->addSubview(title);
    auto detail = Label::create(Rect(16, 38, width - 32, 18));
    // Without a newline, find returns npos and substr keeps the whole text.
    detail->setText(text_->substr(0, text_->find('\n')));
    detail->setFont(Font::systemFont(13));
    detail->setTextColor(secondaryText());
    detail->setAutoresizingMask(Autoresizing::FlexibleWidth);
    header->addSubview(detail);
    return header;
  }
  // With no items, the thumbnail stays empty and the pixel line below is left blank.
  const Image picture = items_.empty() ? Image() : items_.front();

  auto thumbnail = ImageView::create(Rect(16, 12, 48, 48));
  thumbnail->setImage(picture);
  thumbnail->setContentMode(ContentMode::ScaleAspectFill);
  thumbnail->setClipsToBounds(true);
  thumbnail->setCornerRadius(8);
  thumbnail->setBackgroundColor(tileColor());
  header->addSubview(thumbnail);

  auto title = Label::create(Rect(76, 15, width - 92, 22));
  // A count shows only for two or more pictures; the thumbnail and the pixel size describe the
  // first picture.
  title->setText(items_.size() > 1 ? substitute(dngettext(kTextDomain, "%s Picture", "%s Pictures", items_.size()),
                                                std::to_string(items_.size()))
                                   : _("Picture"));
  title->setFont(Font::boldSystemFont(16));
  title->setAutoresizingMask(Autoresizing::FlexibleWidth);
  header->addSubview(title);

  auto detail = Label::create(Rect(76, 38, width - 92, 18));
  if (picture) {
    detail->setText(substitute(_("%s \u00d7 %s pixels"),
                               {std::to_string(picture.pixelWidth()), std::to_string(picture.pixelHeight())}));
  }
  detail->setFont(Font::systemFont(13));
  detail->setTextColor(secondaryText());
  detail->setAutoresizingMask(Autoresizing::FlexibleWidth);
  header->addSubview(detail);
  return header;
}

std::shared_ptr<Button> ShareSheetController::makeTile(ShareSheetActivity& activity, double x) {
  // The whole tile is the button; what it shows takes no touches of its own.
  auto tile = Button::create(ButtonType::Custom, Rect(x, 10, kTileWidth, kActivityRowHeight - 14));
  tile->setAccessibilityLabel(_(activity.activityTitle()));
  tile->setShowsTouchWhenHighlighted(true);

  auto icon = View::create(Rect((kTileWidth - kIconSide) / 2, 0, kIconSide, kIconSide));
  icon->setBackgroundColor(tileColor());
  icon->setCornerRadius(kIconRadius);
  icon->setUserInteractionEnabled(false);
  const Image art = Artwork::named(activity.activityImageName());
  // The glyph takes the artwork's size, or 30 × 30 when the artwork is missing, and is centred in
  // the 60-point icon.
  auto glyph = ImageView::create(Rect({}, art ? art.size() : Size(30, 30)));
  glyph->setImage(art);
  glyph->setCenter({kIconSide / 2, kIconSide / 2});
  icon->addSubview(glyph);
  tile->addSubview(icon);

  auto caption = Label::create(Rect(0, kIconSide + 6, kTileWidth, 30));
  caption->setText(_(activity.activityTitle()));
  caption->setFont(Font::systemFont(12));
  caption->setNumberOfLines(2);
  caption->setTextAlignment(TextAlignment::Center);
  tile->addSubview(caption);

  // A raw pointer, valid while activities_ holds the shared_ptr it came from.
  ShareSheetActivity* target = &activity;
  tile->addTarget(ControlEvent::TouchUpInside, [this, target](Control&) { performActivity(*target); });
  return tile;
}

void ShareSheetController::setPerforming(ShareSheetActivity* activity) {
  performing_ = activity;
  // While an activity is set, the whole sheet takes no touches.
  if (View* v = viewIfLoaded()) v->setUserInteractionEnabled(activity == nullptr);
  if (!activity) {
    if (spinner_) spinner_->removeFromSuperview();
    spinner_.reset();
    return;
  }
  // The spinner goes on the tile at the activity's index, which relies on buildPanels adding tiles
  // in activities_ order. An activity that is not found gets no spinner, but the sheet stays
  // disabled.
  for (std::size_t i = 0; i < activities_.size() && i < tiles_.size(); ++i) {
    if (activities_[i].get() != activity) continue;
    spinner_ = ActivityIndicator::create();
    spinner_->setCenter({kTileWidth / 2, kIconSide / 2});
    spinner_->setColor(Color::whiteColor());
    tiles_[i]->addSubview(spinner_);
    spinner_->startAnimating();
  }
}

void ShareSheetController::performActivity(ShareSheetActivity& activity) {
  // Ignored while another activity runs, after a success, or during dismissal.
  if (performing_ || completed_ || isBeingDismissed()) return;
  setPerforming(&activity);
  std::weak_ptr<ViewController> weak = weak_from_this();
  ShareSheetActivity* target = &activity;
  // The weak capture makes a callback that arrives after the sheet is gone do nothing.
  auto finished = [weak, target](Result<ShareActivityOutcome> outcome) {
    auto self = std::static_pointer_cast<ShareSheetController>(weak.lock());
    if (self) self->activityFinished(*target, outcome);
  };
  if (text_)
    activity.performWithText(*text_, std::move(finished));
  else
    activity.perform(items_, std::move(finished));
}

void ShareSheetController::activityFinished(ShareSheetActivity& activity, const Result<ShareActivityOutcome>& outcome) {
  setPerforming(nullptr);
  // A failure keeps the sheet open and shows the reason in an alert. If the alert cannot be
  // presented, the reason goes to stderr.
  if (!outcome) {
    auto alert = AlertController::create(_("Alert"), outcome.reason());
    alert->addAction({_("OK"), AlertActionStyle::Default, nullptr});
    if (!presentViewController(alert, true)) std::fprintf(stderr, "lorvane: %s\n", outcome.reason().c_str());
    return;
  }
  // Cancelled: the sheet stays open and, with performing_ cleared, accepts another choice.
  if (outcome.value() == ShareActivityOutcome::cancelled) return;
  // Recorded before dismissing so that viewDidDisappear reports the success.
  completed_ = true;
  completedType_ = activity.activityType();
  dismissViewController(true);
}

void ShareSheetController::cancel() {
  // Refused while an activity runs; completed_ stays false, so the handler hears an empty type.
  if (performing_ || isBeingDismissed()) return;
  dismissViewController(true);
}

void ShareSheetController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // Only the phone layout slides in, since cancelPanel_ exists only there.
  if (!animated || !cancelPanel_ || !panel_) return;
  // The panels rise from the bottom edge while the dimming fades in.
  const double drop = view()->bounds().height() - panel_->frame().y();
  std::vector<View*> panels = {panel_.get(), cancelPanel_.get()};
  for (View* p : panels) {
    const Point end = p->center();
    // Moved down without animation, then animated back to the saved centre.
    View::performWithoutAnimation([&] { p->setCenter({end.x, end.y + drop}); });
    View::animate(kSlideDuration, 0, AnimationOptions{AnimationCurve::EaseOut}, [p, end] { p->setCenter(end); });
  }
}

void ShareSheetController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  // reported_ makes the handler run at most once, even if the view disappears again.
  if (reported_) return;
  reported_ = true;
  // The presentation is still finishing here: let it end before anyone who hears
  // of it presents or dismisses screens.
  auto handler = handler_;
  // Copies are captured, so the queued call does not read the controller's fields later.
  const std::string type = completed_ ? completedType_ : std::string();
  const bool completed = completed_;
  if (handler) RunLoop::main().async([handler, type, completed] { handler(type, completed); });
}

}  // namespace lv
