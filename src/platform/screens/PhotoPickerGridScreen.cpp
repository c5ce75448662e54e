/*
 * Shows one album's pictures as a grid of square cells below the navigation bar, each filled by a
 * thumbnail from the image manager shared with the albums screen. placeGrid sizes the cells from
 * the view's width when the view loads and on every layout, and reloads only when the cell size
 * changes. setAlbum swaps in the album after a library change. A tap answers the picker with the
 * picture's file through pickFile.
 */
#include "platform/screens/PhotoPickerGridScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Translate.h"
#include "platform/runtime/Device.h"
#include "platform/screens/ImagePickerController.h"
#include "platform/screens/PhotoPickerCell.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"

namespace lv {

PhotoPickerGridScreen::PhotoPickerGridScreen(ImagePickerController& picker, PhotoAlbum album,
                                             std::shared_ptr<CachingImageManager> imageManager)
    : picker_(picker), album_(std::move(album)), imageManager_(std::move(imageManager)) {
  setTitle(album_.title);
}

PhotoPickerGridScreen::~PhotoPickerGridScreen() {
  // Data source and delegate point at this screen, so they are cleared; a collection view still
  // held elsewhere then cannot call into a destroyed screen.
  if (collectionView_) {
    collectionView_->setDataSource(nullptr);
    collectionView_->setDelegate(nullptr);
  }
}

double PhotoPickerGridScreen::itemSide(double width) {
  // n cells need n * kMinimumSide + (n - 1) * kSpacing <= width, which solves to the truncated
  // quotient here. There are never fewer than 4 columns, even when each cell must go below
  // kMinimumSide.
  const int columns = std::max(4, static_cast<int>((width + kSpacing) / (kMinimumSide + kSpacing)));
  // The floor keeps columns * side plus the gaps within the width.
  return std::floor((width - kSpacing * (columns - 1)) / columns);
}

void PhotoPickerGridScreen::setAlbum(PhotoAlbum album) {
  album_ = std::move(album);
  setTitle(album_.title);
  // The reload happens only once the view has loaded; before that the new album is read when the
  // grid is first built.
  if (collectionView_) collectionView_->reloadData();
}

void PhotoPickerGridScreen::viewDidLoad() {
  View& root = *view();
  root.setBackgroundColor(Color::white(0, 1));
  navigationItem().setRightBarButtonItem(BarButtonItem::withTitle(_("Cancel"), BarButtonItemStyle::Plain,
                                                                  [this](BarButtonItem&) { (void)picker_.cancel(); }));

  auto layout = std::make_shared<CollectionViewFlowLayout>();
  layout->setMinimumLineSpacing(kSpacing);
  layout->setMinimumInteritemSpacing(kSpacing);
  // The grid starts at the root's full bounds; placeGrid then moves it below the bar.
  collectionView_ = CollectionView::create(root.bounds(), layout);
  collectionView_->setBackgroundColor(Color::white(0, 1));
  collectionView_->setShowsVerticalScrollIndicator(true);
  collectionView_->setDataSource(this);
  collectionView_->setDelegate(this);
  // Every dequeued cell is a PhotoPickerCell, which the cast in
  // collectionViewCellForItemAtIndexPath relies on.
  collectionView_->registerCellForReuseIdentifier(kCellIdentifier, [] { return PhotoPickerCell::create(); });
  root.addSubview(collectionView_);
  placeGrid();
}

void PhotoPickerGridScreen::viewWillLayoutSubviews() { placeGrid(); }

// Below the navigation bar, as far down as the screen goes.
void PhotoPickerGridScreen::placeGrid() {
  if (!collectionView_) return;
  View& root = *view();
  const Rect b = root.bounds();
  double top = 0;
  if (NavigationController* nav = navigationController(); nav && !nav->isNavigationBarHidden()) {
    NavigationBar* bar = nav->navigationBar();
    // top becomes the bar's bottom edge in root coordinates, but only when the bar shows and this
    // view sits inside the navigation controller's view. Otherwise it stays 0.
    if (root.isDescendantOfView(nav->viewIfLoaded())) top = bar->convertRectToView(bar->bounds(), &root).maxY();
  }
  // The clamp keeps the frame's height from going negative.
  top = std::clamp(top, 0.0, b.height());
  const Rect frame(0, top, b.width(), b.height() - top);
  const double side = itemSide(frame.width());
  auto& layout = collectionView_->collectionViewLayout();
  // The sizes are compared before the new size is set, so a reload happens only when the cell size
  // actually changes.
  const bool resized = layout.itemSize() != Size{side, side};
  layout.setItemSize({side, side});
  // The bottom inset lets the last row scroll clear of the device's bottom safe area.
  collectionView_->setContentInset({0, 0, Device::current().safeAreaInsets().bottom, 0});
  if (frame != collectionView_->frame()) View::performWithoutAnimation([&] { collectionView_->setFrame(frame); });
  // A new size needs every visible cell rebuilt, so thumbnails are requested again at that size.
  if (resized) collectionView_->reloadData();
}

int64_t PhotoPickerGridScreen::collectionViewNumberOfItemsInSection(CollectionView&, int64_t) {
  return album_.assets.count();
}

std::shared_ptr<CollectionViewCell> PhotoPickerGridScreen::collectionViewCellForItemAtIndexPath(
    CollectionView& collectionView, const IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<PhotoPickerCell>(
      collectionView.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, path));
  // A failed cast returns null, and a row outside the album returns the cell unfilled.
  if (!cell || path.row < 0 || path.row >= album_.assets.count()) return cell;
  // Same token scheme as the album rows: a thumbnail that comes after the cell was reused is
  // dropped.
  const int token = cell->tag() + 1;
  cell->setTag(token);
  const PhotoAsset& asset = album_.assets.objectAtIndex(path.row);
  cell->setAccessibilityLabel(asset.path.filename().string());

  // The request is the cell's current side in pixels.
  const double side = collectionView.collectionViewLayout().itemSize().width;
  const double scale = Device::current().screenScale();
  std::weak_ptr<PhotoPickerCell> weakCell = cell;
  imageManager_->requestImageForAsset(asset, {side * scale, side * scale}, ImageContentMode::AspectFill, {},
                                      [weakCell, token](const Image& image, const ImageRequestInfo&) {
                                        auto c = weakCell.lock();
                                        if (c && c->tag() == token) c->photo()->setImage(image);
                                      });
  return cell;
}

void PhotoPickerGridScreen::collectionViewDidSelectItemAtIndexPath(CollectionView&, const IndexPath& path) {
  // An out-of-range tap answers nothing.
  if (path.row < 0 || path.row >= album_.assets.count()) return;
  // The delegate hears of a picture that cannot be read as of any other.
  (void)picker_.pickFile(album_.assets.objectAtIndex(path.row).path);
}

}  // namespace lv
