/*
 * Builds a grid cell from two subviews laid over its whole bounds: an image view that fills and
 * crops to the cell, and a centred two-line note that starts hidden. The note's hidden state is
 * the only flag that setCannotShow and showsCannotShow change and read.
 */
#include "sources/PhotoGalleryCell.h"

#include "platform/core/Translate.h"
#include "platform/graphics/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace lv {

PhotoGalleryCell::PhotoGalleryCell(const Rect& frame) : CollectionViewCell(frame) {
  setClipsToBounds(true);
  photo_ = ImageView::create(bounds());
  photo_->setContentMode(ContentMode::ScaleAspectFill);
  photo_->setClipsToBounds(true);
  addSubview(photo_);
  note_ = Label::create(bounds());
  note_->setText(_(kCannotShowText));
  note_->setFont(Font::systemFont(11));
  note_->setTextColor(Color::white(0.75, 1));
  note_->setTextAlignment(TextAlignment::Center);
  note_->setNumberOfLines(2);
  note_->setHidden(true);
  addSubview(note_);
}

void PhotoGalleryCell::layoutSubviews() {
  photo_->setFrame(bounds());
  note_->setFrame(bounds().inset(4, 4));
}

void PhotoGalleryCell::setCannotShow(bool on) { note_->setHidden(!on); }
bool PhotoGalleryCell::showsCannotShow() const { return !note_->isHidden(); }

void PhotoGalleryCell::prepareForReuse() {
  // Clearing both means a reused cell shows neither the old picture nor its note until a new
  // result arrives.
  photo_->setImage({});
  setCannotShow(false);
}

}  // namespace lv
