/*
 * Draws a grip centred in the control and hands every touch phase on it to the table of the cell
 * it sits in; the table does the lifting, moving and dropping. Touches do nothing when the control
 * is not directly inside a cell or the cell has no table.
 */
#include "platform/ui/TableViewReorderControl.h"

#include "platform/graphics/Artwork.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewLook.h"

namespace lv {

TableViewReorderControl::TableViewReorderControl(const Rect& frame) : View(frame) {
  const Image grip = Artwork::tinted("table_reorder", TableViewLook::secondaryText());
  // Without the artwork the image view still gets a 22 by 14 frame, so the grip keeps a size to
  // centre.
  grip_ = ImageView::create(Rect({}, grip ? grip.size() : Size(22, 14)));
  static_cast<ImageView&>(*grip_).setImage(grip);
  // Touches on the grip reach this control, not the image view.
  grip_->setUserInteractionEnabled(false);
  addSubview(grip_);
  layoutSubviews();
}

void TableViewReorderControl::layoutSubviews() {
  const Rect b = bounds();
  grip_->setCenter({b.midX(), b.midY()});
}

// Only the direct superview counts; a control nested deeper in the cell yields nullptr.
TableViewCell* TableViewReorderControl::cell() const { return dynamic_cast<TableViewCell*>(superview()); }

void TableViewReorderControl::touchesBegan(const TouchSet& touches, const TouchEvent&) {
  TableViewCell* row = cell();
  if (TableView* table = row ? row->tableView() : nullptr) table->reorderBegan(*row, touches.anyObject());
}

void TableViewReorderControl::touchesMoved(const TouchSet& touches, const TouchEvent&) {
  TableViewCell* row = cell();
  if (TableView* table = row ? row->tableView() : nullptr) table->reorderMoved(*row, touches.anyObject());
}

void TableViewReorderControl::touchesEnded(const TouchSet&, const TouchEvent&) {
  TableViewCell* row = cell();
  // The flag is false here for a lift; touchesCancelled passes true for the same call.
  if (TableView* table = row ? row->tableView() : nullptr) table->reorderEnded(*row, false);
}

void TableViewReorderControl::touchesCancelled(const TouchSet&, const TouchEvent&) {
  TableViewCell* row = cell();
  if (TableView* table = row ? row->tableView() : nullptr) table->reorderEnded(*row, true);
}

}  // namespace lv
