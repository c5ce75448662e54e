#pragma once
// One row of a table view. Its content view holds an image, a title and, in the
// subtitle style, a detail line under the title; on the right it shows an
// accessory (a disclosure indicator, a checkmark or any view). A background
// shows while the row is highlighted or selected, in the selection style's
// colour. While its table edits, the row shows its editing control on the left
// (a red remove control or a green add control), its move handle on the right,
// and, after a tap on the remove control, a confirming "Delete" button.
//
// Cells come from the table's data source and go back to the table, which keeps
// the cells it takes off the screen for reuse by identifier
// (TableView::dequeueReusableCellWithIdentifier). A reused cell keeps what the
// data source set on it before, so the data source sets every property it varies.
//
// Accessibility: the cell is labelled with its title unless it was given a
// label of its own; its remove control is labelled "Delete TITLE", its add
// control "Insert TITLE" and its move handle "Move TITLE".

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/View.h"

namespace lv {

class Button;
class ImageView;
class Label;
class TableView;
class TableViewReorderControl;

// The platform's numbering.
enum class TableViewCellStyle { Default = 0, Subtitle = 3 };
enum class TableViewCellSelectionStyle { None = 0, Blue = 1, Gray = 2, Default = 3 };
enum class TableViewCellEditingStyle { None = 0, Delete = 1, Insert = 2 };
enum class TableViewCellAccessoryType { None = 0, DisclosureIndicator = 1, Checkmark = 3 };

class TableViewCell : public View {
 public:
  static constexpr double kMinimumHeight = 44;
  // The room the editing control takes on the left of an indented row.
  static constexpr double kEditingIndent = 38;
  static constexpr double kReorderControlWidth = 54;
  static constexpr double kAnimationDuration = 0.3;

  TableViewCell(TableViewCellStyle style, std::string reuseIdentifier);
  ~TableViewCell() override;

  static std::shared_ptr<TableViewCell> create(TableViewCellStyle style, std::string reuseIdentifier) {
    return std::make_shared<TableViewCell>(style, std::move(reuseIdentifier));
  }
  std::string kindName() const override { return "TableViewCell"; }

  TableViewCellStyle style() const { return style_; }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }

  // ---- Content ----
  View* contentView() const { return contentView_.get(); }
  // The title: the system font at 17 points, one line (0 lines wraps it).
  Label* textLabel() const { return textLabel_.get(); }
  // The detail line under the title in the subtitle style; nullptr in the default style.
  Label* detailTextLabel() const { return detailTextLabel_.get(); }
  // Shown at its picture's size, left of the title; nothing when it has no picture.
  ImageView* imageView() const { return imageView_.get(); }

  TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(TableViewCellAccessoryType type);
  // A view of the app's own instead of the accessory type (a switch, a button),
  // kept at its own size; nullptr goes back to the type.
  View* accessoryView() const { return accessoryView_.get(); }
  void setAccessoryView(std::shared_ptr<View> view);

  // ---- Selection ----
  TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(TableViewCellSelectionStyle style);
  bool isSelected() const { return selected_; }
  // The highlight fades out over 0.3 seconds when animated.
  void setSelected(bool selected, bool animated = false);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted, bool animated = false);

  // ---- Editing (set by the table) ----
  bool isEditing() const { return editing_; }
  TableViewCellEditingStyle editingStyle() const { return editingStyle_; }
  bool showsReorderControl() const { return showsReorderControl_; }
  // Whether the content moves right while editing when the row shows no editing
  // control (yes by default; the table's delegate may answer for the row).
  bool shouldIndentWhileEditing() const { return shouldIndentWhileEditing_; }
  void setShouldIndentWhileEditing(bool indent) { shouldIndentWhileEditing_ = indent; }
  bool isShowingDeleteConfirmation() const { return confirmationButton_ != nullptr; }
  // The controls while they show, else nullptr.
  Button* editingControl() const { return editingControl_.get(); }
  View* reorderControl() const;
  Button* deleteConfirmationButton() const { return confirmationButton_.get(); }

  // ---- Margins ----
  // Where the line under the row starts and ends. By default it starts where
  // the title does.
  EdgeInsets separatorInset() const;
  void setSeparatorInset(const EdgeInsets& insets);
  // The room the content keeps from the row's sides; never less than the
  // platform's minimum (TableViewLook::minimumContentMargin).
  EdgeInsets layoutMargins() const { return layoutMargins_; }
  void setLayoutMargins(const EdgeInsets& margins);

  // The height the row needs at `width` for its content (at least 44 points).
  double heightThatFits(double width);

  // Called before the table hands the cell out again; clears the selection and
  // highlight. Overrides call it.
  virtual void prepareForReuse();

  // The table the cell shows in (nullptr outside a table).
  TableView* tableView() const;

  void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
  void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
  void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
  void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

 protected:
  void layoutSubviews() override;
  void boundsSizeDidChange(Size oldSize) override;

 private:
  friend class TableView;

  struct Layout {
    Rect editingControl, content, accessory, reorder, confirmation, separator;
    // In the content view's coordinates.
    Rect image, title, detail;
    double neededHeight = kMinimumHeight;
  };
  Layout computeLayout(Size size) const;
  void applyLayout();
  // The title the labels of the cell and its controls are made from.
  void updateAccessibilityLabels();
  void updateHighlightBackground(bool animated);
  std::shared_ptr<View> makeAccessoryForType() const;
  // Adds the accessory that shows now and lays the row out again.
  void showAccessory();

  // ---- Driven by the table ----
  void setTableView(const std::shared_ptr<TableView>& table);
  void setEditingState(bool editing, TableViewCellEditingStyle style, bool showsReorder, bool indent);
  void setShowsSeparator(bool shows);
  void showDeleteConfirmation(const std::string& title, bool animated);
  void hideDeleteConfirmation(bool animated);
  // Lifted while it is dragged: drawn raised over the other rows.
  void setLifted(bool lifted);
  // The background the table's style gives a cell that has none of its own.
  void setStyleBackground(const Color& color);

  TableViewCellStyle style_;
  std::string reuseIdentifier_;
  std::weak_ptr<View> table_;

  std::shared_ptr<View> highlightBackground_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_;
  std::shared_ptr<Label> detailTextLabel_;
  std::shared_ptr<ImageView> imageView_;
  std::shared_ptr<View> separator_;

  TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
  std::shared_ptr<View> accessoryView_;
  // What shows on the right now: the accessory view or the type's own view.
  std::shared_ptr<View> shownAccessory_;

  TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
  bool selected_ = false;
  bool highlighted_ = false;

  bool editing_ = false;
  TableViewCellEditingStyle editingStyle_ = TableViewCellEditingStyle::None;
  bool showsReorderControl_ = false;
  bool shouldIndentWhileEditing_ = true;
  bool indented_ = false;
  std::shared_ptr<Button> editingControl_;
  std::shared_ptr<TableViewReorderControl> reorderControl_;
  std::shared_ptr<Button> confirmationButton_;

  std::optional<EdgeInsets> separatorInset_;
  EdgeInsets layoutMargins_;
  bool showsSeparator_ = true;
  bool lifted_ = false;
  // The background the table gave, while the cell keeps it.
  std::optional<Color> styleBackground_;
  // The label the cell gave itself from its title (a label set from outside stays).
  std::string derivedLabel_;
};

}  // namespace lv
