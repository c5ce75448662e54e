#pragma once
// The platform's picture picker: a screen that lets the user choose one picture
// (from the photo library, or from the camera when the device has one) and hands
// it to its delegate, or reports that the user cancelled.
//
// The picker is presented like any screen (full screen on a phone, in a popover
// on a pad). For the photo library it shows the library's albums, each a grid
// of its pictures newest first (PhotoPickerAlbumsScreen.h,
// PhotoPickerGridScreen.h); a tap on a picture is the answer, "Cancel" cancels.
// Where the host installs a native chooser (the desktop's file dialog), the
// albums screen also offers "Browse…": the chooser opens for a picture anywhere
// on disk and the chosen file is the answer, while cancelling the chooser
// leaves the picker open. A picture file handed over through pickFile (a
// script's `open FILE`) is an answer too.
// With the camera as source on a device that has one (CameraSource.h), the
// picker shows the camera instead, in every host (ImagePickerCameraScreen.h):
// a live preview, the shutter, the review of the shot, and "Use Photo" answers
// with the shot.
//
// The picker never dismisses itself while it has a delegate: the delegate does
// that, as on the platform.
//
//   auto picker = ImagePickerController::create();
//   picker->setSourceType(ImagePickerControllerSourceType::PhotoLibrary);
//   picker->setDelegate(this);
//   presentViewController(picker, true);

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Result.h"
#include "platform/core/Translate.h"
#include "platform/graphics/Image.h"
#include "platform/ui/NavigationController.h"

namespace lv {

class ImagePickerController;

// The platform's numbering.
enum class ImagePickerControllerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

// What the picker hands back for a chosen item.
struct ImagePickerMediaInfo {
  // The picture as the file holds it, with the file's orientation code (not made
  // upright). No picture when the chosen file could not be read as one.
  Image originalImage;
  // The file that was chosen (none for a camera shot).
  std::filesystem::path referenceURL;
  // Why there is no picture (empty when there is one).
  std::string errorReason;
};

// Optional operations, by the convention written at TextFieldDelegate. A delegate
// that does not take an answer leaves the platform's own handling: the picker
// dismisses itself (animated).
class ImagePickerControllerDelegate {
 public:
  virtual ~ImagePickerControllerDelegate() = default;
  virtual void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                                  const ImagePickerMediaInfo& info);
  virtual void imagePickerControllerDidCancel(ImagePickerController& picker);
};

// What the host's native chooser is asked for.
struct ImagePickerRequest {
  ImagePickerControllerSourceType sourceType = ImagePickerControllerSourceType::PhotoLibrary;
  // Where a file chooser opens: the user's home folder.
  std::filesystem::path startFolder;
};

class ImagePickerController : public NavigationController {
 public:
  static constexpr const char* kBrowseTitle = N_("Browse\u2026");

  // The chooser's answer: the chosen file, or nothing when the user cancelled.
  using ChooserAnswer = std::function<void(std::optional<std::filesystem::path> file)>;
  // A native chooser: shows itself for `request` and calls `answer` exactly once,
  // on the main thread (later is fine).
  using NativeChooser = std::function<void(const ImagePickerRequest& request, ChooserAnswer answer)>;

  ImagePickerController();
  ~ImagePickerController() override;

  static std::shared_ptr<ImagePickerController> create() { return std::make_shared<ImagePickerController>(); }

  // Whether the device offers the source: the photo library always; the camera
  // when the camera source has one (CameraSource.h).
  static bool isSourceTypeAvailable(ImagePickerControllerSourceType type);

  // Installed by a host that has a native chooser; an empty function removes it.
  static void setNativeChooser(NativeChooser chooser);
  static bool hasNativeChooser();

  // The picker on top of the application's screens that waits for an answer, or
  // nullptr.
  static ImagePickerController* visiblePicker();

  ImagePickerControllerSourceType sourceType() const { return sourceType_; }
  void setSourceType(ImagePickerControllerSourceType type);

  // Not owned.
  ImagePickerControllerDelegate* delegate() const { return delegate_; }
  void setDelegate(ImagePickerControllerDelegate* delegate) { delegate_ = delegate; }

  // Whether the picker is shown and still waits for its answer.
  bool isWaitingForAnswer() const;

  // Answers the picker with a picture file: reads it and hands the delegate the
  // picture. When the file is no readable picture the delegate gets an info
  // without one that says why, and this fails with that reason. Fails, and
  // changes nothing, when the picker has already answered or is not shown.
  Status pickFile(const std::filesystem::path& file);
  // Answers the picker with a picture the camera took (no file). Fails, and
  // changes nothing, when the picker has already answered or is not shown.
  Status pickImage(const Image& picture);
  // Whether the picker shows the camera.
  bool showsCamera() const { return showsCamera_; }
  // Opens the native chooser ("Browse…"): a chosen file answers the picker as
  // pickFile does; cancelling the chooser changes nothing. Fails when there is
  // no native chooser, the chooser is already open, or the picker has answered.
  Status browse();
  bool isBrowsing() const { return browsing_; }
  // Answers the picker with "cancelled" (its "Cancel" button). Fails when it has
  // already answered or is not shown.
  Status cancel();

 private:
  // What the picker shows first for its source: the camera, the library's
  // albums, or a note that there is no camera.
  std::shared_ptr<ViewController> makeRootScreen();

  bool answered_ = false;
  ImagePickerControllerSourceType sourceType_ = ImagePickerControllerSourceType::PhotoLibrary;
  ImagePickerControllerDelegate* delegate_ = nullptr;
  bool browsing_ = false;
  bool showsCamera_ = false;
};

}  // namespace lv
