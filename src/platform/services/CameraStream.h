#pragma once
// A running camera: frames from the current camera source (CameraSource.h)
// arrive on a streaming thread, in real time. The newest one is kept, without a
// copy, for a live preview; a shot waits for the next frame and copies it once
// into a picture of its own.
//
// The owner hears, on the main thread, that a new frame is there (at most one
// notice waits at a time, so a slow main loop skips frames rather than queue
// them) and that the camera failed: it refused to start streaming, is in use by
// another program, or went away while streaming.
//
//   auto stream = CameraStream::open();
//   if (!stream) show(stream.reason());
//   (*stream)->setOnFrame([&] { preview.setImage((*stream)->latestFrame()); });

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/geometry/Geometry.h"
#include "platform/graphics/Image.h"

namespace lv {

// Why a camera cannot be used, in words for the user.
enum class CameraFailure { Unavailable, Busy, Lost, NoFrame };

class CameraStream {
 public:
  struct Failure {
    CameraFailure kind = CameraFailure::Unavailable;
    std::string detail;  // what the media framework said, for logs
  };
  using FrameHandler = std::function<void()>;
  using FailureHandler = std::function<void(const Failure&)>;

  // Opens the current camera source and starts streaming. Fails when there is no
  // camera or it refuses to start; a camera that is busy may also fail later,
  // through the failure handler, when streaming begins.
  static Result<std::shared_ptr<CameraStream>> open();
  ~CameraStream();
  CameraStream(const CameraStream&) = delete;
  CameraStream& operator=(const CameraStream&) = delete;

  // Main thread only; set before frames are wanted. A handler is never called
  // once the stream is gone.
  void setOnFrame(FrameHandler handler);
  void setOnFailure(FailureHandler handler);

  // The size of the streamed frames in pixels.
  Size frameSize() const;
  // The newest frame (sharing the stream's memory), or no picture before the first.
  Image latestFrame() const;
  // Waits, blocking, up to `timeoutSeconds` of real time for a frame newer than
  // the one shown now, and returns a copy of it. Fails when none comes in time or
  // the camera failed.
  Result<Image> captureNextFrame(double timeoutSeconds);
  // How many frames have arrived so far.
  uint64_t frameCount() const;

  // The user's words for a failure.
  static std::string messageFor(CameraFailure kind);

  struct State;

 private:
  CameraStream();
  std::shared_ptr<State> state_;
};

}  // namespace lv
