#pragma once
// The image picker's camera: a live preview fills the screen, with a bar along
// the bottom holding "Cancel" and the shutter ("Take Picture"). A shot waits for
// the camera's next frame (in real time, up to kShutterWaitSeconds) and shows it
// for review, with "Retake" and "Use Photo" in the bar. "Use Photo" answers the
// picker with the shot at the camera's full stream size; "Cancel" answers it with
// "cancelled".
//
// A camera that refuses to start, is busy in another program, goes away while
// streaming or sends no frame for a shot brings up an alert; its "OK" cancels the
// picker, so the user is back where the picker was opened.

#include <memory>

#include "platform/core/Translate.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ViewController.h"

namespace lv {

class Button;
class CameraStream;
class ImagePickerController;
class ImageView;
class View;

class ImagePickerCameraScreen : public ViewController {
 public:
  static constexpr double kShutterWaitSeconds = 3.0;
  static constexpr double kBarHeight = 96;
  static constexpr double kShutterSide = 66;
  static constexpr const char* kFailureTitle = N_("Camera Unavailable");

  explicit ImagePickerCameraScreen(ImagePickerController& picker);
  ~ImagePickerCameraScreen() override;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // The user's actions.
  void takePicture();
  void retake();
  void usePhoto();
  void cancel();

  // Whether a shot waits for review.
  bool isReviewing() const { return static_cast<bool>(shot_); }
  const Image& shot() const { return shot_; }
  // The running camera, if any.
  CameraStream* stream() const { return stream_.get(); }
  ImageView* preview() const { return preview_.get(); }

 private:
  void startCamera();
  // Lets the camera go, without holding up the main thread.
  void stopCamera();
  void showFailure(const std::string& message);
  void showControls();

  ImagePickerController* picker_;  // owns this screen
  std::shared_ptr<CameraStream> stream_;
  Image shot_;
  bool started_ = false;
  bool failed_ = false;
  std::shared_ptr<ImageView> preview_;
  std::shared_ptr<View> bar_;
  std::shared_ptr<Button> cancel_;
  std::shared_ptr<Button> shutter_;
  std::shared_ptr<Button> retake_;
  std::shared_ptr<Button> usePhoto_;
};

}  // namespace lv
