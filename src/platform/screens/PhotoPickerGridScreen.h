#pragma once
// One album of the picture picker: its pictures in a grid, newest first, four
// to a row on a phone (more where the screen is wider), each cell labelled with
// its file name. A tap picks the picture; "Cancel" cancels the picker; the
// navigation bar's back button returns to the albums.

#include <memory>

#include "platform/services/CachingImageManager.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"

namespace lv {

class ImagePickerController;

class PhotoPickerGridScreen : public ViewController,
                              public CollectionViewDataSource,
                              public CollectionViewDelegateFlowLayout {
 public:
  static constexpr const char* kCellIdentifier = "pickerPhotoCell";
  static constexpr double kSpacing = 2;
  // The narrowest a cell gets before a row takes one picture fewer.
  static constexpr double kMinimumSide = 80;

  PhotoPickerGridScreen(ImagePickerController& picker, PhotoAlbum album,
                        std::shared_ptr<CachingImageManager> imageManager);
  ~PhotoPickerGridScreen() override;

  const PhotoAlbum& album() const { return album_; }
  // The album after the library changed; the grid shows it at once.
  void setAlbum(PhotoAlbum album);
  CollectionView* collectionView() const { return collectionView_.get(); }

  // The side of a cell in a grid `width` points wide.
  static double itemSide(double width);

  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;

  int64_t collectionViewNumberOfItemsInSection(CollectionView& collectionView, int64_t section) override;
  std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& collectionView,
                                                                           const IndexPath& path) override;
  void collectionViewDidSelectItemAtIndexPath(CollectionView& collectionView, const IndexPath& path) override;

 private:
  void placeGrid();

  ImagePickerController& picker_;  // owns this screen
  PhotoAlbum album_;
  std::shared_ptr<CachingImageManager> imageManager_;
  std::shared_ptr<CollectionView> collectionView_;
};

}  // namespace lv
