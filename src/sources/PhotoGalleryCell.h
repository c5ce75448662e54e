#pragma once
// A cell of the photo grid: the thumbnail filling the cell (cut to a square), and
// a short note in place of a picture that cannot be shown. Its accessibility
// label is the picture's file name; its tag is the request token of the grid.

#include <memory>

#include "platform/core/Translate.h"
#include "platform/ui/CollectionViewCell.h"

namespace lv {

class ImageView;
class Label;

class PhotoGalleryCell : public CollectionViewCell {
 public:
  static constexpr const char* kCannotShowText = N_("Cannot be shown");

  explicit PhotoGalleryCell(const Rect& frame = {});
  static std::shared_ptr<PhotoGalleryCell> create() { return std::make_shared<PhotoGalleryCell>(); }
  std::string kindName() const override { return "PhotoGalleryCell"; }

  ImageView* photo() const { return photo_.get(); }
  // Shows or hides the note that the picture cannot be shown.
  void setCannotShow(bool on);
  bool showsCannotShow() const;

  void prepareForReuse() override;

 protected:
  void layoutSubviews() override;

 private:
  std::shared_ptr<ImageView> photo_;
  std::shared_ptr<Label> note_;
};

}  // namespace lv
