/*
 * Chooses the picker's first screen from its source, answers the delegate once per presentation,
 * and connects to a native chooser that the host installs. pickFile, pickImage and cancel each
 * first check isWaitingForAnswer and set answered_, so every later answer fails. While the
 * delegate runs they hold a strong reference, and with no delegate they fall back to an animated
 * dismiss. browse keeps browsing_ set until the chooser answers, and it reaches the picker through
 * a weak pointer, so a picker already released by then is skipped. setSourceType rebuilds the root
 * screen and hides the navigation bar only over the camera screen.
 */
#include "platform/screens/ImagePickerController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/Translate.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/screens/ImagePickerCameraScreen.h"
#include "platform/screens/PhotoPickerAlbumsScreen.h"
#include "platform/services/CameraSource.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ControlStyle.h"
#include "platform/ui/Label.h"

namespace lv {

namespace {

// A function-local static holds one chooser that every picker shares. It is built on first use, so
// setNativeChooser works before any picker exists.
ImagePickerController::NativeChooser& nativeChooser() {
  static ImagePickerController::NativeChooser chooser;
  return chooser;
}

// What the picker shows for the camera on a device without one.
class NoCameraScreen : public ViewController {
 public:
  explicit NoCameraScreen(ImagePickerController& picker) : picker_(&picker) { setTitle(_("Camera")); }

  void viewDidLoad() override {
    View& root = *view();
    root.setBackgroundColor(Color::fromBytes(28, 28, 30));
    navigationItem().setRightBarButtonItem(
        BarButtonItem::withTitle(_("Cancel"), BarButtonItemStyle::Plain, [this](BarButtonItem&) {
          // A tap after the answer finds nothing left to cancel.
          if (picker_->isWaitingForAnswer()) logIfFailed(picker_->cancel(), "image picker");
        }));
    heading_ = Label::create();
    heading_->setFont(Font::boldSystemFont(20));
    heading_->setTextAlignment(TextAlignment::Center);
    heading_->setText(_("No camera"));
    root.addSubview(heading_);
  }

  void viewDidLayoutSubviews() override {
    const Rect b = view()->bounds();
    // The heading is inset 20 points on each side. The clamp keeps the width at zero, not
    // negative, when the view is narrower than 40 points.
    const double width = std::max(0.0, b.width() - 40);
    const double h = heading_->sizeThatFits(width).height;
    // The heading is centred vertically and rounded to whole points: with a bounds height of 600
    // and h of 24, y is 300 - 12 = 288.
    heading_->setFrame({20, std::round(b.midY() - h / 2), width, h});
  }

 private:
  ImagePickerController* picker_;  // owns this screen
  std::shared_ptr<Label> heading_;
};

}  // namespace

void ImagePickerControllerDelegate::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                                                       const ImagePickerMediaInfo&) {
  picker.dismissViewController(true);
}

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController& picker) {
  picker.dismissViewController(true);
}

// The source is still the default PhotoLibrary at this point and showsCamera_ is false, so the
// first root is the albums screen. setSourceType replaces it.
ImagePickerController::ImagePickerController() { pushViewController(makeRootScreen(), false); }

std::shared_ptr<ViewController> ImagePickerController::makeRootScreen() {
  // Every source other than Camera gets the albums screen, SavedPhotosAlbum included. Camera gets
  // the camera screen only when setSourceType found a camera on the device.
  if (sourceType_ != ImagePickerControllerSourceType::Camera) return std::make_shared<PhotoPickerAlbumsScreen>(*this);
  if (showsCamera_) return std::make_shared<ImagePickerCameraScreen>(*this);
  return std::make_shared<NoCameraScreen>(*this);
}

ImagePickerController::~ImagePickerController() = default;

bool ImagePickerController::isSourceTypeAvailable(ImagePickerControllerSourceType type) {
  return type != ImagePickerControllerSourceType::Camera || CameraSources::isAvailable();
}

void ImagePickerController::setNativeChooser(NativeChooser chooser) { nativeChooser() = std::move(chooser); }
bool ImagePickerController::hasNativeChooser() { return static_cast<bool>(nativeChooser()); }

ImagePickerController* ImagePickerController::visiblePicker() {
  auto* picker = dynamic_cast<ImagePickerController*>(Application::shared().topViewController());
  // A picker on top that has already answered, or is being dismissed, counts as no picker.
  return picker && picker->isWaitingForAnswer() ? picker : nullptr;
}

void ImagePickerController::setSourceType(ImagePickerControllerSourceType type) {
  // Setting the same type again returns early, so the root screen and anything pushed on it are
  // kept.
  if (type == sourceType_) return;
  sourceType_ = type;
  showsCamera_ = type == ImagePickerControllerSourceType::Camera && CameraSources::isAvailable();
  setViewControllers({makeRootScreen()});
  // The bar stays visible over NoCameraScreen, because its only way out is the "Cancel" in that
  // bar.
  setNavigationBarHidden(showsCamera_);
}

bool ImagePickerController::isWaitingForAnswer() const {
  // All three must hold: no answer given yet, currently presented, and not already on its way out.
  return !answered_ && presentingViewController() != nullptr && !isBeingDismissed();
}

Status ImagePickerController::pickFile(const std::filesystem::path& file) {
  if (!isWaitingForAnswer()) return Error{"the picker is not waiting for a picture"};
  // The flag is set before the delegate is called, so an answer made again from inside the
  // delegate fails.
  answered_ = true;
  ImagePickerMediaInfo info;
  info.referenceURL = file;
  Result<Image> loaded = ImageCodec::loadFile(file.string());
  if (loaded)
    info.originalImage = *loaded;
  else
    info.errorReason = loaded.reason();
  // The delegate may drop the last reference to the picker (by dismissing it).
  auto keep = shared_from_this();
  if (delegate_)
    delegate_->imagePickerControllerDidFinishPickingMediaWithInfo(*this, info);
  else
    dismissViewController(true);
  // The delegate has already been told through errorReason. The same reason comes back here for
  // callers that log it.
  if (!loaded) return Error{"cannot open " + file.string() + ": " + loaded.reason()};
  return ok();
}

Status ImagePickerController::pickImage(const Image& picture) {
  if (!isWaitingForAnswer()) return Error{"the picker is not waiting for a picture"};
  answered_ = true;
  ImagePickerMediaInfo info;
  info.originalImage = picture;
  auto keep = shared_from_this();
  if (delegate_)
    delegate_->imagePickerControllerDidFinishPickingMediaWithInfo(*this, info);
  else
    dismissViewController(true);
  return ok();
}

Status ImagePickerController::cancel() {
  if (!isWaitingForAnswer()) return Error{"the picker is not waiting for an answer"};
  answered_ = true;
  auto keep = shared_from_this();
  if (delegate_)
    delegate_->imagePickerControllerDidCancel(*this);
  else
    dismissViewController(true);
  return ok();
}

Status ImagePickerController::browse() {
  // The checks run in this order, so a host without a chooser always gets that reason first.
  if (!nativeChooser()) return Error{"there is no file chooser here"};
  if (browsing_) return Error{"the file chooser is already open"};
  if (!isWaitingForAnswer()) return Error{"the picker is not waiting for a picture"};
  // The flag is set before the chooser is called because the chooser may answer at once. Its
  // callback then clears the flag; setting it afterwards would leave it stuck at true.
  browsing_ = true;
  ImagePickerRequest request;
  request.sourceType = sourceType_;
  // When HOME is unset or empty, startFolder stays empty.
  if (const char* home = std::getenv("HOME"); home && *home) request.startFolder = home;
  // The answer may come after the picker has been dismissed and released, so only a weak reference
  // is kept.
  std::weak_ptr<ViewController> weak = weak_from_this();
  nativeChooser()(request, [weak](std::optional<std::filesystem::path> file) {
    auto self = std::static_pointer_cast<ImagePickerController>(weak.lock());
    if (!self) return;
    self->browsing_ = false;
    // Cancelling the chooser leaves the picker as it was; an unreadable file also
    // reaches the delegate, which tells the user why.
    if (file) logIfFailed(self->pickFile(*file), "image picker");
  });
  return ok();
}

}  // namespace lv
