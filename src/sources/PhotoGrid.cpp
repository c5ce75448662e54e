/*
 * Drives the home screen's photo collection view as its data source and flow-layout delegate, and
 * watches the asset library for changes. requestPhotos checks access first; once access is
 * granted, preparePhotos registers for changes, fetches the assets on the background queue and
 * reloads the grid with the result. Each cell fill bumps the cell's tag as a token, and a
 * thumbnail lands only while the tag still matches. Scrolling updates the home screen's shared
 * scroll state, which slides its controls, and moves a preheat rectangle that starts and stops
 * caching in the image manager. Library changes hop to the main run loop and are applied as batch
 * updates or as a full reload.
 */
#include "sources/PhotoGrid.h"

#include <cmath>

#include "platform/core/Translate.h"
#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/RunLoop.h"
#include "platform/services/PhotoLibraryAuthorization.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "sources/HomeViewController.h"
#include "sources/PhotoGalleryCell.h"

namespace lv {

namespace {

constexpr Autoresizing kFlexibleSize = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
const Color kGridBackground{46 / 255.0, 46 / 255.0, 46 / 255.0, 1};

}  // namespace

PhotoGrid::PhotoGrid(HomeViewController& home) : home_(home) {}

// The data source and delegate point at this object, so they are cleared here and the view keeps
// no pointer to the destroyed grid.
PhotoGrid::~PhotoGrid() {
  if (observing_) PhotoAssetLibrary::shared().unregisterChangeObserver(this);
  if (collectionView_) {
    collectionView_->setDataSource(nullptr);
    collectionView_->setDelegate(nullptr);
  }
}

// A function-local static, so every PhotoGrid and every caller reads and writes the same size.
Size& PhotoGrid::thumbnailSize() {
  static Size size;
  return size;
}

// Example: width 375.9 with 3 columns gives 375, then 375 / 3 = 125, and 125 - 6 = 119 points; 320
// with 3 columns gives 106 - 6 = 100.
double PhotoGrid::itemSide(double screenWidth, int64_t columns) {
  // Whole points: the width is cut to an integer and divided as integers.
  const auto width = static_cast<int64_t>(screenWidth);
  // A column count below 1 counts as 1, so the division can never be by zero.
  const int64_t side = width / std::max<int64_t>(1, columns) - 6;
  return static_cast<double>(side);
}

Size PhotoGrid::thumbnailPixels() const {
  // The scale is read on each call: a 119-point side at scale 2 asks for 238 by 238 pixels.
  const double scale = Device::current().screenScale();
  return {thumbnailSize().width * scale, thumbnailSize().height * scale};
}

// ---- Building and filling ----

void PhotoGrid::setupCollectionView() {
  auto layout = std::make_shared<CollectionViewFlowLayout>();
  layout->setMinimumLineSpacing(kLineSpacing);
  layout->setMinimumInteritemSpacing(0);
  View& root = *home_.view();
  collectionView_ = CollectionView::create(root.frame(), layout);
  collectionView_->setShowsVerticalScrollIndicator(true);
  collectionView_->setDataSource(this);
  collectionView_->setDelegate(this);
  collectionView_->registerCellForReuseIdentifier(kCellIdentifier, [] { return PhotoGalleryCell::create(); });
  collectionView_->setBackgroundColor(kGridBackground);
  collectionView_->setAutoresizingMask(kFlexibleSize);
  // The grid lies under the translucent navigation bar; its content starts below it.
  double barBottom = 64;
  // The 64 stays only when the home screen has no navigation controller.
  if (NavigationController* nav = home_.navigationController()) barBottom = nav->navigationBar()->frame().maxY();
  collectionView_->setContentInset({barBottom, 0, 0, 0});
  // An offset equal to the negative inset puts the first row just under the bar instead of behind
  // it.
  collectionView_->setContentOffset({0, -barBottom});
  // Index 0 places the grid behind every subview the root already has.
  root.insertSubviewAtIndex(collectionView_, 0);
  const double scale = Device::current().screenScale();
  thumbnailSize() = {layout->itemSize().width * scale, layout->itemSize().height * scale};
}

void PhotoGrid::requestPhotos() {
  switch (PhotoLibraryAuthorization::authorizationStatus()) {
    case PhotoAuthorizationStatus::NotDetermined:
      requestPhotoAccess();
      break;
    case PhotoAuthorizationStatus::Restricted:
    case PhotoAuthorizationStatus::Denied:
      photosAccessDenyAlert();
      break;
    case PhotoAuthorizationStatus::Authorized:
      preparePhotos();
      // Access counts as settled here even though the fetch started by preparePhotos is still
      // running.
      settleAccess();
      break;
  }
}

void PhotoGrid::requestPhotoAccess() {
  // The grid is held weakly, so an answer that arrives after it is gone does nothing;
  // weak_from_this needs the grid to be owned by a shared_ptr.
  std::weak_ptr<PhotoGrid> weak = weak_from_this();
  PhotoLibraryAuthorization::requestAuthorization([weak](PhotoAuthorizationStatus status) {
    auto self = weak.lock();
    if (!self) return;
    if (status == PhotoAuthorizationStatus::Authorized) {
      self->preparePhotos();
      self->settleAccess();
    } else {
      self->photosAccessDenyAlert();
    }
  });
}

void PhotoGrid::photosAccessDenyAlert() {
  auto alert = AlertController::create(_(kDenyTitle), _(kDenyMessage));
  std::weak_ptr<PhotoGrid> weak = weak_from_this();
  // Its action runs once the alert has gone, so a waiting picture finds the
  // home screen free.
  alert->addAction({_("Ok"), AlertActionStyle::Default, [weak](const AlertAction&) {
                      if (auto self = weak.lock()) self->settleAccess();
                    }});
  // When the alert cannot be presented, no Ok will ever come, so access is settled at once.
  if (!home_.presentViewController(alert, true)) settleAccess();
}

void PhotoGrid::settleAccess() {
  // Whichever path arrives first (authorized, alert closed, alert not presented) notifies the home
  // screen; every later call is ignored.
  if (accessSettled_) return;
  accessSettled_ = true;
  home_.photoAccessSettled();
}

void PhotoGrid::preparePhotos() {
  // The flag keeps a second preparePhotos from registering the same observer twice.
  if (!observing_) {
    PhotoAssetLibrary::shared().registerChangeObserver(this);
    observing_ = true;
  }
  // A large library takes a while to walk the first time: not on the main thread.
  std::weak_ptr<PhotoGrid> weak = weak_from_this();
  BackgroundQueue::global().async([] { return PhotoAssetLibrary::shared().fetchAssets(); },
                                  [weak](PhotoFetchResult fetched) {
                                    auto self = weak.lock();
                                    if (!self) return;
                                    // The fetch result is replaced before reloadData, so the item
                                    // count and the cells agree.
                                    self->phAssets_ = std::move(fetched);
                                    if (self->collectionView_) self->collectionView_->reloadData();
                                  });
}

// ---- Cells ----

int64_t PhotoGrid::collectionViewNumberOfItemsInSection(CollectionView&, int64_t) { return phAssets_.count(); }

std::shared_ptr<CollectionViewCell> PhotoGrid::collectionViewCellForItemAtIndexPath(CollectionView& collectionView,
                                                                                    const IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<PhotoGalleryCell>(
      collectionView.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, path));
  // A dequeued cell that is not a PhotoGalleryCell yields no cell.
  if (!cell) return nullptr;
  // The tag counts the fills of this cell: first filled for row 3 it gets tag 1, reused for row 20
  // it gets 2, so a late result for row 3 still carrying 1 is dropped in show.
  const int token = cell->tag() + 1;
  cell->setTag(token);
  const PhotoAsset asset = phAssets_.objectAtIndex(path.row);
  cell->setAccessibilityLabel(asset.path.filename().string());

  // The cells hold no reference back: a cell gone from the grid is simply not shown to.
  std::weak_ptr<PhotoGalleryCell> weakCell = cell;
  std::weak_ptr<PhotoGrid> weakSelf = weak_from_this();
  const Size pixels = thumbnailPixels();
  // show puts up the note only for a final (not degraded) empty result; any picture, even a
  // degraded one, hides the note again.
  auto show = [weakCell, token](const Image& image, bool final) {
    auto c = weakCell.lock();
    if (!c || c->tag() != token) return;
    c->photo()->setImage(image);
    c->setCannotShow(final && !image);
  };
  imageManager_.requestImageForAsset(
      asset, pixels, ImageContentMode::AspectFill, {},
      [show, weakSelf, asset, pixels](const Image& image, const ImageRequestInfo& info) {
        // A degraded result may come before the final one; both reach the cell, and only the last
        // one stays.
        if (image) {
          show(image, !info.degraded);
          return;
        }
        // No picture: ask once more at the thumbnail size, and show what comes.
        auto self = weakSelf.lock();
        if (!self) return;
        self->imageManager_.requestImageForAsset(
            asset, pixels, ImageContentMode::AspectFill, {},
            [show](const Image& again, const ImageRequestInfo& againInfo) { show(again, !againInfo.degraded); });
      });
  return cell;
}

void PhotoGrid::collectionViewDidSelectItemAtIndexPath(CollectionView&, const IndexPath& path) {
  // Rows outside the current fetch are ignored.
  if (path.row < 0 || path.row >= phAssets_.count()) return;
  home_.collectionViewDidSelectItemAtIndexPath(phAssets_.objectAtIndex(path.row));
}

void PhotoGrid::collectionViewWillDisplayCellForItemAtIndexPath(CollectionView&, CollectionViewCell& cell,
                                                                const IndexPath& path) {
  AnimationWithCell(path.row, cell);
}

// home_.itemNumber_ holds the last row animated. With last row 10, row 12 starts 80 points lower
// and rises; row 4 starts 80 points higher and drops, fading in over 0.8 seconds.
void PhotoGrid::AnimationWithCell(int64_t row, CollectionViewCell& cell) {
  cell.setAlpha(0);
  // Later rows come up from below, earlier ones down from above.
  const double shift = home_.itemNumber_ < row ? kCellAnimationOffset : -kCellAnimationOffset;
  Rect f = cell.frame();
  f.origin.y += shift;
  cell.setFrame(f);
  // The block holds the cell weakly, so it keeps no cell alive.
  std::weak_ptr<View> weak = cell.weak_from_this();
  View::animate(kCellAnimationDuration, [weak, shift] {
    auto c = weak.lock();
    if (!c) return;
    Rect back = c->frame();
    back.origin.y -= shift;
    c->setFrame(back);
    c->setAlpha(1);
  });
  home_.itemNumber_ = row;
}

std::optional<Size> PhotoGrid::collectionViewLayoutSizeForItemAtIndexPath(CollectionView&, const IndexPath&) {
  // Runs for each item and overwrites the shared thumbnail size with the side in points.
  const double side = itemSide(Device::current().screenBounds().width(), home_.numberOfColumns_);
  thumbnailSize() = {side, side};
  return Size{side, side};
}

std::optional<EdgeInsets> PhotoGrid::collectionViewLayoutInsetForSectionAtIndex(CollectionView&, int64_t) {
  return EdgeInsets{kSectionInset, kSectionInset, kSectionInset, kSectionInset};
}

// ---- Scroll tracking ----

void PhotoGrid::scrollViewWillBeginDragging(ScrollView& scrollView) {
  HomeViewController::ScrollState& s = HomeViewController::scrollState();
  // While the controls are hidden, a new drag keeps the old start, so showing them again is
  // measured from the drag that hid them.
  if (s.controlsHidden) return;
  s.dragStartOffset = s.lastOffset = static_cast<float>(scrollView.contentOffset().y);
}

void PhotoGrid::scrollViewDidScroll(ScrollView& scrollView) {
  HomeViewController::ScrollState& s = HomeViewController::scrollState();
  const auto y = static_cast<float>(scrollView.contentOffset().y);
  const double screenHeight = Device::current().screenBounds().height();
  // Pulled past the top, or bouncing at the end: nothing moves.
  if (s.dragStartOffset == 0 || y <= -64 || y + screenHeight > scrollView.contentSize().height) return;
  // Example: with the drag started at 200, scrolling down past 264 hides the controls; scrolling
  // up while still at 264 or more shows them again.
  if (y < s.lastOffset) {
    if (s.controlsHidden && y >= s.dragStartOffset + kControlsTravel) {
      s.controlsHidden = false;
      home_.showHideControls(true);
    }
  } else if (y > s.lastOffset) {
    if (!s.controlsHidden && y >= s.dragStartOffset + kControlsTravel) {
      s.controlsHidden = true;
      home_.showHideControls(false);
    }
  }
  // The offset is saved after the direction test, so each call compares with the one before.
  s.lastOffset = y;
  updateCachedAssets();
}

// ---- Pre-loading ----

void PhotoGrid::updateCachedAssets() {
  // Pre-loading runs only while the home view is loaded, in a window, and the grid exists.
  if (!home_.isViewLoaded() || !home_.view()->window() || !collectionView_) return;
  Rect preheat = collectionView_->bounds();
  // The visible bounds grow by half a height above and below: y 1000 with height 600 becomes y 700
  // with height 1200.
  preheat = {preheat.x(), preheat.y() - preheat.height() / 2, preheat.width(), preheat.height() * 2};
  const double delta = std::fabs(preheat.midY() - previousPreheatRect_.midY());
  // Small moves are skipped: with a height of 600, the middle must move more than 200 points.
  if (delta <= collectionView_->bounds().height() / 3) return;

  std::vector<IndexPath> added, removed;
  computeDifferenceBetweenRectAndRect(
      previousPreheatRect_, preheat,
      [&](const Rect& r) {
        for (const IndexPath& p : collectionView_->indexPathsForElementsInRect(r)) removed.push_back(p);
      },
      [&](const Rect& r) {
        for (const IndexPath& p : collectionView_->indexPathsForElementsInRect(r)) added.push_back(p);
      });
  const std::vector<PhotoAsset> start = assetsAtIndexPaths(added);
  const std::vector<PhotoAsset> stop = assetsAtIndexPaths(removed);
  if (!start.empty()) imageManager_.startCachingImagesForAssets(start, thumbnailPixels(), ImageContentMode::AspectFill);
  if (!stop.empty()) imageManager_.stopCachingImagesForAssets(stop, thumbnailPixels(), ImageContentMode::AspectFill);
  // The rectangle is saved only after an update, so small moves add up until they pass the
  // threshold.
  previousPreheatRect_ = preheat;
}

void PhotoGrid::computeDifferenceBetweenRectAndRect(const Rect& o, const Rect& n, const RectHandler& removedHandler,
                                                    const RectHandler& addedHandler) {
  // Only vertical strips are produced, each with the new rectangle's x and width. Example: old 0
  // to 1200, new 300 to 1500 adds 1200 to 1500 and removes 0 to 300.
  if (o.intersects(n)) {
    const double oldMaxY = o.maxY(), oldMinY = o.minY();
    const double newMaxY = n.maxY(), newMinY = n.minY();
    if (newMaxY > oldMaxY) addedHandler({n.x(), oldMaxY, n.width(), newMaxY - oldMaxY});
    if (oldMinY > newMinY) addedHandler({n.x(), newMinY, n.width(), oldMinY - newMinY});
    if (newMaxY < oldMaxY) removedHandler({n.x(), newMaxY, n.width(), oldMaxY - newMaxY});
    if (oldMinY < newMinY) removedHandler({n.x(), oldMinY, n.width(), newMinY - oldMinY});
  } else {
    // With no overlap, the whole new rectangle is added and the whole old one removed.
    addedHandler(n);
    removedHandler(o);
  }
}

std::vector<PhotoAsset> PhotoGrid::assetsAtIndexPaths(const std::vector<IndexPath>& paths) const {
  std::vector<PhotoAsset> assets;
  // Paths outside the current fetch are skipped, so stale index paths cannot read past its end.
  for (const IndexPath& p : paths)
    if (p.row >= 0 && p.row < phAssets_.count()) assets.push_back(phAssets_.objectAtIndex(p.row));
  return assets;
}

void PhotoGrid::resetCachedAssets() {
  imageManager_.stopCachingImagesForAllAssets();
  // Resetting the rectangle makes the next update treat the visible area as new.
  previousPreheatRect_ = {};
}

// ---- Library changes ----

void PhotoGrid::photoLibraryDidChange(const PhotoLibraryChange& change) {
  // Changes that do not touch this fetch are dropped here, off the main thread.
  if (!change.changeDetailsForFetchResult(phAssets_)) return;
  std::weak_ptr<PhotoGrid> weak = weak_from_this();
  RunLoop::main().async([weak, change] {
    if (auto self = weak.lock()) self->applyChange(change);
  });
}

void PhotoGrid::applyChange(const PhotoLibraryChange& change) {
  // The details are worked out again against the fetch held on the main thread, which may have
  // changed since the notice.
  auto details = change.changeDetailsForFetchResult(phAssets_);
  if (!details) return;
  phAssets_ = details->fetchResultAfterChanges;
  if (!collectionView_) return;
  // Without incremental details, the grid reloads in full.
  if (!details->hasIncrementalChanges) {
    collectionView_->reloadData();
    resetCachedAssets();
    return;
  }
  const auto removed = indexPathsFromIndexesWithSection(details->removedIndexes, 0);
  const auto inserted = indexPathsFromIndexesWithSection(details->insertedIndexes, 0);
  const auto changed = indexPathsFromIndexesWithSection(details->changedIndexes, 0);
  bool conflict = false;
  // An index that is both removed and changed counts as a conflict.
  if (!removed.empty() && !changed.empty())
    for (const IndexPath& p : changed)
      conflict = conflict || std::find(removed.begin(), removed.end(), p) != removed.end();
  // When the last removed path lies past the new count, or a conflict exists, the grid reloads
  // instead of batching. Example: 10 items with row 9 removed leaves a count of 9, so it reloads.
  if ((!removed.empty() && removed.back().row >= phAssets_.count()) || conflict) {
    collectionView_->reloadData();
  } else {
    // Inside the batch, deletes come before inserts, and moves come last, all in section 0.
    collectionView_->performBatchUpdates([&] {
      if (!removed.empty()) collectionView_->deleteItemsAtIndexPaths(removed);
      if (!inserted.empty()) collectionView_->insertItemsAtIndexPaths(inserted);
      for (const auto& [from, to] : details->moves) collectionView_->moveItemAtIndexPath({0, from}, {0, to});
    });
    // Changed items are counted in the new fetch, so they reload once the batch
    // has moved everything to its new place.
    if (!changed.empty()) collectionView_->reloadItemsAtIndexPaths(changed);
  }
  // The caches are reset after any change applied to an existing grid.
  resetCachedAssets();
}

}  // namespace lv
