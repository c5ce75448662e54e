// Which of a camera's offered stream formats is streamed: the largest picture at
// 15 frames a second or more, at a rate up to 30 where one is offered.

#include <gtest/gtest.h>

#include "platform/services/CameraSource.h"

namespace lv {
namespace {

// Each case pairs a caps offer, made of ';'-separated structures, with the format
// chooseCameraStreamFormat must return. In the first case the 1920 × 1080 raw structure runs at
// only 5 frames a second, so the JPEG of that size at 30 beats the 640 × 480 raw one.
TEST(CameraFormat, LargestPictureAtFifteenFramesOrMore) {
  struct Case {
    const char* what;
    const char* offer;
    // Empty when nothing usable is offered: only unknown encodings, a structure with no rate, or
    // text that is not caps.
    std::optional<CameraStreamFormat> chosen;
  };
  // Lists and ranges are resolved inside one structure. In the range case, width [32, 2592] and
  // height [32, 1944] give the largest size, 2592 × 1944. The format list gives its first entry,
  // YUY2, and the rate range [1, 60] gives 30.
  const Case cases[] = {
      {"a webcam that streams full HD only compressed",
       "video/x-raw, format=YUY2, width=1920, height=1080, framerate=5/1; "
       "video/x-raw, format=YUY2, width=640, height=480, framerate={ 30/1, 15/1 }; "
       "image/jpeg, width=1920, height=1080, framerate={ 30/1, 15/1 }",
       CameraStreamFormat{"image/jpeg", "", 1920, 1080, 30, 1}},
      {"raw frames win a tie",
       "image/jpeg, width=1280, height=720, framerate=30/1; "
       "video/x-raw, format=YUY2, width=1280, height=720, framerate=30/1",
       CameraStreamFormat{"video/x-raw", "YUY2", 1280, 720, 30, 1}},
      {"30 rather than 60, the highest from 15 up",
       "video/x-raw, format=NV12, width=1280, height=720, framerate={ 60/1, 30/1, 15/1 }",
       CameraStreamFormat{"video/x-raw", "NV12", 1280, 720, 30, 1}},
      {"only 60 offered", "video/x-raw, format=NV12, width=640, height=480, framerate=60/1",
       CameraStreamFormat{"video/x-raw", "NV12", 640, 480, 60, 1}},
      {"ranges: the largest size, 30 inside the rate range",
       "video/x-raw, format={ YUY2, NV12 }, width=[ 32, 2592 ], height=[ 32, 1944 ], framerate=[ 1/1, 60/1 ]",
       CameraStreamFormat{"video/x-raw", "YUY2", 2592, 1944, 30, 1}},
      {"nothing at 15: the fastest, not the largest",
       "video/x-raw, format=YUY2, width=2592, height=1944, framerate=2/1; "
       "video/x-raw, format=YUY2, width=640, height=480, framerate=10/1",
       CameraStreamFormat{"video/x-raw", "YUY2", 640, 480, 10, 1}},
      {"frames in special memory and unknown encodings are passed over",
       "video/x-raw(memory:DMABuf), format=NV12, width=3840, height=2160, framerate=30/1; "
       "video/x-h264, width=3840, height=2160, framerate=30/1; "
       "video/x-raw, format=YUY2, width=800, height=600, framerate=20/1",
       CameraStreamFormat{"video/x-raw", "YUY2", 800, 600, 20, 1}},
      {"no usable format", "video/x-h264, width=1920, height=1080, framerate=30/1", std::nullopt},
      {"no rate", "video/x-raw, format=YUY2, width=640, height=480", std::nullopt},
      {"not caps at all", "this is not a format", std::nullopt},
  };
  // The whole optional is compared, so a choice made where none is expected also fails; c.what
  // names the case in the report.
  for (const Case& c : cases) EXPECT_EQ(chooseCameraStreamFormat(c.offer), c.chosen) << c.what;
}

TEST(CameraFormat, SourcesByName) {
  // Each listed source must survive a round trip through its name; a name that belongs to no
  // source parses to nothing.
  for (CameraSource s : {CameraSource::None, CameraSource::Test, CameraSource::Auto})
    EXPECT_EQ(CameraSources::parse(CameraSources::name(s)), s);
  EXPECT_EQ(CameraSources::parse("front"), std::nullopt);
}

}  // namespace
}  // namespace lv
