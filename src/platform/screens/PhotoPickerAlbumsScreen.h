#pragma once
// The first screen of the picture picker: the photo library's albums ("All
// Photos", then each folder; PhotoAlbum.h), each row with the album's name, its
// number of pictures and its newest picture's thumbnail. A tap opens the album's
// grid (PhotoPickerGridScreen.h). "Cancel" cancels the picker; where the host has
// a native file chooser, "Browse…" opens it for a picture anywhere on disk.
//
// The screen honours the user's answer on photo library access: denied or
// restricted, it says so instead of listing albums (and "Browse…" still works).
// It follows library changes while it shows, in its rows and in the open album.

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Translate.h"
#include "platform/services/CachingImageManager.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/services/PhotoAssetLibrary.h"
#include "platform/services/PhotoLibraryAuthorization.h"
#include "platform/ui/TableViewController.h"

namespace lv {

class ImagePickerController;
class Label;
class PhotoPickerGridScreen;

class PhotoPickerAlbumsScreen : public TableViewController, public PhotoLibraryChangeObserver {
 public:
  static constexpr const char* kTitle = N_("Photos");
  static constexpr const char* kCellIdentifier = "pickerAlbumCell";
  static constexpr double kRowHeight = 72;
  static constexpr double kThumbnailSide = 60;
  static constexpr const char* kNoAccessTitle = N_("No Access to Photos");
  static constexpr const char* kDeniedMessage =
      N_("Photos access permission denied. Please enable access from Settings.");
  static constexpr const char* kRestrictedMessage = N_("The photo library cannot be read.");
  static constexpr const char* kEmptyTitle = N_("No Photos");

  explicit PhotoPickerAlbumsScreen(ImagePickerController& picker);
  ~PhotoPickerAlbumsScreen() override;

  const std::vector<PhotoAlbum>& albums() const { return albums_; }
  // Whether the library has been read (and access granted).
  bool isLoaded() const { return loaded_; }
  // The note shown instead of albums ("No Access to Photos", "No Photos"), or none.
  std::optional<std::string> noteTitle() const;
  // The album grid on top of this screen, if any.
  std::shared_ptr<PhotoPickerGridScreen> openAlbum() const { return openAlbum_.lock(); }

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillLayoutSubviews() override;

  int tableViewNumberOfRowsInSection(TableView& tableView, int section) override;
  std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
  std::optional<double> tableViewHeightForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
  void tableViewDidSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

  void photoLibraryDidChange(const PhotoLibraryChange& change) override;

 private:
  void checkAccess();
  void showNoAccess(PhotoAuthorizationStatus status);
  void loadLibrary();
  void show(PhotoFetchResult fetch);
  void showNote(const std::string& title, const std::string& message);
  void placeNote();

  ImagePickerController& picker_;  // owns this screen
  std::shared_ptr<CachingImageManager> imageManager_;
  PhotoFetchResult fetch_;
  std::vector<PhotoAlbum> albums_;
  std::weak_ptr<PhotoPickerGridScreen> openAlbum_;
  std::shared_ptr<Label> noteTitle_;
  std::shared_ptr<Label> noteMessage_;
  bool accessChecked_ = false;
  bool loaded_ = false;
  bool observing_ = false;
};

}  // namespace lv
