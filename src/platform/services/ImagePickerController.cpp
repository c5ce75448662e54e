/*
 * Runs a picker navigation stack that shows either a camera screen or a plain content screen, and
 * turns the user's choice into one delegate answer. A process-wide native file chooser, when
 * installed, is asked once when the picker first appears off the camera screen, and its answer
 * becomes pickFile or cancel. pickFile, pickImage and cancel each refuse unless the picker is
 * presented, not being dismissed and not yet answered; they then mark it answered and call the
 * delegate, or dismiss the picker when there is none. The default delegate methods just dismiss.
 */
#include "platform/services/ImagePickerController.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/ImageCodec.h"
#include "platform/services/CameraSource.h"
#include "platform/services/ImagePickerCameraScreen.h"
#include "platform/services/PhotoLibrary.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ControlStyle.h"
#include "platform/ui/Label.h"

namespace lv {

namespace {

// One chooser shared by every picker, empty until a host installs one.
ImagePickerController::NativeChooser& nativeChooser() {
  static ImagePickerController::NativeChooser chooser;
  return chooser;
}

std::string titleFor(ImagePickerControllerSourceType type) {
  return type == ImagePickerControllerSourceType::Camera ? "Camera" : "Photos";
}

// The picker's own screen: what shows while the user chooses (behind a native
// chooser, or alone in the headless host).
class ImagePickerContentController : public ViewController {
 public:
  explicit ImagePickerContentController(ImagePickerController& picker) : picker_(&picker) {}

  void viewDidLoad() override {
    View& root = *view();
    root.setBackgroundColor(Color::fromBytes(28, 28, 30));

    auto cancel = BarButtonItem::withTitle("Cancel", BarButtonItemStyle::Plain, [this](BarButtonItem&) {
      // A tap after the answer finds nothing left to cancel.
      if (picker_->isWaitingForAnswer()) logIfFailed(picker_->cancel(), "image picker");
    });
    navigationItem().setRightBarButtonItem(cancel);

    const Rect b = root.bounds();
    // Leaves a 20-point margin on each side and never gives a negative width on a narrow root.
    const double width = std::max(0.0, b.width() - 40);
    heading_ = Label::create();
    heading_->setFont(Font::boldSystemFont(20));
    heading_->setTextAlignment(TextAlignment::Center);
    heading_->setNumberOfLines(0);
    hint_ = Label::create();
    hint_->setFont(Font::systemFont(14));
    hint_->setTextColor(ControlStyle::systemGrey());
    hint_->setTextAlignment(TextAlignment::Center);
    hint_->setNumberOfLines(0);
    // The labels start with height 0; placeTexts sizes and centres them once their texts are set,
    // and the flexible margins keep them placed when the root resizes.
    for (Label* label : {heading_.get(), hint_.get()}) {
      label->setFrame({20, 0, width, 0});
      label->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin |
                                 Autoresizing::FlexibleBottomMargin);
    }
    root.addSubview(heading_);
    root.addSubview(hint_);
    updateTexts();
  }

  void viewDidLayoutSubviews() override { placeTexts(); }

  // Does nothing until viewDidLoad has made the labels, since setSourceType may call it earlier.
  void updateTexts() {
    if (!heading_) return;
    setTitle(titleFor(picker_->sourceType()));
    heading_->setText(picker_->sourceType() == ImagePickerControllerSourceType::Camera ? "No camera"
                                                                                       : "Choose a picture");
    // The hint names the library folder only when no native chooser is there to show the pictures.
    hint_->setText(ImagePickerController::hasNativeChooser() ? "Pick a picture in the file chooser."
                                                             : "Pictures from " + PhotoLibrary::folder().string());
    placeTexts();
  }

 private:
  // Centres both labels as one block on the root's middle; for example, heights 24 and 17 with the
  // 8-point gap make a 49-point block whose top is midY − 24.5, rounded.
  void placeTexts() {
    View& root = *view();
    const Rect b = root.bounds();
    const double width = std::max(0.0, b.width() - 40);
    const double h1 = heading_->sizeThatFits(width).height;
    const double h2 = hint_->sizeThatFits(width).height;
    const double gap = 8;
    const double top = std::round(b.midY() - (h1 + gap + h2) / 2);
    heading_->setFrame({20, top, width, h1});
    hint_->setFrame({20, top + h1 + gap, width, h2});
  }

  ImagePickerController* picker_;  // owns this screen
  std::shared_ptr<Label> heading_;
  std::shared_ptr<Label> hint_;
};

}  // namespace

void ImagePickerControllerDelegate::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                                                       const ImagePickerMediaInfo&) {
  picker.dismissViewController(true);
}

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController& picker) {
  picker.dismissViewController(true);
}

// Starts on the content screen, titled for the default source type.
ImagePickerController::ImagePickerController() {
  pushViewController(std::make_shared<ImagePickerContentController>(*this), false);
  topViewController()->setTitle(titleFor(sourceType_));
}

ImagePickerController::~ImagePickerController() = default;

// Only the camera depends on hardware; every other source counts as available.
bool ImagePickerController::isSourceTypeAvailable(ImagePickerControllerSourceType type) {
  return type != ImagePickerControllerSourceType::Camera || CameraSources::isAvailable();
}

void ImagePickerController::setNativeChooser(NativeChooser chooser) { nativeChooser() = std::move(chooser); }
bool ImagePickerController::hasNativeChooser() { return static_cast<bool>(nativeChooser()); }

// Only a top view controller that is a picker still waiting for an answer counts; an answered or
// dismissing picker gives nullptr.
ImagePickerController* ImagePickerController::visiblePicker() {
  auto* picker = dynamic_cast<ImagePickerController*>(Application::shared().topViewController());
  return picker && picker->isWaitingForAnswer() ? picker : nullptr;
}

void ImagePickerController::setSourceType(ImagePickerControllerSourceType type) {
  sourceType_ = type;
  // The camera screen shows only when it is asked for and a camera exists; a camera request
  // without one shows the content screen with "No camera".
  const bool camera = type == ImagePickerControllerSourceType::Camera && CameraSources::isAvailable();
  // The stack is rebuilt only when the kind of screen changes, so a switch between other sources
  // keeps the same content screen.
  if (camera != showsCamera_) {
    showsCamera_ = camera;
    if (camera) {
      setViewControllers({std::make_shared<ImagePickerCameraScreen>(*this)});
      setNavigationBarHidden(true);
    } else {
      setViewControllers({std::make_shared<ImagePickerContentController>(*this)});
      setNavigationBarHidden(false);
    }
  }
  if (camera) return;
  // With the camera screen off, the first view controller is a content screen, put there by the
  // constructor or by the branch above.
  auto* content = static_cast<ImagePickerContentController*>(viewControllers().front().get());
  content->setTitle(titleFor(type));
  content->updateTexts();
}

bool ImagePickerController::isWaitingForAnswer() const {
  // A picker that is answered, not presented, or being dismissed refuses answers.
  return !answered_ && presentingViewController() != nullptr && !isBeingDismissed();
}

Status ImagePickerController::pickFile(const std::filesystem::path& file) {
  if (!isWaitingForAnswer()) return Error{"the picker is not waiting for a picture"};
  // Marked answered before the delegate runs, so any second answer during or after it is refused.
  answered_ = true;
  ImagePickerMediaInfo info;
  info.referenceURL = file;
  // A load failure still reaches the delegate, with errorReason set and no image, and the caller
  // also gets an error.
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

void ImagePickerController::viewDidAppear(bool animated) {
  NavigationController::viewDidAppear(animated);
  // Asked at most once per picker, only when a chooser is installed, and never on the camera
  // screen.
  if (chooserAsked_ || !nativeChooser() || showsCamera_) return;
  chooserAsked_ = true;
  ImagePickerRequest request;
  request.sourceType = sourceType_;
  request.startFolder = PhotoLibrary::folder();
  // Weak, so a chooser that answers after the picker is gone does nothing.
  std::weak_ptr<ViewController> weak = weak_from_this();
  nativeChooser()(request, [weak](std::optional<std::filesystem::path> file) {
    auto self = std::static_pointer_cast<ImagePickerController>(weak.lock());
    if (!self) return;
    // An unreadable file also reaches the delegate, which tells the user why.
    if (file)
      logIfFailed(self->pickFile(*file), "image picker");
    else
      logIfFailed(self->cancel(), "image picker");
  });
}

}  // namespace lv
