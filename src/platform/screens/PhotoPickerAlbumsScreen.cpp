/*
 * Lists the photo library's albums for the picker once access is granted: the library is fetched
 * on a background queue, and the rows are rebuilt on each library change. The first appearance
 * checks access. Authorized loads the library, a refusal shows a centred note, and an undecided
 * status asks first and then does one or the other. show stores the fetch, rebuilds albums_, shows
 * or hides the "No Photos" note, reloads the table and hands the open grid its album anew. Each
 * row's thumbnail comes from a caching manager shared with the grids, and a cell-tag token drops
 * answers meant for a reused cell.
 */
#include "platform/screens/PhotoPickerAlbumsScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Translate.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageContext.h"
#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/Device.h"
#include "platform/screens/ImagePickerController.h"
#include "platform/screens/PhotoPickerGridScreen.h"
#include "platform/services/PhotoLibrary.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ControlStyle.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

namespace lv {

namespace {

double screenScale() { return Device::current().screenScale(); }

// The middle square of a thumbnail, shown `side` points wide.
Image squareCut(const Image& image, double side) {
  if (!image) return {};
  const int w = image.pixelWidth(), h = image.pixelHeight();
  // The cut is the thumbnail's shorter side, centred. Example: 120x90 pixels gives s = 90, x = 15,
  // y = 0.
  const int s = std::min(w, h);
  const int x = (w - s) / 2, y = (h - s) / 2;  // whole pixels
  auto cut = image.bitmap()->cropped(Rect(x, y, s, s));
  // A scale of s / side makes the cut draw side points wide: 90 / 60 = 1.5. A failed crop gives an
  // empty image.
  return cut ? Image(cut, s / side) : Image();
}

// Stands in for an album's thumbnail until it comes, so the rows do not shift.
Image placeholder(double side) {
  // The placeholder is drawn at the screen's scale so it matches the cut thumbnails point for
  // point.
  ImageContext ctx(Size(side, side), screenScale());
  ctx.context().setFillColor(Color(0.85, 0.85, 0.87, 1));
  ctx.context().fillRect(Rect(0, 0, side, side));
  return ctx.takeImage();
}

}  // namespace

PhotoPickerAlbumsScreen::PhotoPickerAlbumsScreen(ImagePickerController& picker)
    : picker_(picker), imageManager_(std::make_shared<CachingImageManager>()) {
  setTitle(_(kTitle));
}

PhotoPickerAlbumsScreen::~PhotoPickerAlbumsScreen() {
  // Only a screen that reached loadLibrary registered as an observer, so only that one
  // unregisters.
  if (observing_) PhotoAssetLibrary::shared().unregisterChangeObserver(this);
}

std::optional<std::string> PhotoPickerAlbumsScreen::noteTitle() const {
  // There is no note before the view loads (the label does not exist yet) or while the label is
  // hidden.
  if (!noteTitle_ || noteTitle_->isHidden()) return std::nullopt;
  return noteTitle_->text();
}

void PhotoPickerAlbumsScreen::viewDidLoad() {
  TableViewController::viewDidLoad();
  navigationItem().setRightBarButtonItem(BarButtonItem::withTitle(_("Cancel"), BarButtonItemStyle::Plain,
                                                                  [this](BarButtonItem&) { (void)picker_.cancel(); }));
  // "Browse…" is added only if a chooser is installed when the view loads; installing one later
  // adds no button.
  if (ImagePickerController::hasNativeChooser())
    navigationItem().setLeftBarButtonItem(BarButtonItem::withTitle(_(ImagePickerController::kBrowseTitle),
                                                                   BarButtonItemStyle::Plain,
                                                                   [this](BarButtonItem&) { (void)picker_.browse(); }));

  noteTitle_ = Label::create();
  noteTitle_->setFont(Font::boldSystemFont(20));
  noteMessage_ = Label::create();
  noteMessage_->setFont(Font::systemFont(15));
  noteMessage_->setTextColor(ControlStyle::systemGrey());
  // Both labels start hidden; showNote reveals them.
  for (const auto& label : {noteTitle_, noteMessage_}) {
    label->setTextAlignment(TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setHidden(true);
    view()->addSubview(label);
  }
}

void PhotoPickerAlbumsScreen::viewDidAppear(bool animated) {
  TableViewController::viewDidAppear(animated);
  // Access is checked on the first appearance only, so coming back from a grid does not ask again.
  if (accessChecked_) return;
  accessChecked_ = true;
  checkAccess();
}

void PhotoPickerAlbumsScreen::viewWillLayoutSubviews() {
  TableViewController::viewWillLayoutSubviews();
  placeNote();
}

void PhotoPickerAlbumsScreen::checkAccess() {
  const PhotoAuthorizationStatus status = PhotoLibraryAuthorization::authorizationStatus();
  if (status == PhotoAuthorizationStatus::Authorized) return loadLibrary();
  // Only NotDetermined leads to a request; every other non-authorized status goes straight to the
  // note.
  if (status != PhotoAuthorizationStatus::NotDetermined) return showNoAccess(status);
  // The user's answer may arrive after this screen is gone.
  std::weak_ptr<ViewController> weak = weak_from_this();
  PhotoLibraryAuthorization::requestAuthorization([weak](PhotoAuthorizationStatus answer) {
    auto self = std::static_pointer_cast<PhotoPickerAlbumsScreen>(weak.lock());
    if (!self) return;
    if (answer == PhotoAuthorizationStatus::Authorized)
      self->loadLibrary();
    else
      self->showNoAccess(answer);
  });
}

void PhotoPickerAlbumsScreen::showNoAccess(PhotoAuthorizationStatus status) {
  // Restricted gets its own message; every other refusal gets the "denied" message.
  showNote(_(kNoAccessTitle),
           status == PhotoAuthorizationStatus::Restricted ? _(kRestrictedMessage) : _(kDeniedMessage));
}

void PhotoPickerAlbumsScreen::loadLibrary() {
  // This registers once, even if loadLibrary runs again.
  if (!observing_) {
    PhotoAssetLibrary::shared().registerChangeObserver(this);
    observing_ = true;
  }
  std::weak_ptr<ViewController> weak = weak_from_this();
  // The fetch runs off the main thread. Its result reaches the second closure, which drops it if
  // the screen has been released.
  BackgroundQueue::global().async([] { return PhotoAssetLibrary::shared().fetchAssets(); },
                                  [weak](PhotoFetchResult fetched) {
                                    auto self = std::static_pointer_cast<PhotoPickerAlbumsScreen>(weak.lock());
                                    if (self) self->show(std::move(fetched));
                                  });
}

void PhotoPickerAlbumsScreen::show(PhotoFetchResult fetch) {
  // loaded_ lets photoLibraryDidChange act; changes that come before the first fetch are ignored.
  loaded_ = true;
  fetch_ = std::move(fetch);
  albums_ = PhotoAlbum::albumsOf(fetch_, PhotoLibrary::folder());
  if (fetch_.count() == 0)
    showNote(_(kEmptyTitle), substitute(_("Pictures put in %s show here."), PhotoLibrary::folder().string()));
  else
    showNote({}, {});
  // The table is reloaded after fetch_ and albums_ are both updated, because the row count reads
  // both.
  tableView()->reloadData();

  // The open album follows: the same folder after the change, or empty when
  // its last picture went.
  if (auto open = openAlbum_.lock()) {
    // The copy starts with no pictures, so an open album whose folder no longer exists shows
    // empty. The loop replaces the copy with the new album of the same folder, compared against
    // the grid's old album.
    PhotoAlbum now = open->album();
    now.assets = PhotoFetchResult();
    for (const PhotoAlbum& album : albums_)
      if (album.folder == open->album().folder) now = album;
    open->setAlbum(std::move(now));
  }
}

void PhotoPickerAlbumsScreen::photoLibraryDidChange(const PhotoLibraryChange& change) {
  if (!loaded_) return;
  // Only a change that touches fetch_ rebuilds; its fetch after the changes becomes the new
  // fetch_.
  if (auto details = change.changeDetailsForFetchResult(fetch_)) show(details->fetchResultAfterChanges);
}

void PhotoPickerAlbumsScreen::showNote(const std::string& title, const std::string& message) {
  // Before viewDidLoad there are no labels, so the call does nothing.
  if (!noteTitle_) return;
  noteTitle_->setText(title);
  noteMessage_->setText(message);
  // The title's emptiness decides the message's visibility too.
  noteTitle_->setHidden(title.empty());
  noteMessage_->setHidden(title.empty());
  placeNote();
}

void PhotoPickerAlbumsScreen::placeNote() {
  if (!noteTitle_ || noteTitle_->isHidden()) return;
  const Rect b = view()->bounds();
  const double width = std::max(0.0, b.width() - 40);
  const double h1 = noteTitle_->sizeThatFits(width).height;
  const double h2 = noteMessage_->sizeThatFits(width).height;
  // Title, an 8-point gap and message are centred as one block. Example: height 600, h1 24, h2 36
  // gives top = round(300 - 34) = 266, and the message starts at 298.
  const double top = std::round(b.midY() - (h1 + 8 + h2) / 2);
  noteTitle_->setFrame({20, top, width, h1});
  noteMessage_->setFrame({20, top + h1 + 8, width, h2});
}

// ---- Rows ----

int PhotoPickerAlbumsScreen::tableViewNumberOfRowsInSection(TableView&, int) {
  // An empty library says so instead of showing an empty "All Photos".
  return fetch_.count() == 0 ? 0 : static_cast<int>(albums_.size());
}

std::shared_ptr<TableViewCell> PhotoPickerAlbumsScreen::tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                                       IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) {
    cell = TableViewCell::create(TableViewCellStyle::Subtitle, kCellIdentifier);
    // The accessory is set once, when the cell is created; reused cells keep it.
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
  }
  // A row outside albums_ comes back as an unfilled cell.
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(albums_.size())) return cell;
  const PhotoAlbum& album = albums_[static_cast<size_t>(indexPath.row)];
  cell->textLabel()->setText(album.title);
  cell->detailTextLabel()->setText(std::to_string(album.assets.count()));
  // The placeholder is set every time, so a reused cell never shows another album's thumbnail
  // while it waits.
  cell->imageView()->setImage(placeholder(kThumbnailSide));
  // Each configuration bumps the cell's tag. An answer whose token no longer matches belongs to an
  // earlier row and is dropped.
  const int token = cell->tag() + 1;
  cell->setTag(token);
  // An empty album keeps the placeholder and makes no request.
  if (album.assets.count() == 0) return cell;

  // The newest picture, cut to a square.
  const double pixels = kThumbnailSide * screenScale();
  std::weak_ptr<View> weakCell = cell;
  imageManager_->requestImageForAsset(album.assets.objectAtIndex(0), {pixels, pixels}, ImageContentMode::AspectFill, {},
                                      [weakCell, token](const Image& image, const ImageRequestInfo&) {
                                        auto c = std::static_pointer_cast<TableViewCell>(weakCell.lock());
                                        // The answer is dropped if the cell is gone, has been
                                        // reused, or no image came.
                                        if (!c || c->tag() != token || !image) return;
                                        c->imageView()->setImage(squareCut(image, kThumbnailSide));
                                        c->setNeedsLayout();
                                      });
  return cell;
}

std::optional<double> PhotoPickerAlbumsScreen::tableViewHeightForRowAtIndexPath(TableView&, IndexPath) {
  return kRowHeight;
}

void PhotoPickerAlbumsScreen::tableViewDidSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
  // The row is deselected right away, since the screen pushes a grid rather than keeping a
  // selection.
  tableView.deselectRowAtIndexPath(indexPath, true);
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(albums_.size())) return;
  auto grid =
      std::make_shared<PhotoPickerGridScreen>(picker_, albums_[static_cast<size_t>(indexPath.row)], imageManager_);
  // Only a weak reference is kept, so the grid lives as long as the navigation stack holds it, and
  // show updates it only while it exists.
  openAlbum_ = grid;
  // Without a navigation controller the grid is recorded but never shown.
  if (NavigationController* nav = navigationController()) nav->pushViewController(grid, true);
}

}  // namespace lv
