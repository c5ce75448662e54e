#pragma once
// A cell of the picture picker's album grid: the picture's thumbnail filling the
// cell, cut to a square. Its accessibility label is the picture's file name; its
// tag is the request token that keeps a late thumbnail out of a reused cell.

#include <memory>

#include "platform/ui/CollectionViewCell.h"

namespace lv {

class ImageView;

class PhotoPickerCell : public CollectionViewCell {
 public:
  explicit PhotoPickerCell(const Rect& frame = {});
  static std::shared_ptr<PhotoPickerCell> create() { return std::make_shared<PhotoPickerCell>(); }
  std::string kindName() const override { return "PhotoPickerCell"; }

  ImageView* photo() const { return photo_.get(); }
  void prepareForReuse() override;

 protected:
  void layoutSubviews() override;

 private:
  std::shared_ptr<ImageView> photo_;
};

}  // namespace lv
