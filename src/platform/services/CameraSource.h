#pragma once
// Which camera the device has, process-wide: a real video camera found through
// Video4Linux (`auto`), a built-in test source that streams colour bars at
// 1920 x 1080 (`test`, for scripts and CI), or none (`none`). Hosts choose at
// start: the headless host starts at none, the desktop window at auto; the
// `--camera` option and the script command `camera` override that.
//
// Also how a stream format is chosen from what a camera offers: the largest
// picture it streams at 15 frames a second or more.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Result.h"

namespace lv {

enum class CameraSource { None, Test, Auto };

namespace CameraSources {

CameraSource current();
void setCurrent(CameraSource source);
// "none", "test" or "auto".
std::optional<CameraSource> parse(const std::string& word);
const char* name(CameraSource source);

// The first video capture device under /dev (video0, video1, ... in number
// order) for `auto`; nothing otherwise or when there is none.
std::optional<std::filesystem::path> findVideoDevice();

// For `auto`: use this device node instead of searching (empty: search again).
void setVideoDevice(const std::filesystem::path& node);

// For `test`: the test source ends after `frames` frames, as a camera that is
// unplugged while it streams (0: it never ends, the default).
void setTestFrameLimit(int frames);
int testFrameLimit();

// Whether the current source offers a camera now.
bool isAvailable();

// Starts the media framework (GStreamer) once per process; fails, saying why,
// when it cannot start.
Status startMediaFramework();

}  // namespace CameraSources

// A stream format a camera offers: raw frames ("video/x-raw" with a pixel format
// such as "YUY2") or compressed ones ("image/jpeg").
struct CameraStreamFormat {
  std::string media;
  std::string pixelFormat;  // raw frames only
  int width = 0;
  int height = 0;
  int fpsNumerator = 0;
  int fpsDenominator = 1;

  double fps() const { return fpsDenominator > 0 ? static_cast<double>(fpsNumerator) / fpsDenominator : 0; }
  bool operator==(const CameraStreamFormat&) const = default;
};

// The format to stream, from a camera's offer written as GStreamer caps text:
// the largest picture (by area) offered at 15 frames a second or more, at the
// highest rate up to 30 (raw frames win a tie, as they need no decoding); when
// nothing reaches 15, the fastest offer. Nothing when no usable format is offered.
std::optional<CameraStreamFormat> chooseCameraStreamFormat(const std::string& capsText);

}  // namespace lv
