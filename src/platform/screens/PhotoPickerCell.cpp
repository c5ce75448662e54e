#include "platform/screens/PhotoPickerCell.h"

#include "platform/ui/ImageView.h"

namespace lv {

PhotoPickerCell::PhotoPickerCell(const Rect& frame) : CollectionViewCell(frame) {
  setClipsToBounds(true);
  // A grey square stands in until the thumbnail comes.
  setBackgroundColor(Color::white(0.2, 1));
  photo_ = ImageView::create(bounds());
  photo_->setContentMode(ContentMode::ScaleAspectFill);
  photo_->setClipsToBounds(true);
  addSubview(photo_);
}

void PhotoPickerCell::layoutSubviews() { photo_->setFrame(bounds()); }

void PhotoPickerCell::prepareForReuse() { photo_->setImage({}); }

}  // namespace lv
