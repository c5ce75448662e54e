/*
 * A table row that shows an optional picture, a title, a detail line for Subtitle cells and an
 * accessory, and in editing mode an editing control, a move handle and a "Delete" button. Every
 * frame comes from computeLayout, so heightThatFits measures with the same rules that applyLayout
 * uses to place the views. Setters change state and then call applyLayout. The cell holds its
 * table only weakly: it passes touches to the table when it has one, and its controls call back
 * into the table through weak references to the cell. prepareForReuse clears the highlight, the
 * selection, the "Delete" button and the lifted look.
 */
#include "platform/ui/TableViewCell.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Translate.h"
#include "platform/graphics/Artwork.h"
#include "platform/runtime/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewLook.h"
#include "platform/ui/TableViewReorderControl.h"

namespace lv {

namespace {

constexpr double kTextPadding = 11;    // above and below the text
constexpr double kImagePadding = 6;    // above and below the picture or accessory
constexpr double kImageTextGap = 16;   // between the picture and the text
constexpr double kAccessoryGap = 8;    // between the content and the accessory
constexpr double kTitleDetailGap = 2;  // between the title and the detail line
constexpr double kControlSide = 44;    // the editing control's touch area
// The "Delete" button is at least this wide, else its title width plus kConfirmationPadding on
// each side: a 40-point title gives max(82, 40 + 30) = 82.
constexpr double kConfirmationMinWidth = 82;
constexpr double kConfirmationPadding = 15;

// One device pixel in points: 0.5 at scale 2 and 1/3 at scale 3. A scale under 1, zero included,
// counts as 1, so the division never divides by zero.
double hairline() { return 1.0 / std::max(1.0, Device::current().screenScale()); }

}  // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, kMinimumHeight)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
  // Both side margins start at the look's minimum, which computeLayout also uses as the floor for
  // each side.
  const double margin = TableViewLook::minimumContentMargin();
  layoutMargins_ = {0, margin, 0, margin};

  // Added first, so it sits behind the content view, and it ignores touches. Its alpha, not
  // whether it is present, shows a highlight or a selection.
  highlightBackground_ = View::create(bounds());
  highlightBackground_->setUserInteractionEnabled(false);
  highlightBackground_->setAlpha(0);
  addSubview(highlightBackground_);

  contentView_ = View::create(bounds());
  addSubview(contentView_);
  imageView_ = ImageView::create(Rect());
  contentView_->addSubview(imageView_);
  textLabel_ = Label::create(Rect());
  textLabel_->setFont(Font::systemFont(17));
  contentView_->addSubview(textLabel_);
  // Only Subtitle cells get a detail label, which is why computeLayout and applyLayout check
  // detailTextLabel_ for null.
  if (style == TableViewCellStyle::Subtitle) {
    detailTextLabel_ = Label::create(Rect());
    detailTextLabel_->setFont(Font::systemFont(15));
    detailTextLabel_->setTextColor(TableViewLook::secondaryText());
    contentView_->addSubview(detailTextLabel_);
  }

  separator_ = View::create(Rect());
  separator_->setBackgroundColor(TableViewLook::separator());
  separator_->setUserInteractionEnabled(false);
  addSubview(separator_);
  updateHighlightBackground(false);
}

TableViewCell::~TableViewCell() = default;

// Returns nullptr once the table is gone, because setTableView keeps only a weak reference. The
// static_cast relies on that reference always pointing to a TableView.
TableView* TableViewCell::tableView() const { return static_cast<TableView*>(table_.lock().get()); }

void TableViewCell::setTableView(const std::shared_ptr<TableView>& table) { table_ = table; }

View* TableViewCell::reorderControl() const { return reorderControl_.get(); }

// ---- Accessory ----

std::shared_ptr<View> TableViewCell::makeAccessoryForType() const {
  // Gives the built-in picture for accessoryType_, or nullptr for None. When the artwork is
  // missing, the view still gets an 8 by 13 frame, so the layout keeps room for it.
  const char* art = nullptr;
  Color tint = TableViewLook::disclosure();
  switch (accessoryType_) {
    case TableViewCellAccessoryType::DisclosureIndicator:
      art = "table_disclosure";
      break;
    case TableViewCellAccessoryType::Checkmark:
      art = "table_checkmark";
      tint = Color::fromBytes(10, 132, 255);
      break;
    case TableViewCellAccessoryType::None:
      return nullptr;
  }
  const Image image = Artwork::tinted(art, tint);
  auto view = ImageView::create(Rect({}, image ? image.size() : Size(8, 13)));
  view->setImage(image);
  return view;
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
  if (type == accessoryType_) return;
  accessoryType_ = type;
  // An accessory view of the app's own shows instead of the type.
  if (accessoryView_) return;
  if (shownAccessory_) shownAccessory_->removeFromSuperview();
  shownAccessory_ = makeAccessoryForType();
  showAccessory();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
  if (view == accessoryView_) return;
  if (shownAccessory_) shownAccessory_->removeFromSuperview();
  accessoryView_ = std::move(view);
  shownAccessory_ = accessoryView_ ? accessoryView_ : makeAccessoryForType();
  showAccessory();
}

void TableViewCell::showAccessory() {
  if (shownAccessory_) {
    // Rows in editing mode show their editing controls instead.
    shownAccessory_->setHidden(editing_);
    addSubview(shownAccessory_);
  }
  // The accessory's width moves where the text ends on the right, so the layout runs again.
  applyLayout();
}

// ---- Selection ----

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style) {
  // Sets the style, then refreshes the highlight at once so the colour and the visibility match
  // the new style.
  selectionStyle_ = style;
  updateHighlightBackground(false);
}

void TableViewCell::setSelected(bool selected, bool animated) {
  if (selected == selected_) return;
  selected_ = selected;
  updateHighlightBackground(animated);
}

void TableViewCell::setHighlighted(bool highlighted, bool animated) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  updateHighlightBackground(animated);
}

void TableViewCell::updateHighlightBackground(bool animated) {
  // A highlight or a selection shows unless the style is None. Blue gets the blue colour and every
  // other style gets grey.
  const bool shows = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
  // The colour changes without animation, so when animated is set only the fade of the alpha
  // animates.
  View::performWithoutAnimation([this] {
    highlightBackground_->setBackgroundColor(selectionStyle_ == TableViewCellSelectionStyle::Blue
                                                 ? TableViewLook::blueHighlight()
                                                 : TableViewLook::grayHighlight());
  });
  View* background = highlightBackground_.get();
  const double alpha = shows ? 1.0 : 0.0;
  if (animated)
    View::animate(kAnimationDuration, 0, AnimationOptions{AnimationCurve::EaseInOut, true},
                  [background, alpha] { background->setAlpha(alpha); });
  else
    View::performWithoutAnimation([background, alpha] { background->setAlpha(alpha); });
}

void TableViewCell::prepareForReuse() {
  // Each call passes no animation, so a reused cell starts with none of these states still fading
  // out.
  setHighlighted(false);
  setSelected(false);
  hideDeleteConfirmation(false);
  setLifted(false);
}

// ---- Editing ----

void TableViewCell::setEditingState(bool editing, TableViewCellEditingStyle style, bool showsReorder, bool indent) {
  // Outside editing the style is forced to None, so the editing control, the move handle and the
  // indent all turn off together below.
  const TableViewCellEditingStyle shownStyle = editing ? style : TableViewCellEditingStyle::None;
  editing_ = editing;
  editingStyle_ = shownStyle;
  showsReorderControl_ = editing && showsReorder;
  // The content indents when the row shows an editing control, or when indent is asked even
  // without one.
  indented_ = editing && (shownStyle != TableViewCellEditingStyle::None || indent);
  // Only Delete rows keep a "Delete" button. Switching to Insert, None or out of editing removes
  // it at once.
  if (shownStyle != TableViewCellEditingStyle::Delete) hideDeleteConfirmation(false);

  // The control's action captures only a weak reference. A shared one would form a cycle, since
  // the cell owns the button that owns the action.
  std::weak_ptr<View> weak = weak_from_this();
  const auto self = [weak] { return std::static_pointer_cast<TableViewCell>(weak.lock()); };
  if (shownStyle == TableViewCellEditingStyle::None) {
    if (editingControl_) editingControl_->removeFromSuperview();
    editingControl_.reset();
  } else {
    const bool remove = shownStyle == TableViewCellEditingStyle::Delete;
    if (!editingControl_) {
      // Created with x = -44 at full height; the applyLayout call at the end moves it into place.
      editingControl_ = Button::create(ButtonType::Custom, Rect(-kControlSide, 0, kControlSide, bounds().height()));
      editingControl_->addTarget(ControlEvent::TouchUpInside, [self] {
        if (auto cell = self())
          if (TableView* table = cell->tableView()) table->editingControlTapped(*cell);
      });
      addSubview(editingControl_);
    }
    editingControl_->setImage(Artwork::named(remove ? "table_delete" : "table_insert"));
    // The Selected state shows the open picture while the "Delete" button is up, because
    // showDeleteConfirmation and hideDeleteConfirmation set and clear the selection.
    editingControl_->setImage(Artwork::named(remove ? "table_delete_open" : "table_insert"), ControlState::Selected);
    editingControl_->setAdjustsImageWhenHighlighted(false);
    editingControl_->setTag(static_cast<int>(shownStyle));
  }
  if (!showsReorderControl_) {
    if (reorderControl_) reorderControl_->removeFromSuperview();
    reorderControl_.reset();
  } else if (!reorderControl_) {
    const Rect b = bounds();
    // Created just past the right edge; applyLayout puts it at w - kReorderControlWidth.
    reorderControl_ = std::make_shared<TableViewReorderControl>(Rect(b.width(), 0, kReorderControlWidth, b.height()));
    addSubview(reorderControl_);
  }
  if (shownAccessory_) shownAccessory_->setHidden(editing_);
  // Keeps the "Delete" button above any editing control or move handle just added.
  if (confirmationButton_) bringSubviewToFront(confirmationButton_.get());
  updateAccessibilityLabels();
  applyLayout();
}

void TableViewCell::showDeleteConfirmation(const std::string& title, bool animated) {
  // Only one "Delete" button exists at a time. A second call does nothing, even with another
  // title.
  if (confirmationButton_) return;
  const Rect b = bounds();
  std::weak_ptr<View> weak = weak_from_this();
  // Starts with zero width at the right edge, so the animated applyLayout widens it leftward to
  // its full width.
  confirmationButton_ = Button::create(ButtonType::Custom, Rect(b.width(), 0, 0, b.height()));
  confirmationButton_->setTitle(title);
  confirmationButton_->setTitleFont(Font::systemFont(17));
  confirmationButton_->setBackgroundColor(TableViewLook::deleteButton());
  confirmationButton_->setClipsToBounds(true);
  confirmationButton_->addTarget(ControlEvent::TouchUpInside, [weak] {
    auto cell = std::static_pointer_cast<TableViewCell>(weak.lock());
    if (cell)
      if (TableView* table = cell->tableView()) table->deleteConfirmationTapped(*cell);
  });
  addSubview(confirmationButton_);
  if (editingControl_) editingControl_->setSelected(true);
  if (animated)
    View::animate(kAnimationDuration, 0, AnimationOptions{AnimationCurve::EaseOut, true}, [this] { applyLayout(); });
  else
    applyLayout();
}

void TableViewCell::hideDeleteConfirmation(bool animated) {
  if (!confirmationButton_) return;
  // The member is cleared before the animation. computeLayout then stops reserving room for the
  // button, and a new showDeleteConfirmation can start while this one shrinks. The lambdas keep
  // the old button alive until it is removed.
  std::shared_ptr<Button> button = std::move(confirmationButton_);
  confirmationButton_.reset();
  if (editingControl_) editingControl_->setSelected(false);
  if (!animated) {
    button->removeFromSuperview();
    return;
  }
  const Rect b = bounds();
  // The button shrinks back to zero width at the right edge and is removed when the animation
  // finishes.
  View::animate(
      kAnimationDuration, 0, AnimationOptions{AnimationCurve::EaseOut, false},
      [button, b] { button->setFrame(Rect(b.width(), 0, 0, b.height())); },
      [button](bool) { button->removeFromSuperview(); });
}

void TableViewCell::setShowsSeparator(bool shows) {
  showsSeparator_ = shows;
  separator_->setHidden(!shows);
}

void TableViewCell::setLifted(bool lifted) {
  // A lifted row, one being dragged, gets 0.92 alpha and the lifted background and hides its
  // separator. Lowering it restores the style background, or clear if none was given.
  if (lifted == lifted_) return;
  lifted_ = lifted;
  View::performWithoutAnimation([this, lifted] {
    setAlpha(lifted ? 0.92 : 1.0);
    if (lifted)
      setBackgroundColor(TableViewLook::liftedCellBackground());
    else
      setBackgroundColor(styleBackground_.value_or(Color::clear()));
  });
  separator_->setHidden(lifted || !showsSeparator_);
}

void TableViewCell::setStyleBackground(const Color& color) {
  const Color current = backgroundColor();
  // A current colour that is neither clear nor the last style background counts as the app's own.
  // Example: the app set red and the table passes white; red stays and white is not even stored.
  // While lifted, the colour is stored but only applied when the row is lowered.
  const bool ownColor = current != Color::clear() && (!styleBackground_ || current != *styleBackground_);
  if (ownColor && !lifted_) return;
  styleBackground_ = color;
  if (!lifted_) setBackgroundColor(color);
}

// ---- Margins ----

EdgeInsets TableViewCell::separatorInset() const {
  // Unless set, the separator starts where the text starts: the left margin (at least the
  // minimum), plus the picture's width and kImageTextGap. A 20-point margin and a 29-point picture
  // give 20 + 29 + 16 = 65.
  if (separatorInset_) return *separatorInset_;
  const double left = std::max(layoutMargins_.left, TableViewLook::minimumContentMargin());
  const Image image = imageView_->image();
  return {0, image ? left + image.size().width + kImageTextGap : left, 0, 0};
}

void TableViewCell::setSeparatorInset(const EdgeInsets& insets) {
  separatorInset_ = insets;
  applyLayout();
}

void TableViewCell::setLayoutMargins(const EdgeInsets& margins) {
  layoutMargins_ = margins;
  applyLayout();
}

// ---- Layout ----

TableViewCell::Layout TableViewCell::computeLayout(Size size) const {
  // Works only from the size and the cell's state and changes no view. That lets heightThatFits
  // measure at a trial size and applyLayout place at the real one.
  Layout lay;
  const double minimum = TableViewLook::minimumContentMargin();
  const double left = std::max(layoutMargins_.left, minimum);
  const double right = std::max(layoutMargins_.right, minimum);
  const double w = size.width;
  const double h = size.height;

  const double contentX = indented_ ? kEditingIndent : 0;
  double contentRight = w;
  if (editingStyle_ != TableViewCellEditingStyle::None)
    lay.editingControl = Rect(left + 11 - kControlSide / 2, 0, kControlSide, h);
  double accessoryHeight = 0;
  // The move handle takes the right edge in place of the accessory. In editing without a handle,
  // the accessory is hidden and the content runs to the right edge.
  if (showsReorderControl_) {
    lay.reorder = Rect(w - kReorderControlWidth, 0, kReorderControlWidth, h);
    contentRight = lay.reorder.x();
  } else if (!editing_ && shownAccessory_) {
    const Size a = shownAccessory_->bounds().size;
    accessoryHeight = a.height;
    // Right-aligned at the right margin and centred vertically; content ends kAccessoryGap before
    // it.
    lay.accessory = Rect(w - right - a.width, std::round((h - a.height) / 2), a.width, a.height);
    contentRight = lay.accessory.x() - kAccessoryGap;
  }
  lay.content = Rect(contentX, 0, std::max(0.0, contentRight - contentX), h);

  // Inside the content view: picture, then the text block centred vertically.
  const double contentWidth = lay.content.width();
  double textX = left;
  double imageHeight = 0;
  if (const Image image = imageView_->image()) {
    const Size s = image.size();
    imageHeight = s.height;
    lay.image = Rect(left, std::round((h - s.height) / 2), s.width, s.height);
    textX = left + s.width + kImageTextGap;
  }
  // The right margin pads the text only when nothing sits at the right edge, because an accessory
  // or handle already ends the content before the edge.
  const double rightPad = contentRight < w ? 0 : right;
  const double textWidth = std::max(0.0, contentWidth - textX - rightPad);
  // Both labels are measured at textWidth, so a title that wraps makes the block taller and,
  // through neededHeight, the row too.
  const double titleHeight = textLabel_->sizeThatFits(textWidth).height;
  double detailHeight = 0;
  if (detailTextLabel_) detailHeight = detailTextLabel_->sizeThatFits(textWidth).height;
  // The 2-point gap applies only when both lines have height, so an empty detail adds nothing.
  const double gap = titleHeight > 0 && detailHeight > 0 ? kTitleDetailGap : 0;
  const double block = titleHeight + gap + detailHeight;
  const double top = std::round((h - block) / 2);
  lay.title = Rect(textX, top, textWidth, titleHeight);
  lay.detail = Rect(textX, top + titleHeight + gap, textWidth, detailHeight);
  // The largest of the minimum height, the text plus 11 points above and below, and the picture or
  // accessory plus 6 points above and below, rounded up. A 20-point title and an 18-point detail
  // need 20 + 2 + 18 + 22 = 62.
  lay.neededHeight = std::ceil(
      std::max({kMinimumHeight, block + 2 * kTextPadding, imageHeight > 0 ? imageHeight + 2 * kImagePadding : 0.0,
                accessoryHeight > 0 ? accessoryHeight + 2 * kImagePadding : 0.0}));

  if (confirmationButton_) {
    const double width =
        std::max(kConfirmationMinWidth, confirmationButton_->sizeThatFits().width + 2 * kConfirmationPadding);
    lay.confirmation = Rect(w - width, 0, width, h);
  }

  const EdgeInsets inset = separatorInset();
  // The separator moves right with the indented content and sits in the bottom pixel row.
  const double x = inset.left + contentX;
  const double line = hairline();
  lay.separator = Rect(x, h - line, std::max(0.0, w - x - inset.right), line);
  return lay;
}

// The trial height only moves vertical positions, not neededHeight, so kMinimumHeight does; the
// width alone decides wrapping.
double TableViewCell::heightThatFits(double width) { return computeLayout(Size(width, kMinimumHeight)).neededHeight; }

void TableViewCell::applyLayout() {
  const Layout lay = computeLayout(bounds().size);
  highlightBackground_->setFrame(bounds());
  contentView_->setFrame(lay.content);
  // With no image the image view is hidden, so its empty frame shows nothing.
  imageView_->setHidden(!imageView_->image());
  imageView_->setFrame(lay.image);
  textLabel_->setFrame(lay.title);
  if (detailTextLabel_) detailTextLabel_->setFrame(lay.detail);
  if (editingControl_) editingControl_->setFrame(lay.editingControl);
  if (reorderControl_) reorderControl_->setFrame(lay.reorder);
  // In editing mode the accessory is hidden, so its frame is left as it was.
  if (shownAccessory_ && !editing_) shownAccessory_->setFrame(lay.accessory);
  if (confirmationButton_) confirmationButton_->setFrame(lay.confirmation);
  separator_->setFrame(lay.separator);
}

void TableViewCell::layoutSubviews() {
  // The title may have changed since the last layout, so the labels that follow it are refreshed
  // first.
  updateAccessibilityLabels();
  applyLayout();
}

void TableViewCell::boundsSizeDidChange(Size) { applyLayout(); }

void TableViewCell::updateAccessibilityLabels() {
  const std::string& title = textLabel_->text();
  // The cell's label follows the title only while it is empty or still the one set here last time;
  // a label the app set stays.
  if (accessibilityLabel().empty() || accessibilityLabel() == derivedLabel_) {
    setAccessibilityLabel(title);
    derivedLabel_ = title;
  }
  if (editingControl_)
    editingControl_->setAccessibilityLabel(
        substitute(editingStyle_ == TableViewCellEditingStyle::Delete ? _("Delete %s") : _("Insert %s"), title));
  if (reorderControl_) reorderControl_->setAccessibilityLabel(substitute(_("Move %s"), title));
}

// ---- Touches ----

void TableViewCell::touchesBegan(const TouchSet& touches, const TouchEvent& event) {
  // With a table, each touch phase goes only to the table, with one touch from the set; without a
  // table, the View default handles it.
  if (TableView* table = tableView()) return table->cellTouchesBegan(*this, touches.anyObject());
  View::touchesBegan(touches, event);
}

void TableViewCell::touchesMoved(const TouchSet& touches, const TouchEvent& event) {
  if (TableView* table = tableView()) return table->cellTouchesMoved(*this, touches.anyObject());
  View::touchesMoved(touches, event);
}

void TableViewCell::touchesEnded(const TouchSet& touches, const TouchEvent& event) {
  if (TableView* table = tableView()) return table->cellTouchesEnded(*this, touches.anyObject());
  View::touchesEnded(touches, event);
}

void TableViewCell::touchesCancelled(const TouchSet& touches, const TouchEvent& event) {
  if (TableView* table = tableView()) return table->cellTouchesCancelled(*this);
  View::touchesCancelled(touches, event);
}

}  // namespace lv
