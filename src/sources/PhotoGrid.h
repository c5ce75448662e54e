#pragma once
// The home screen's grid of the photo library's pictures, newest first: access
// to the library, the grid's geometry, filling cells with thumbnails guarded by
// a request token (a late thumbnail never lands in a reused cell), the entrance
// animation of cells, the scroll tracking that slides the home screen's controls
// away and back, pre-loading of thumbnails around the visible area, and
// following library changes while the app runs. A tapped cell goes to the home
// screen, which opens its picture in the editor.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Translate.h"
#include "platform/services/CachingImageManager.h"
#include "platform/services/PhotoAssetLibrary.h"
#include "platform/services/PhotoFetchResult.h"
#include "platform/ui/CollectionView.h"

namespace lv {

class HomeViewController;

class PhotoGrid : public CollectionViewDataSource,
                  public CollectionViewDelegateFlowLayout,
                  public PhotoLibraryChangeObserver,
                  public std::enable_shared_from_this<PhotoGrid> {
 public:
  static constexpr const char* kCellIdentifier = "photoCellIdentifier";
  static constexpr double kLineSpacing = 5.5;
  static constexpr double kSectionInset = 5;
  static constexpr double kCellAnimationOffset = 80;
  static constexpr double kCellAnimationDuration = 0.8;
  // How far the grid must move past the start of a drag before the controls slide.
  static constexpr float kControlsTravel = 64;
  static constexpr const char* kDenyTitle = N_("Alert");
  static constexpr const char* kDenyMessage =
      N_("Photos access permission denied. Please enable access from Settings.");

  explicit PhotoGrid(HomeViewController& home);
  ~PhotoGrid() override;
  PhotoGrid(const PhotoGrid&) = delete;
  PhotoGrid& operator=(const PhotoGrid&) = delete;

  // The thumbnail size shared by every grid, in points (see itemSide).
  static Size& thumbnailSize();
  // The side of a cell for a screen width and column count.
  static double itemSide(double screenWidth, int64_t columns);

  // ---- Building and filling ----
  void setupCollectionView();
  void requestPhotos();
  void requestPhotoAccess();
  void photosAccessDenyAlert();
  void preparePhotos();
  // Whether the question of photo access is over: answered or decided before,
  // and the alert that says access is denied closed. Until then the home screen
  // keeps pictures from outside the app waiting (its alerts cover the screen).
  bool isAccessSettled() const { return accessSettled_; }

  // ---- CollectionViewDataSource ----
  int64_t collectionViewNumberOfItemsInSection(CollectionView& collectionView, int64_t section) override;
  std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& collectionView,
                                                                           const IndexPath& path) override;

  // ---- CollectionViewDelegateFlowLayout ----
  void collectionViewDidSelectItemAtIndexPath(CollectionView& collectionView, const IndexPath& path) override;
  void collectionViewWillDisplayCellForItemAtIndexPath(CollectionView& collectionView, CollectionViewCell& cell,
                                                       const IndexPath& path) override;
  std::optional<Size> collectionViewLayoutSizeForItemAtIndexPath(CollectionView& collectionView,
                                                                 const IndexPath& path) override;
  std::optional<EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(CollectionView& collectionView,
                                                                       int64_t section) override;
  void AnimationWithCell(int64_t row, CollectionViewCell& cell);

  // ---- Scroll tracking ----
  void scrollViewWillBeginDragging(ScrollView& scrollView) override;
  void scrollViewDidScroll(ScrollView& scrollView) override;

  // ---- Pre-loading ----
  void updateCachedAssets();
  using RectHandler = std::function<void(const Rect&)>;
  static void computeDifferenceBetweenRectAndRect(const Rect& oldRect, const Rect& newRect,
                                                  const RectHandler& removedHandler, const RectHandler& addedHandler);
  std::vector<PhotoAsset> assetsAtIndexPaths(const std::vector<IndexPath>& paths) const;
  void resetCachedAssets();

  // ---- PhotoLibraryChangeObserver ----
  void photoLibraryDidChange(const PhotoLibraryChange& change) override;

  // ---- State ----
  CollectionView* collectionView() const { return collectionView_.get(); }
  const std::shared_ptr<CollectionView>& sharedCollectionView() const { return collectionView_; }
  const PhotoFetchResult& phAssets() const { return phAssets_; }
  CachingImageManager& imageManager() { return imageManager_; }
  Rect previousPreheatRect() const { return previousPreheatRect_; }

 private:
  // The thumbnail request size in pixels: the cell's side at the screen's scale.
  Size thumbnailPixels() const;
  void applyChange(const PhotoLibraryChange& change);
  // The access question is over: the home screen may take a waiting picture.
  void settleAccess();

  HomeViewController& home_;
  std::shared_ptr<CollectionView> collectionView_;
  PhotoFetchResult phAssets_;
  CachingImageManager imageManager_;
  Rect previousPreheatRect_;
  bool observing_ = false;
  bool accessSettled_ = false;
};

}  // namespace lv
