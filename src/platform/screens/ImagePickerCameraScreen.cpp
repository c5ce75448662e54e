/*
 * Shows a live camera preview with a shutter, then a review of the taken picture with Retake and
 * Use Photo, and ends by handing the picker a photo or a cancel. showControls swaps the two button
 * sets according to isReviewing(). startCamera opens a CameraStream whose callbacks hold the
 * screen only weakly. stopCamera releases the stream on the background queue. Any failure stops
 * the camera and shows one alert whose OK cancels the picker.
 */
#include "platform/screens/ImagePickerCameraScreen.h"

#include <iostream>

#include "platform/core/Translate.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"
#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/Device.h"
#include "platform/screens/ImagePickerController.h"
#include "platform/services/CameraStream.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace lv {

namespace {

// The round white shutter: a ring around a disc that greys while pressed.
class ShutterButton : public Button {
 public:
  ShutterButton() { setAccessibilityLabel(_("Take Picture")); }
  std::string kindName() const override { return "ShutterButton"; }

 protected:
  // The 4-point ring on an oval inset by 2 reaches exactly the bounds. The disc inset by 8 leaves
  // a 4-point gap inside it, so a 70-wide button gets a 54-wide disc.
  void draw(GraphicsContext& gc, const Rect&) override {
    const Rect b = bounds();
    gc.setStrokeColor(Color(1, 1, 1, 1));
    gc.setLineWidth(4);
    gc.strokePath(Path::oval(b.inset(2, 2)));
    gc.setFillColor(isHighlighted() ? Color(0.7, 0.7, 0.7, 1) : Color(1, 1, 1, 1));
    gc.fillPath(Path::oval(b.inset(8, 8)));
  }
};

std::shared_ptr<Button> barButton(const std::string& title) {
  auto button = Button::create(ButtonType::Custom);
  button->setTitle(title);
  button->setTitleColor(Color(1, 1, 1, 1));
  button->setTitleFont(Font::systemFont(18));
  return button;
}

}  // namespace

ImagePickerCameraScreen::ImagePickerCameraScreen(ImagePickerController& picker) : picker_(&picker) {}

ImagePickerCameraScreen::~ImagePickerCameraScreen() { stopCamera(); }

void ImagePickerCameraScreen::viewDidLoad() {
  View& root = *view();
  root.setBackgroundColor(Color(0, 0, 0, 1));

  preview_ = ImageView::create(root.bounds());
  preview_->setContentMode(ContentMode::ScaleAspectFit);
  preview_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  root.addSubview(preview_);

  bar_ = View::create();
  bar_->setBackgroundColor(Color(0, 0, 0, 0.5));
  root.addSubview(bar_);

  cancel_ = barButton(_("Cancel"));
  cancel_->addTarget(ControlEvent::TouchUpInside, [this] { cancel(); });
  retake_ = barButton(_("Retake"));
  retake_->addTarget(ControlEvent::TouchUpInside, [this] { retake(); });
  usePhoto_ = barButton(_("Use Photo"));
  usePhoto_->addTarget(ControlEvent::TouchUpInside, [this] { usePhoto(); });
  shutter_ = std::make_shared<ShutterButton>();
  shutter_->addTarget(ControlEvent::TouchUpInside, [this] { takePicture(); });
  for (const auto& b : {cancel_, shutter_, retake_, usePhoto_}) bar_->addSubview(b);
  showControls();
}

// The bar grows by the bottom safe-area inset, but the buttons centre in its top kBarHeight, so
// they stay clear of the inset. Cancel and Retake share one frame because only one of them is
// shown at a time.
void ImagePickerCameraScreen::viewDidLayoutSubviews() {
  const Rect b = view()->bounds();
  const double inset = Device::current().safeAreaInsets().bottom;
  const double barHeight = kBarHeight + inset;
  bar_->setFrame({0, b.height() - barHeight, b.width(), barHeight});
  const double mid = kBarHeight / 2;
  shutter_->setFrame({b.width() / 2 - kShutterSide / 2, mid - kShutterSide / 2, kShutterSide, kShutterSide});
  const double w = 110, h = 44;
  cancel_->setFrame({8, mid - h / 2, w, h});
  retake_->setFrame({8, mid - h / 2, w, h});
  usePhoto_->setFrame({b.width() - 8 - w, mid - h / 2, w, h});
}

void ImagePickerCameraScreen::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  // viewDidAppear may run more than once. The camera opens only the first time, and retake()
  // restarts it itself.
  if (started_) return;
  started_ = true;
  startCamera();
}

void ImagePickerCameraScreen::showControls() {
  const bool reviewing = isReviewing();
  cancel_->setHidden(reviewing);
  shutter_->setHidden(reviewing);
  retake_->setHidden(!reviewing);
  usePhoto_->setHidden(!reviewing);
}

void ImagePickerCameraScreen::startCamera() {
  auto opened = CameraStream::open();
  if (!opened) {
    std::cerr << "lorvane: camera: " << opened.reason() << "\n";
    showFailure(CameraStream::messageFor(CameraFailure::Unavailable));
    return;
  }
  stream_ = *opened;
  // The weak reference keeps the stream's callbacks from holding the screen alive. A frame that
  // arrives after the shot or after the stream is dropped is ignored.
  std::weak_ptr<ViewController> weak = weak_from_this();
  stream_->setOnFrame([weak] {
    auto self = std::static_pointer_cast<ImagePickerCameraScreen>(weak.lock());
    if (self && self->stream_ && !self->isReviewing()) self->preview_->setImage(self->stream_->latestFrame());
  });
  stream_->setOnFailure([weak](const CameraStream::Failure& failure) {
    auto self = std::static_pointer_cast<ImagePickerCameraScreen>(weak.lock());
    if (!self) return;
    std::cerr << "lorvane: camera: " << failure.detail << "\n";
    self->showFailure(CameraStream::messageFor(failure.kind));
  });
}

void ImagePickerCameraScreen::stopCamera() {
  if (!stream_) return;
  // Stopping joins the camera's threads, which may take a moment on a real camera.
  BackgroundQueue::global().async([stream = std::move(stream_)]() mutable { stream.reset(); });
  stream_.reset();
}

// failed_ keeps a second failure from showing a second alert, while the stream is still stopped
// every time. The OK action uses the picker only if the screen still exists.
void ImagePickerCameraScreen::showFailure(const std::string& message) {
  stopCamera();
  if (failed_) return;
  failed_ = true;
  preview_->setImage({});
  auto alert = AlertController::create(_(kFailureTitle), message);
  ImagePickerController* picker = picker_;
  std::weak_ptr<ViewController> weak = weak_from_this();
  alert->addAction({_("OK"), AlertActionStyle::Default, [weak, picker](const AlertAction&) {
                      if (weak.lock()) logIfFailed(picker->cancel(), "closing the camera");
                    }});
  presentViewController(alert, true);
}

// On success the camera stops, the still replaces the live preview and the controls switch to
// review. A failed capture goes to the failure alert instead.
void ImagePickerCameraScreen::takePicture() {
  if (!stream_ || isReviewing()) return;
  Result<Image> shot = stream_->captureNextFrame(kShutterWaitSeconds);
  if (!shot) {
    showFailure(shot.reason());
    return;
  }
  shot_ = *shot;
  stopCamera();
  preview_->setImage(shot_);
  showControls();
}

// Clears the shot and preview and returns to the shutter controls. It then opens a fresh stream,
// because takePicture stopped the old one.
void ImagePickerCameraScreen::retake() {
  if (!isReviewing()) return;
  shot_ = {};
  preview_->setImage({});
  showControls();
  startCamera();
}

// A failure to hand over the photo is only logged, and the screen stays in review.
void ImagePickerCameraScreen::usePhoto() {
  if (!isReviewing()) return;
  logIfFailed(picker_->pickImage(shot_), "handing over the photo");
}

void ImagePickerCameraScreen::cancel() {
  stopCamera();
  logIfFailed(picker_->cancel(), "closing the camera");
}

}  // namespace lv
