#pragma once
// The home screen, root of the app's navigation stack for the app's whole life.
// Three source buttons float near the bottom (camera, photo library, web page);
// the navigation bar carries the settings and more-apps buttons and the logo. On
// the first runs an intro overlay covers the screen, with the buttons in a bigger
// centred row, until the user picks a source ("ISSECONDRUN"). Whatever the
// source, a picture is made upright and opened in the editor, presented full
// screen in a navigation controller of its own; when a session ends with a
// completed share the home screen asks the platform for its rating prompt.
//
// Pictures from outside the app (a file named on the command line, dropped on the
// window, or a script's `open FILE`) come in through openPictureFile: they answer
// the photo library picker when it is waiting, and otherwise arrive as a picker
// result would. One that comes while the app still asks for photo access waits
// for the answer: the user named that picture, whatever the answer is.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/BaseViewController.h"
#include "editor/EditorViewControllerDelegate.h"
#include "platform/core/Result.h"
#include "platform/core/Translate.h"
#include "platform/runtime/CancelToken.h"
#include "platform/screens/ImagePickerController.h"
#include "platform/ui/PopoverPresentationController.h"
#include "sources/ScreenshotDelegate.h"

namespace lv {

class BarButtonItem;
class Button;
class PhotoGrid;
class ProgressHud;
struct PhotoAsset;
class Control;
class EditorViewController;
class ImageView;
class PictureFileDecode;

class HomeViewController : public BaseViewController,
                           public EditorViewControllerDelegate,
                           public ImagePickerControllerDelegate,
                           public PopoverPresentationControllerDelegate,
                           public ScreenshotDelegate {
 public:
  // Tags of the photo library and web buttons (the camera button keeps 0).
  static constexpr int kGalleryTag = 1001;
  static constexpr int kWebTag = 1002;
  static constexpr double kToggleDuration = 0.3;
  // The popovers of the settings and more-apps screens on a pad.
  static constexpr Size kSettingsPopoverSize{400, 600};
  static constexpr Size kMoreAppsPopoverSize{400, 700};

  static constexpr const char* kIntroLabel = N_("Welcome to Lorvane. Pick a picture to begin.");
  static constexpr const char* kSorryTitle = N_("We're Sorry");
  static constexpr const char* kFetchFailedMessage = N_("We were unable to fetch image. Please try again.");

  // The scroll values the photo grid keeps for sliding the controls away and
  // back, shared by the process rather than held by the screen.
  struct ScrollState {
    float dragStartOffset = 0;
    float lastOffset = 0;
    bool controlsHidden = false;
  };
  static ScrollState& scrollState();

  static std::shared_ptr<HomeViewController> create() { return std::make_shared<HomeViewController>(); }
  HomeViewController();
  ~HomeViewController() override;

  // ---- Screen life ----
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void viewDidAppear(bool animated) override;
  void viewWillTransitionToSizeWithTransitionCoordinator(Size size, TransitionCoordinator& coordinator) override;

  // ---- Source buttons and the intro ----
  void setupBottomButtons();
  void adjustOptionButtonsWithIntroScreen();
  // Whether the intro is due: "ISSECONDRUN" is still NO.
  bool isIntroDue() const;
  // The artwork the screen shows when the app starts, as the preferences stand
  // (with the intro's while it is due): what a host may render ahead, on another
  // thread, while it sets up its window.
  static std::vector<std::string> launchArtworkNames();
  // Takes the intro overlay away for good (once the user picked a source).
  void leaveIntro();
  // Slides the source buttons and the navigation bar in (true) or out (false).
  void showHideControls(bool show);

  // ---- Sources ----
  void onClickCamera(Control& sender);
  void onClickGallery(Control& sender);
  void onClickWeb(Control& sender);
  void onClickSettings(BarButtonItem& sender);
  void onClickMoreApps(BarButtonItem& sender);

  // An alert with one "OK" button, presented animated.
  void showAlertWithTitleMessage(const std::string& title, const std::string& message);
  // Presents the editor on `image` full screen in a navigation controller and
  // returns it (nullptr when another screen came first).
  // `displayCopy`, when given, is the picture view's copy of `image` made
  // elsewhere (see EditorViewController::seedDisplayCopy); `animated` false
  // presents it without the slide.
  std::shared_ptr<EditorViewController> openEditorWithImage(const Image& image, const Image& displayCopy = {},
                                                            bool animated = true);
  // A picture kept from a run that ended before its edits were saved opens in
  // the editor as unsaved edits of `originalFile` (empty when none). False
  // when another screen covers the home screen.
  bool openRecoveredPicture(const Image& image, const std::filesystem::path& originalFile);

  // A picture file from outside the app (see the banner). It is decoded on the
  // background queue and the editor opens when it is ready; a file asked for
  // after it replaces it. A file that is no readable picture shows the "We're
  // Sorry" alert and leaves the screen as it was: a file whose header cannot be
  // read fails here with the reason, one that turns out damaged while decoding
  // says why on standard error. Fails too when another screen covers the home
  // screen and no picker waits. While the photo access question (or the alert
  // that says access is denied) is up, the file waits and opens once it is
  // over; the latest file wins. A file whose decodes the host started before
  // the window showed (PictureFileDecode::startEarly, a file named when the
  // program starts) opens its editor without the slide, so the window's next
  // frame shows the picture.
  Status openPictureFile(const std::filesystem::path& file);
  // The photo grid's access question is over: a waiting picture opens.
  void photoAccessSettled();
  // On the desktop a photo whose decoder can skip pixels (JPEG) opens on its
  // first frame: the editor shows a reduced decode as soon as it is ready and
  // receives the whole picture when its decode, started at the same time, is
  // done. This is how that whole picture reaches the editor: at once, unless a
  // test holds it back to look at the first frame (the hold is handed the step
  // and runs it when it likes, on the main thread).
  using WholePictureHandOff = std::function<void(std::function<void()> step)>;
  static WholePictureHandOff& wholePictureHandOff();

  // ---- ImagePickerControllerDelegate ----
  void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                          const ImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(ImagePickerController& picker) override;

  // ---- PopoverPresentationControllerDelegate (the library picker on a pad) ----
  void popoverPresentationControllerWillRepositionPopoverToRectInView(PopoverPresentationController& popover,
                                                                      Rect& rect, View*& view) override;
  void popoverPresentationControllerDidDismissPopover(PopoverPresentationController& popover) override;

  // ---- ScreenshotDelegate (the web capture screen) ----
  // Dismisses the web screen, then opens the captured page, made upright, in the
  // editor.
  void getScreenshotOfWebviewWithImage(WebViewController& sender, const Image& image) override;

  // ---- EditorViewControllerDelegate ----
  void editImageDoneActionResultImage(EditorViewController* sender, const Image& resultImage) override;
  void editImageCancelAction(EditorViewController* sender) override;
  // Asks the platform for its rating prompt (which decides whether it shows).
  void DisplayReviewController();

  // ---- The photo grid ----
  static constexpr const char* kOnlineTitle = N_("Online Photo Library");
  static constexpr const char* kOnlineMessage = N_("To edit this photo, you need to download it first.");
  static constexpr const char* kDownloadingText = N_("Downloading...");
  static constexpr const char* kDownloadFailedMessage = N_("We were unable to download the image. Please try again.");
  // A grid cell was tapped: its picture, fitted to the screen's pixels, goes
  // upright into the editor ("We're Sorry" when it cannot be fetched).
  void collectionViewDidSelectItemAtIndexPath(const PhotoAsset& asset);
  PhotoGrid* photoGrid() const { return photoGrid_.get(); }
  // A picture on another machine: copied here with the progress HUD up, then
  // opened in the editor (the alert says why when the copy fails).
  void downloadImageFromCloudTargetSize(const PhotoAsset& asset, Size targetSize);
  void showLoader();
  void hideLoader();
  ProgressHud* hud() const { return hud_.get(); }

  // ---- State ----
  Button* btnCamera() const { return btnCamera_.get(); }
  Button* btnGallery() const { return btnGallery_.get(); }
  Button* btnWeb() const { return btnWeb_.get(); }
  View* viewIntro() const { return viewIntro_.get(); }
  ImageView* imgViewIntro() const { return imgViewIntro_.get(); }
  int64_t numberOfColumns() const { return numberOfColumns_; }
  int64_t itemNumber() const { return itemNumber_; }
  PopoverPresentationController* popOver() const { return popOver_.get(); }

 private:
  // The controller that presents for this screen (its navigation controller).
  ViewController& presentationHost();
  // Presents `screen` as the root of a navigation controller of its own: full
  // screen on a phone, a popover of `popoverSize` at the bar button on a pad.
  void presentInNavigation(std::shared_ptr<ViewController> screen, BarButtonItem& sender, Size popoverSize);
  // The screen presented over the home screen, if any.
  ViewController* presentedScreen();
  // Columns of the photo grid for the current device and interface.
  static int64_t columnsForInterface();
  std::shared_ptr<EditorViewControllerDelegate> sharedSelf();
  // The picture file's decode is over: opens the editor, or says why not.
  void pictureFileDecoded(const std::filesystem::path& file, Result<Image> picture, const Image& displayCopy,
                          bool animated);
  // The photo's first frame first (see wholePictureHandOff).
  struct PhotoOpening;
  void openPhotoFirstFrameFirst(const std::filesystem::path& file, Size pictureSize, std::pair<int, int> copyPixels,
                                const std::shared_ptr<PictureFileDecode>& early);
  void firstFrameDecoded(const std::shared_ptr<PhotoOpening>& opening, const Image& copy);
  void wholePictureDecoded(const std::shared_ptr<PhotoOpening>& opening, Result<Image> picture);

  int64_t itemNumber_ = 0;
  int64_t numberOfColumns_ = 4;
  std::shared_ptr<Button> btnCamera_;
  std::shared_ptr<Button> btnGallery_;
  std::shared_ptr<Button> btnWeb_;
  std::shared_ptr<View> viewIntro_;
  std::shared_ptr<ImageView> imgViewIntro_;
  // The photo grid; it slides with the controls once it exists.
  std::shared_ptr<View> collectionView_;
  std::shared_ptr<PhotoGrid> photoGrid_;
  std::shared_ptr<ProgressHud> hud_;
  // The grid reads the columns and keeps the row of the cell shown last.
  friend class PhotoGrid;
  std::shared_ptr<PopoverPresentationController> popOver_;
  // The library picker this screen presented, while it is up.
  std::weak_ptr<ImagePickerController> picker_;
  // A picture from outside the app that came during the access question.
  std::optional<std::filesystem::path> waitingPicture_;
  // The picture file being decoded; cancelled when another takes its place.
  CancelToken decoding_;
};

}  // namespace lv
