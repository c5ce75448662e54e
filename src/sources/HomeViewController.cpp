/*
 * Runs the home screen: a photo grid, three source buttons and, on the first run, an intro picture
 * over the view, with Settings and More Apps in the bar. Every source ends in openEditorWithImage
 * or its first-frame variant: the picker, the grid (which may fetch from the cloud behind a
 * progress HUD), a web screenshot and a file handed in by the host. A file is decoded off the main
 * thread. On the desktop a reduced copy opens the editor first and the whole picture follows;
 * elsewhere both decode together. leaveIntro ends the intro, stores that it was seen and moves the
 * buttons to their normal row.
 */
#include "sources/HomeViewController.h"

#include <cmath>
#include <optional>
#include <utility>

#include "base/PreferencesHelper.h"
#include "editor/CommonMethodsHelper.h"
#include "editor/EditorViewController.h"
#include "editor/SharedModel.h"
#include "imaging/ImageEffects.h"
#include "platform/core/Translate.h"
#include "platform/graphics/Artwork.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageContext.h"
#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/RunLoop.h"
#include "platform/screens/ReviewPrompt.h"
#include "platform/services/CachingImageManager.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "settings/MoreAppsViewController.h"
#include "settings/SettingsViewController.h"
#include "sources/HomeButtonLayout.h"
#include "sources/PhotoGrid.h"
#include "sources/PictureFileDecode.h"
#include "sources/WebViewController.h"

namespace lv {

namespace {

// The normal row keeps its distance from the right and bottom edges when the view resizes.
constexpr Autoresizing kNormalButtonResizing = Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleTopMargin;
// The intro overlay and its picture stretch with the view in both directions.
constexpr Autoresizing kFillResizing = Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleWidth |
                                       Autoresizing::FlexibleRightMargin | Autoresizing::FlexibleTopMargin |
                                       Autoresizing::FlexibleHeight | Autoresizing::FlexibleBottomMargin;

void setFrames(Button& camera, Button& gallery, Button& web, const HomeButtonFrames& frames) {
  camera.setFrame(frames.camera);
  gallery.setFrame(frames.gallery);
  web.setFrame(frames.web);
}

}  // namespace

// This is a function-local static, so every home screen shares this one state, created on the
// first call.
HomeViewController::ScrollState& HomeViewController::scrollState() {
  static ScrollState state;
  return state;
}

HomeViewController::HomeViewController() = default;
// Cancelling the token lets work already queued under it, such as the first-frame step in
// openPhotoFirstFrameFirst, see that it is stale.
HomeViewController::~HomeViewController() { decoding_.cancel(); }

std::shared_ptr<EditorViewControllerDelegate> HomeViewController::sharedSelf() {
  // The delegate handed to the editor is this same object, sharing its ownership.
  return std::dynamic_pointer_cast<HomeViewController>(shared_from_this());
}

// Screens are presented from the navigation controller when there is one, and presentedScreen
// checks what that same host shows.
ViewController& HomeViewController::presentationHost() {
  if (NavigationController* nav = navigationController()) return *nav;
  return *this;
}

ViewController* HomeViewController::presentedScreen() { return presentationHost().presentedViewController(); }

int64_t HomeViewController::columnsForInterface() {
  // Phones get 4 columns; pads get 6 in landscape and 5 in portrait.
  if (!Device::current().isPad()) return 4;
  return isLandscape(Device::current().statusBarOrientation()) ? 6 : 5;
}

// ---- Screen life ----

void HomeViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();

  std::weak_ptr<ViewController> weak = weak_from_this();
  // Turns a member function into a bar button handler that holds the screen weakly, so the buttons
  // do not keep it alive.
  const auto action = [weak](void (HomeViewController::*handler)(BarButtonItem&)) {
    return [weak, handler](BarButtonItem& item) {
      if (auto self = std::static_pointer_cast<HomeViewController>(weak.lock())) ((*self).*handler)(item);
    };
  };
  auto settings = BarButtonItem::withImageNamed("Settings", BarButtonItemStyle::Plain,
                                                action(&HomeViewController::onClickSettings));
  settings->setAccessibilityLabel(_("Settings"));
  auto moreApps = BarButtonItem::withImageNamed("more_apps", BarButtonItemStyle::Plain,
                                                action(&HomeViewController::onClickMoreApps));
  moreApps->setAccessibilityLabel(_("More Apps"));
  navigationItem().setLeftBarButtonItem(settings);
  navigationItem().setRightBarButtonItem(moreApps);
  navigationItem().setTitleView(ImageView::create(Artwork::named("applogo")));

  itemNumber_ = 0;
  numberOfColumns_ = columnsForInterface();
  photoGrid_ = std::make_shared<PhotoGrid>(*this);
  photoGrid_->setupCollectionView();
  collectionView_ = photoGrid_->sharedCollectionView();
  // Access is asked once the screen is up, so an alert has a window to show in.
  std::weak_ptr<PhotoGrid> grid = photoGrid_;
  // The grid is held weakly as well, so a screen released before the next turn of the loop asks
  // for nothing.
  RunLoop::main().async([grid] {
    if (auto g = grid.lock()) g->requestPhotos();
  });
  setupBottomButtons();
}

void HomeViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  // Outside the intro the normal row follows the view by autoresizing. During the intro, each
  // layout pass picks the intro artwork again and recentres the buttons on the view.
  if (!isIntroDue()) return;
  if (imgViewIntro_)
    imgViewIntro_->setImage(Artwork::named(CommonMethodsHelper::getImageNameAccordingToDevice("intro")));
  adjustOptionButtonsWithIntroScreen();
}

void HomeViewController::viewWillTransitionToSizeWithTransitionCoordinator(Size size,
                                                                           TransitionCoordinator& coordinator) {
  std::weak_ptr<ViewController> weak = weak_from_this();
  coordinator.animateAlongsideTransitionCompletion([weak] {
    auto self = std::static_pointer_cast<HomeViewController>(weak.lock());
    if (!self) return;
    // Phones keep 4 columns in any orientation, so only a pad recounts.
    if (Device::current().isPad()) self->numberOfColumns_ = columnsForInterface();
    // The buttons follow by their autoresizing.
    if (self->photoGrid_ && self->photoGrid_->collectionView()) self->photoGrid_->collectionView()->reloadData();
  });
  BaseViewController::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
}

void HomeViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  if (photoGrid_) photoGrid_->updateCachedAssets();
}

// ---- Source buttons and the intro ----

bool HomeViewController::isIntroDue() const {
  // Stays true until leaveIntro stores isSecondRun.
  return !PreferencesHelper::getSharedUserPreferences().boolForKey(PreferenceKey::isSecondRun);
}

std::vector<std::string> HomeViewController::launchArtworkNames() {
  // viewDidLoad's bar artwork, then the source buttons' (and the intro
  // picture) of adjustOptionButtonsWithIntroScreen and viewDidLayoutSubviews.
  std::vector<std::string> names = {"Settings", "more_apps", "applogo"};
  // This list must stay in step with the images named in adjustOptionButtonsWithIntroScreen and
  // viewDidLayoutSubviews: the intro set while isSecondRun is unset, the normal set after it is
  // stored.
  if (!PreferencesHelper::getSharedUserPreferences().boolForKey(PreferenceKey::isSecondRun))
    names.insert(names.end(), {"IntroCamera", "IntroGallery", "IntroWeb",
                               CommonMethodsHelper::getImageNameAccordingToDevice("intro")});
  else
    names.insert(names.end(), {"camera.png", "gallery.png", "Web"});
  return names;
}

void HomeViewController::setupBottomButtons() {
  View& root = *view();
  std::weak_ptr<ViewController> weak = weak_from_this();
  // Each button gets its tag, its label and a tap handler that holds the screen weakly, and goes
  // straight onto the root view.
  const auto make = [&](int tag, const char* label, void (HomeViewController::*handler)(Control&)) {
    auto button = Button::create();
    button->setTag(tag);
    button->setAccessibilityLabel(label);
    button->addTarget(ControlEvent::TouchUpInside, [weak, handler](Control& sender) {
      if (auto self = std::static_pointer_cast<HomeViewController>(weak.lock())) ((*self).*handler)(sender);
    });
    root.addSubview(button);
    return button;
  };
  // The camera keeps tag 0. kGalleryTag is how the popover finds the library button again when it
  // repositions.
  btnCamera_ = make(0, _("Camera"), &HomeViewController::onClickCamera);
  btnGallery_ = make(kGalleryTag, _("Photo Library"), &HomeViewController::onClickGallery);
  btnWeb_ = make(kWebTag, _("Web"), &HomeViewController::onClickWeb);

  // The buttons are placed before the overlay is added, so the overlay sits above them until the
  // next layout pass calls adjustOptionButtonsWithIntroScreen again and brings them to the front.
  adjustOptionButtonsWithIntroScreen();

  if (isIntroDue()) {
    const Rect screen = Device::current().screenBounds();
    // The overlay is sized to the screen bounds, not to the view.
    viewIntro_ = View::create(screen);
    viewIntro_->setAutoresizingMask(kFillResizing);
    imgViewIntro_ = ImageView::create(screen);
    imgViewIntro_->setAutoresizingMask(kFillResizing);
    // What the intro picture says, for assistive tools.
    imgViewIntro_->setAccessibilityLabel(_(kIntroLabel));
    root.addSubview(viewIntro_);
    viewIntro_->addSubview(imgViewIntro_);
  }
}

void HomeViewController::adjustOptionButtonsWithIntroScreen() {
  // Does nothing until setupBottomButtons has made the buttons.
  if (!btnCamera_) return;
  const bool intro = isIntroDue();
  // The bar hides during the intro and comes back with the normal row.
  if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(intro);

  if (intro) {
    btnCamera_->setImageNamed("IntroCamera");
    btnGallery_->setImageNamed("IntroGallery");
    btnWeb_->setImageNamed("IntroWeb");
  } else {
    btnCamera_->setImageNamed("camera.png");
    btnGallery_->setImageNamed("gallery.png");
    btnWeb_->setImageNamed("Web");
    // Only the normal row resizes with the view; the intro row is placed again on every layout
    // pass instead.
    for (Button* b : {btnCamera_.get(), btnGallery_.get(), btnWeb_.get()})
      b->setAutoresizingMask(kNormalButtonResizing);
  }

  const Size screen = Device::current().screenBounds().size;
  const bool pad = Device::current().isPad();
  if (intro) {
    const bool landscape = isLandscape(Device::current().statusBarOrientation());
    // The intro row is centred on the view's centre. On a 390-wide phone that centre is 195, which
    // puts the library button's left edge at 165.
    setFrames(*btnCamera_, *btnGallery_, *btnWeb_,
              HomeButtonLayout::introFrames(pad, screen, view()->center().x, landscape));
  } else {
    setFrames(*btnCamera_, *btnGallery_, *btnWeb_, HomeButtonLayout::normalFrames(pad, screen));
  }

  View& root = *view();
  // The buttons are raised over the grid and the intro overlay, which were added to the same view.
  root.bringSubviewToFront(btnCamera_.get());
  root.bringSubviewToFront(btnGallery_.get());
  root.bringSubviewToFront(btnWeb_.get());
}

void HomeViewController::leaveIntro() {
  // Returns at once when no overlay is shown, so every source can call it without checking first.
  if (!viewIntro_) return;
  viewIntro_->removeFromSuperview();
  viewIntro_.reset();
  imgViewIntro_.reset();
  PreferencesStore& prefs = PreferencesHelper::getSharedUserPreferences();
  // The flag is stored and saved at once, so the intro does not show on a later start either.
  prefs.setBoolForKey(true, PreferenceKey::isSecondRun);
  PreferencesHelper::savedPreferences();
  // With isSecondRun set, this call lays out the normal row and shows the bar again.
  adjustOptionButtonsWithIntroScreen();
}

// Take a phone 844 high with insets of 47 top and 34 bottom. Showing puts the buttons at 764, the
// bar at 47 and the grid at 0. Hiding moves the buttons to 844, below the screen, and the bar to
// −91, and leaves the grid at 0. Without a bottom inset the shown bar sits 20 lower and the hidden
// grid starts at 20.
void HomeViewController::showHideControls(bool show) {
  const Rect screen = Device::current().screenBounds();
  const EdgeInsets insets = SharedModel::sharedInstance().edgeInset();
  const bool pad = Device::current().isPad();
  double buttonsY = 0;
  double barY = 0;
  double gridY = 0;
  if (show) {
    buttonsY = HomeButtonLayout::shownButtonsY(pad, screen.height());
    barY = insets.top + (insets.bottom > 0 ? 0 : 20);
    gridY = 0;
  } else {
    buttonsY = screen.height();
    barY = -(insets.top + 44);
    gridY = insets.bottom > 0 ? 0 : 20;
  }

  // Only the buttons slide animated; the bar and the grid jump.
  const double y = static_cast<float>(buttonsY);
  View::animate(kToggleDuration, [&] {
    for (Button* b : {btnCamera_.get(), btnGallery_.get(), btnWeb_.get()}) {
      if (!b) continue;
      Rect f = b->frame();
      f.origin.y = y;
      b->setFrame(f);
    }
  });
  if (NavigationController* nav = navigationController()) {
    Rect f = nav->navigationBar()->frame();
    f.origin.y = barY;
    nav->navigationBar()->setFrame(f);
  }
  if (collectionView_) {
    // The grid's height shrinks by its offset so that its bottom edge stays put.
    const Rect v = view()->frame();
    collectionView_->setFrame({v.x(), gridY, v.width(), v.height() - gridY});
  }
}

// ---- Sources ----

void HomeViewController::onClickCamera(Control&) {
  // The intro ends on the tap, even when the camera turns out to be missing.
  leaveIntro();
  if (!ImagePickerController::isSourceTypeAvailable(ImagePickerControllerSourceType::Camera)) {
    // Without a camera the picker would have nothing to show.
    showAlertWithTitleMessage(_("Alert"), _("No camera is available on this device."));
    return;
  }
  auto picker = ImagePickerController::create();
  picker->setSourceType(ImagePickerControllerSourceType::Camera);
  picker->setDelegate(this);
  // picker_ is held weakly and locked in openPictureFile, so a file the host hands over while this
  // picker waits for an answer can be passed to it.
  picker_ = picker;
  presentViewController(picker, true);
}

void HomeViewController::onClickGallery(Control& sender) {
  auto picker = ImagePickerController::create();
  picker->setSourceType(ImagePickerControllerSourceType::PhotoLibrary);
  picker->setDelegate(this);
  if (Device::current().isPad()) {
    // The intro stays until a picture comes back from the popover.
    picker->setModalPresentationStyle(ModalPresentationStyle::Popover);
    PopoverPresentationController* popover = picker->popoverPresentationController();
    // On a pad the popover points at the button's frame within the root view.
    popover->setSourceView(view().get());
    popover->setSourceRect(sender.frame());
    popover->setDelegate(this);
    popover->setPermittedArrowDirections(PopoverArrowDirection::Down);
    picker_ = picker;
    // The popover is kept only when the picker actually showed.
    if (presentViewController(picker, true))
      popOver_ = std::static_pointer_cast<PopoverPresentationController>(popover->shared_from_this());
  } else {
    leaveIntro();
    picker_ = picker;
    presentViewController(picker, true);
  }
}

void HomeViewController::onClickWeb(Control&) {
  leaveIntro();
  auto web = WebViewController::create();
  web->setDelegate(std::dynamic_pointer_cast<HomeViewController>(shared_from_this()));
  web->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
  presentViewController(web, true);
}

void HomeViewController::onClickSettings(BarButtonItem& sender) {
  presentInNavigation(std::make_shared<SettingsViewController>(), sender, kSettingsPopoverSize);
}

void HomeViewController::onClickMoreApps(BarButtonItem& sender) {
  presentInNavigation(std::make_shared<MoreAppsViewController>(), sender, kMoreAppsPopoverSize);
}

void HomeViewController::presentInNavigation(std::shared_ptr<ViewController> screen, BarButtonItem& sender,
                                             Size popoverSize) {
  // A tap while another screen is up does nothing, so these screens never stack.
  if (presentedScreen()) return;
  auto nav = NavigationController::create(std::move(screen));
  if (Device::current().isPad()) {
    nav->setModalPresentationStyle(ModalPresentationStyle::Popover);
    // On a pad the screen shows as a popover of the given size anchored to the tapped bar button;
    // on a phone it covers the whole screen.
    nav->setPreferredContentSize(popoverSize);
    nav->popoverPresentationController()->setBarButtonItem(&sender);
  } else {
    nav->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
  }
  // The screen is presented from the same host that presentedScreen checks.
  presentationHost().presentViewController(nav, true);
}

void HomeViewController::showAlertWithTitleMessage(const std::string& title, const std::string& message) {
  auto alert = AlertController::create(title, message);
  alert->addAction({_("OK"), AlertActionStyle::Default, nullptr});
  presentViewController(alert, true);
}

namespace {

// The editor's display copy of a picture file, as it opens on this device.
std::optional<std::pair<int, int>> displayCopyPixels(const ImageCodec::FileInfo& info) {
  // The pixel size the editor wants for its display copy, worked out from the file's header, the
  // editor's opening area and the screen scale.
  return PictureFileDecode::displayCopyPixels(info, EditorViewController::openingPictureArea(),
                                              ImageContext::screenScale());
}

// A picture file decoded for the editor: the whole picture made upright, and the
// display copy when one was asked for.
struct DecodedPicture {
  // Empty until the background job fills it. The first branch of the job always sets it, and the
  // completion's dereference relies on that.
  std::optional<Result<Image>> picture;
  // Stays empty when no copy was asked for or when its decode failed.
  Image displayCopy;
};

}  // namespace

std::shared_ptr<EditorViewController> HomeViewController::openEditorWithImage(const Image& image,
                                                                              const Image& displayCopy, bool animated) {
  auto editor = EditorViewController::create(image, sharedSelf());
  // Only a non-empty copy is handed on; without one the editor works from the whole picture.
  if (displayCopy) editor->seedDisplayCopy(image, displayCopy);
  auto nav = NavigationController::create(editor);
  nav->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
  if (!presentViewController(nav, animated)) {
    // The editor never showed (another screen came first): its picture must not
    // stay on the undo stack for the next session.
    editor->withdrawUnshown();
    return nullptr;
  }
  return editor;
}

bool HomeViewController::openRecoveredPicture(const Image& image, const std::filesystem::path& originalFile) {
  // Refuses while another screen is up, or when the editor fails to show. On success the session
  // records originalFile as its source and is marked restored.
  if (presentedScreen()) return false;
  leaveIntro();
  auto editor = openEditorWithImage(image);
  if (!editor) return false;
  editor->session().setSourceFile(originalFile);
  editor->session().markRestored();
  return true;
}

Status HomeViewController::openPictureFile(const std::filesystem::path& file) {
  // The decodes the host started for this file when the program started, if any.
  const std::shared_ptr<PictureFileDecode> early =
      Device::current().screenIsWindow() ? PictureFileDecode::takeEarly(file) : nullptr;
  // Routes are tried in order. A waiting picker this screen opened takes the file, then any
  // visible picker. After that the home screen must be on a window, and while photo access is
  // undecided the file waits.
  if (auto picker = picker_.lock(); picker && picker->isWaitingForAnswer()) return picker->pickFile(file);
  if (ImagePickerController* picker = ImagePickerController::visiblePicker()) return picker->pickFile(file);
  if (!isViewLoaded() || !view()->window()) return Error{"the home screen is not shown"};
  if (photoGrid_ && !photoGrid_->isAccessSettled()) {
    // There is one slot: a second file that arrives before access settles replaces the first.
    waitingPicture_ = file;
    return ok();
  }
  if (presentedScreen()) return Error{"another screen covers the home screen"};

  // Only the header is read here, so a file that is no picture answers at once.
  const Result<ImageCodec::FileInfo> info = ImageCodec::fileInfo(file.string());
  if (!info) {
    // The user sees the alert; the host hears why.
    showAlertWithTitleMessage(_(kSorryTitle), _(kFetchFailedMessage));
    return Error{"cannot open " + file.string() + ": " + info.reason()};
  }

  // The previous decode's token is cancelled and replaced, so a first frame still on its way from
  // an older file is dropped.
  decoding_.cancel();
  decoding_ = CancelToken();
  const std::optional<std::pair<int, int>> copyPixels = displayCopyPixels(*info);
  // The first-frame path runs only on the desktop, and only when a display copy is wanted;
  // otherwise one job decodes both together.
  if (copyPixels && Device::current().screenIsWindow()) {
    openPhotoFirstFrameFirst(file, info->uprightSize, *copyPixels, early);
    return ok();
  }

  // The whole picture decodes on the background queue, and beside it the picture
  // view's copy, reduced while decoding, so a large photo is not shrunk after its
  // decode and the screen stays live meanwhile.
  const double scale = ImageContext::screenScale();
  std::weak_ptr<ViewController> weak = weak_from_this();
  BackgroundQueue::global().async(
      decoding_,
      [path = file.string(), copyPixels, scale, early] {
        DecodedPicture decoded;
        // Both decodes write into the same DecodedPicture, each to its own field.
        BackgroundQueue::global().alongside(
            [&] { decoded.picture = early ? early->wholePicture() : ImageCodec::loadFileUpright(path); },
            [&] {
              if (!copyPixels) return;
              const Result<Image> copy = ImageCodec::reducedCopy(path, copyPixels->first, copyPixels->second);
              if (copy) decoded.displayCopy = Image(copy->bitmap(), scale);
            });
        return decoded;
      },
      [weak, file, animated = !early](DecodedPicture decoded) {
        // The picture is always set by the first decode branch, so the dereference below has a
        // value.
        if (auto self = std::static_pointer_cast<HomeViewController>(weak.lock()))
          self->pictureFileDecoded(file, std::move(*decoded.picture), decoded.displayCopy, animated);
      });
  return ok();
}

// A photo opened on the desktop: what the two decodes have brought so far. Read
// and written on the main thread only.
struct HomeViewController::PhotoOpening {
  std::filesystem::path file;
  Size pictureSize;
  bool copyDone = false;
  Image displayCopy;
  std::optional<Result<Image>> picture;
  // Set only when the first-frame editor actually showed.
  std::weak_ptr<EditorViewController> editor;
  bool animated = true;
};

// When this hook is set, delivery of the whole picture is given to it as a callable, and the hook
// decides when to run it; when it is empty, the delivery runs at once.
HomeViewController::WholePictureHandOff& HomeViewController::wholePictureHandOff() {
  static WholePictureHandOff handOff;
  return handOff;
}

void HomeViewController::openPhotoFirstFrameFirst(const std::filesystem::path& file, Size pictureSize,
                                                  std::pair<int, int> copyPixels,
                                                  const std::shared_ptr<PictureFileDecode>& early) {
  // One job decodes the reduced copy first (shrunk while decoding, a fraction
  // of the time), hands it to the editor, which opens on it, and then decodes
  // the whole picture, which follows into the editor. One after the other, so
  // the whole decode does not take the processor from the first frame.
  auto opening = std::make_shared<PhotoOpening>();
  opening->file = file;
  opening->pictureSize = pictureSize;
  opening->animated = !early;
  const double scale = ImageContext::screenScale();
  std::weak_ptr<ViewController> weak = weak_from_this();
  BackgroundQueue::global().async(
      decoding_,
      [path = file.string(), copyPixels, scale, token = decoding_, weak, opening, early] {
        // The copy decoded early serves when it has the size wanted now.
        Image reduced;
        // The early copy is reused only when its pixel size equals the one wanted now; otherwise
        // the copy is decoded again.
        if (early && early->copyPixels() == copyPixels)
          reduced = early->reducedCopy();
        else if (Result<Image> decoded = ImageCodec::reducedCopy(path, copyPixels.first, copyPixels.second))
          reduced = *decoded;
        // The copy is rewrapped at the screen scale, or is an empty Image when no copy could be
        // had.
        const Image copy = reduced ? Image(reduced.bitmap(), scale) : Image();
        // Within the same job, the first frame is posted to the main thread before the whole
        // decode starts.
        RunLoop::main().async([token, weak, opening, copy] {
          // A cancelled token means a newer file or the screen's destruction has taken over, so
          // the copy is dropped.
          if (token.isCancelled()) return;
          if (auto self = std::static_pointer_cast<HomeViewController>(weak.lock()))
            self->firstFrameDecoded(opening, copy);
        });
        return early ? early->wholePicture() : ImageCodec::loadFileUpright(path);
      },
      [weak, opening](Result<Image> picture) {
        auto handOff = [weak, opening, picture = std::move(picture)]() mutable {
          if (auto self = std::static_pointer_cast<HomeViewController>(weak.lock()))
            self->wholePictureDecoded(opening, std::move(picture));
        };
        if (const WholePictureHandOff& hold = wholePictureHandOff())
          hold(std::move(handOff));
        else
          handOff();
      });
}

void HomeViewController::firstFrameDecoded(const std::shared_ptr<PhotoOpening>& opening, const Image& copy) {
  // The copy is recorded even when it goes unused, so wholePictureDecoded can tell whether a first
  // frame happened.
  opening->copyDone = true;
  opening->displayCopy = copy;
  // The whole picture came first and has opened the editor; without a copy the
  // editor waits for the whole picture.
  if (opening->picture || !copy) return;
  leaveIntro();
  auto editor =
      EditorViewController::create(EditorViewController::FirstFrame{opening->pictureSize, copy}, sharedSelf());
  auto nav = NavigationController::create(editor);
  nav->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
  // An editor that never showed holds nothing on the undo stack yet.
  if (presentViewController(nav, opening->animated)) opening->editor = editor;
}

void HomeViewController::wholePictureDecoded(const std::shared_ptr<PhotoOpening>& opening, Result<Image> picture) {
  opening->picture = picture;
  // Falls back to the ordinary path when no first frame opened an editor. For example, if the
  // reduced decode failed, displayCopy is empty, and the whole picture either opens the editor or
  // brings up the alert.
  if (!opening->copyDone || !opening->displayCopy) {
    pictureFileDecoded(opening->file, std::move(picture), opening->displayCopy, opening->animated);
    return;
  }
  // The editor shows the first frame (unless it has been cancelled since).
  const std::shared_ptr<EditorViewController> editor = opening->editor.lock();
  // The first-frame editor was closed or never showed, so the picture is dropped.
  if (!editor) return;
  if (picture) {
    editor->receivePicture(*picture);
    return;
  }
  // The failure is logged and the editor is told; the alert comes through the editor's callback.
  logError("cannot open " + opening->file.string(), picture.error());
  std::weak_ptr<ViewController> weak = weak_from_this();
  editor->pictureCouldNotBeDecoded([weak] {
    if (auto self = std::static_pointer_cast<HomeViewController>(weak.lock()))
      self->showAlertWithTitleMessage(kSorryTitle, kFetchFailedMessage);
  });
}

void HomeViewController::pictureFileDecoded(const std::filesystem::path& file, Result<Image> picture,
                                            const Image& displayCopy, bool animated) {
  // A failed decode shows the alert and logs the file name with the reason, and the intro stays.
  if (!picture) {
    showAlertWithTitleMessage(_(kSorryTitle), _(kFetchFailedMessage));
    logError("cannot open " + file.string(), picture.error());
    return;
  }
  // As a picture the picker returned: the intro is done, the picture goes
  // upright into the editor.
  leaveIntro();
  if (auto editor = openEditorWithImage(*picture, displayCopy, animated)) editor->session().setSourceFile(file);
}

void HomeViewController::photoAccessSettled() {
  if (!waitingPicture_) return;
  // The file is moved out and the slot cleared before the call, so if access is still undecided,
  // openPictureFile can park the file again without it being cleared afterwards.
  const std::filesystem::path file = std::move(*waitingPicture_);
  waitingPicture_.reset();
  // A file that cannot be read says so with the "We're Sorry" alert.
  (void)openPictureFile(file);
}

// ---- The photo grid ----

void HomeViewController::collectionViewDidSelectItemAtIndexPath(const PhotoAsset& asset) {
  const double scale = Device::current().screenScale();
  // The request size is in pixels: a 390 × 844 view at scale 3 asks for 1170 × 2532.
  const Size target{scale * view()->frame().width(), scale * view()->frame().height()};
  std::weak_ptr<ViewController> weak = weak_from_this();
  photoGrid_->imageManager().requestImageForAsset(
      asset, target, ImageContentMode::AspectFit, {},
      [weak, asset, target](const Image& image, const ImageRequestInfo& info) {
        auto self = std::static_pointer_cast<HomeViewController>(weak.lock());
        // Degraded results are skipped, and only a final result acts.
        if (!self || info.degraded) return;
        if (image) {
          if (auto editor = self->openEditorWithImage(fixOrientation(image)))
            editor->session().setSourceFile(asset.path);
          return;
        }
        // A missing image that is local is a plain failure; one that is not local offers a
        // download.
        if (!info.notLocal) {
          self->showAlertWithTitleMessage(_(kSorryTitle), _(kFetchFailedMessage));
          return;
        }
        auto alert = AlertController::create(_(kOnlineTitle), _(kOnlineMessage));
        alert->addAction({_("Cancel"), AlertActionStyle::Destructive, nullptr});
        // The action captures the asset and size by value and the screen weakly. The loader shows
        // before the request starts.
        alert->addAction({_("Download"), AlertActionStyle::Default, [weak, asset, target](const AlertAction&) {
                            auto home = std::static_pointer_cast<HomeViewController>(weak.lock());
                            if (!home) return;
                            home->showLoader();
                            home->downloadImageFromCloudTargetSize(asset, target);
                          }});
        self->presentViewController(alert, true);
      });
}

void HomeViewController::showLoader() {
  // The reference to any earlier HUD is dropped before a new one shows on the host's view.
  hud_.reset();
  View& host = *presentationHost().view();
  hud_ = ProgressHud::showHUDAddedTo(host, true);
  hud_->setLabelText(_(kDownloadingText));
}

void HomeViewController::hideLoader() {
  if (!hud_) return;
  // hud_ is emptied first, so a second call returns at once.
  std::shared_ptr<ProgressHud> hud = std::move(hud_);
  hud->hideAnimated(true);
}

void HomeViewController::downloadImageFromCloudTargetSize(const PhotoAsset& asset, Size targetSize) {
  std::weak_ptr<ViewController> weak = weak_from_this();
  ImageRequestOptions options;
  options.networkAccessAllowed = true;
  options.progressHandler = [weak](double progress, const std::string& error) {
    // Progress reports that carry an error are ignored.
    if (!error.empty()) return;
    RunLoop::main().async([weak, progress] {
      auto self = std::static_pointer_cast<HomeViewController>(weak.lock());
      // Progress is applied on the main thread and capped at 1.0.
      if (self && self->hud_) self->hud_->setProgress(std::min(progress, 1.0));
    });
  };
  photoGrid_->imageManager().requestImageForAsset(
      asset, targetSize, ImageContentMode::AspectFit, options,
      [weak](const Image& image, const ImageRequestInfo& info) {
        auto self = std::static_pointer_cast<HomeViewController>(weak.lock());
        if (!self) return;
        // The loader is hidden on success and on failure alike.
        self->hideLoader();
        if (image) {
          self->openEditorWithImage(fixOrientation(image));
          return;
        }
        // The manager's own error text is shown when there is one, and the generic download
        // message otherwise.
        self->showAlertWithTitleMessage(_(kSorryTitle), info.error.empty() ? _(kDownloadFailedMessage) : info.error);
      });
}

// ---- ImagePickerControllerDelegate ----

void HomeViewController::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                                            const ImagePickerMediaInfo& info) {
  std::weak_ptr<ViewController> weak = weak_from_this();
  if (!info.originalImage) {
    // A file that is no picture: nothing to edit, the intro stays as it was.
    picker.dismissViewController(true, [weak] {
      if (auto self = std::static_pointer_cast<HomeViewController>(weak.lock()))
        self->showAlertWithTitleMessage(_(kSorryTitle), _(kFetchFailedMessage));
    });
    // The popover reference is dropped on this path as on the success path.
    popOver_.reset();
    return;
  }
  leaveIntro();
  // The picture is made upright before the picker closes, and the editor opens in the dismissal's
  // completion, once the picker has gone.
  const Image upright = fixOrientation(info.originalImage);
  picker.dismissViewController(true, [weak, upright] {
    if (auto self = std::static_pointer_cast<HomeViewController>(weak.lock())) self->openEditorWithImage(upright);
  });
  popOver_.reset();
}

void HomeViewController::imagePickerControllerDidCancel(ImagePickerController& picker) {
  picker.dismissViewController(true);
  // The popover is gone with the picker; holding on to it would keep the picker.
  popOver_.reset();
}

// ---- PopoverPresentationControllerDelegate ----

void HomeViewController::popoverPresentationControllerWillRepositionPopoverToRectInView(PopoverPresentationController&,
                                                                                        Rect& rect, View*& anchor) {
  View& root = *view();
  View* gallery = root.viewWithTag(kGalleryTag);
  if (!gallery) return;
  // The arrow points at a 1 × 1 rectangle at the top centre of the library button, in root view
  // coordinates; for a 60-wide button that is x 30.
  rect = gallery->convertRectToView({gallery->bounds().width() / 2, 0, 1, 1}, &root);
  anchor = &root;
}

void HomeViewController::popoverPresentationControllerDidDismissPopover(PopoverPresentationController&) {
  popOver_.reset();
}

// ---- ScreenshotDelegate ----

void HomeViewController::getScreenshotOfWebviewWithImage(WebViewController& sender, const Image& image) {
  std::weak_ptr<ViewController> weak = weak_from_this();
  // The editor opens only after the web screen has been dismissed.
  sender.dismissViewController(true, [weak, image] {
    if (auto self = std::static_pointer_cast<HomeViewController>(weak.lock()))
      self->openEditorWithImage(fixOrientation(image));
  });
}

// ---- EditorViewControllerDelegate ----

void HomeViewController::editImageDoneActionResultImage(EditorViewController*, const Image&) {
  // A finished edit may bring up the rating prompt; a cancelled edit does nothing.
  DisplayReviewController();
}

void HomeViewController::editImageCancelAction(EditorViewController*) {}

void HomeViewController::DisplayReviewController() {
  // A rating prompt that comes up by itself is a phone's habit: the desktop
  // never asks (the settings' "Rate us" row stays).
  if (Device::current().screenIsWindow()) return;
  // The rating prompt shows the app's name and icon (drawn when first needed,
  // not at start).
  ReviewPrompt::setAppIdentity("Lorvane", Artwork::named("AppIcon"));
  ReviewPrompt::requestReview();
}

}  // namespace lv
