/*
 * Runs a GStreamer pipeline from the current camera source to an app sink and hands its frames to
 * the main thread. open() builds the chain (source, caps filter, a JPEG decoder when needed,
 * videoconvert, a BGRx caps filter, the sink) and starts it playing. On the streaming thread,
 * newSample and the bus sync handler feed State. State keeps the newest sample, a frame count and
 * the first failure under one mutex, and posts frame and failure notices to the main loop, with at
 * most one frame notice waiting at a time. The main thread then reads the newest frame without a
 * copy through latestFrame, or blocks in captureNextFrame for the next one and copies it.
 */
#include "platform/services/CameraStream.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>

#include "platform/core/Translate.h"
#include "platform/runtime/GLibHandles.h"
#include "platform/runtime/RunLoop.h"
#include "platform/services/CameraSource.h"
#include "platform/services/GStreamerHandles.h"

namespace lv {

namespace {

// The test source: the standard colour bars at a full-HD size.
constexpr int kTestWidth = 1920;
// Both test dimensions go into the test filter's caps and become frameSize() for the test source.
constexpr int kTestHeight = 1080;

// A frame that keeps its sample mapped while a picture shares its memory.
struct MappedFrame {
  // Filled by gst_video_frame_map in mapSample and undone only by releaseMappedFrame.
  GstVideoFrame frame{};
  // Holds the sample whose buffer the frame maps, so the pixels stay owned while the frame is
  // mapped.
  GstSamplePtr sample;
};

// Runs once per mapped frame: from the bitmap's release callback in wrapSample, or directly at the
// end of copySample.
void releaseMappedFrame(MappedFrame& m) {
  gst_video_frame_unmap(&m.frame);
  m.sample.reset();
}

// Maps the sample's first plane (BGRx, which is our RGB24 bitmaps' layout on
// this byte order); nothing when the sample holds no such frame.
std::optional<MappedFrame> mapSample(GstSample* sample) {
  GstCaps* caps = gst_sample_get_caps(sample);
  GstBuffer* buffer = gst_sample_get_buffer(sample);
  GstVideoInfo info;
  // Rejects samples with no caps or buffer and caps that do not describe video; the output caps
  // filter in open() asks videoconvert for BGRx, so frames from a working pipeline get past the
  // format check below.
  if (!caps || !buffer || !gst_video_info_from_caps(&info, caps)) return std::nullopt;
  if (GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_BGRx) return std::nullopt;
  MappedFrame m;
  // A read-only map; when it fails nothing is held yet, so returning nothing leaves no map open.
  if (!gst_video_frame_map(&m.frame, &info, buffer, GST_MAP_READ)) return std::nullopt;
  // The sample is retained only after a successful map, so a MappedFrame always pairs a map with
  // its sample.
  m.sample = GstSamplePtr::retain(sample);
  return m;
}

// The sample's frame as a picture over its own memory, with no copy.
Image wrapSample(GstSample* sample) {
  auto mapped = mapSample(sample);
  if (!mapped) return {};
  // The mapped frame goes into a shared holder captured by the release callback, so the mapping
  // lasts as long as the bitmap needs it and is released through that callback.
  auto m = std::make_shared<MappedFrame>(*mapped);
  auto bitmap =
      Bitmap::wrap(static_cast<uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&m->frame, 0)), GST_VIDEO_FRAME_WIDTH(&m->frame),
                   GST_VIDEO_FRAME_HEIGHT(&m->frame), GST_VIDEO_FRAME_PLANE_STRIDE(&m->frame, 0), PixelFormat::Rgb24,
                   [m] { releaseMappedFrame(*m); });
  // A frame that cannot be wrapped gives an empty Image, the same answer as an unmappable sample.
  return bitmap ? Image(bitmap) : Image();
}

// The sample's frame copied into a picture of its own.
Image copySample(GstSample* sample) {
  auto mapped = mapSample(sample);
  if (!mapped) return {};
  GstVideoFrame& f = mapped->frame;
  const int width = GST_VIDEO_FRAME_WIDTH(&f), height = GST_VIDEO_FRAME_HEIGHT(&f);
  const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&f, 0);
  const auto* src = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&f, 0));
  auto bitmap = Bitmap::createForOverwrite(width, height, PixelFormat::Rgb24);
  if (bitmap) {
    uint8_t* dst = bitmap->mutableData();
    // With equal strides the whole plane goes in one copy; for example, 1920 pixels × 4 bytes
    // gives 7680-byte rows, and × 1080 rows that is 8,294,400 bytes.
    if (bitmap->stride() == stride) {
      std::memcpy(dst, src, static_cast<size_t>(stride) * height);
    } else {
      // With different strides each row is copied on its own, only width × 4 bytes of it, so the
      // padding at the end of each row on either side is left alone.
      for (int y = 0; y < height; ++y)
        std::memcpy(dst + static_cast<size_t>(y) * bitmap->stride(), src + static_cast<size_t>(y) * stride,
                    static_cast<size_t>(width) * 4);
    }
    bitmap->pixelsChanged();
  }
  // The copy no longer needs the sample, so the map and the sample are released here, even when
  // the bitmap could not be made.
  releaseMappedFrame(*mapped);
  return bitmap ? Image(bitmap) : Image();
}

// Gives an empty holder when the factory is missing; open() checks for that to name the lacking
// plug-in.
GstElementPtr make(const char* factory) { return GstElementPtr::retain(gst_element_factory_make(factory, nullptr)); }

void setCaps(const GstElementPtr& filter, const GstCapsPtr& caps) {
  g_object_set(filter.get(), "caps", caps.get(), nullptr);
}

// Elements made but not (yet) in the pipeline go back to their idle state before
// their holders let them go.
void stopAll(std::initializer_list<const GstElementPtr*> elements) {
  // Empty holders are skipped, so a list may name elements whose factory failed.
  for (const GstElementPtr* e : elements)
    if (*e) gst_element_set_state(e->get(), GST_STATE_NULL);
}

}  // namespace

// The sink and the bus are given a raw pointer to this state, while main-loop posts hold only a
// weak reference, so a notice that arrives after the stream is gone does nothing.
struct CameraStream::State : std::enable_shared_from_this<CameraStream::State> {
  GstElementPtr pipeline;
  // Set once in open() from the chosen format and read without the lock, since nothing writes it
  // afterwards.
  Size size;

  // Guards latest, frames, frameNoticePending and failure, which the streaming thread writes.
  mutable std::mutex mutex;
  // Woken on each frame and on failure, for the wait in captureNextFrame.
  std::condition_variable arrived;
  // Only the newest sample; each arrival replaces the one before it.
  GstSamplePtr latest;
  // Counts every sample; latestFrame and captureNextFrame compare it with a number they saw
  // earlier to tell a new frame from an old one.
  uint64_t frames = 0;
  // True while a deliverFrame post waits on the main loop, so a burst of frames yields one notice.
  bool frameNoticePending = false;
  // Only the first failure is kept; failed() ignores later ones.
  std::optional<Failure> failure;

  // Main thread only.
  FrameHandler onFrame;
  FailureHandler onFailure;
  // Lets the failure handler run at most once, whether the failure is reached from a posted notice
  // or from setOnFailure; open() also sets it when it returns the failure itself.
  bool failureReported = false;
  // The wrapped image of frame number shownFrame, reused when latestFrame is asked again before
  // another frame arrives.
  Image shown;
  uint64_t shownFrame = 0;

  // Taking the pipeline to its NULL state stops the streaming that calls back into this state
  // through its raw pointer.
  ~State() {
    if (pipeline) gst_element_set_state(pipeline.get(), GST_STATE_NULL);
  }

  // Streaming thread.
  void frameArrived(GstSamplePtr sample) {
    bool notify = false;
    {
      std::lock_guard<std::mutex> lock(mutex);
      latest = std::move(sample);
      ++frames;
      // Only the call that turns the flag from false to true posts a notice; for example, three
      // frames before the main loop runs give one deliverFrame, which then sees the newest.
      notify = !frameNoticePending;
      frameNoticePending = true;
    }
    // Notified outside the lock; the waiter in captureNextFrame checks its predicate again under
    // the lock.
    arrived.notify_all();
    if (notify)
      RunLoop::main().async([weak = weak_from_this()] {
        if (auto self = weak.lock()) self->deliverFrame();
      });
  }

  // Any thread.
  void failed(CameraFailure kind, std::string detail) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      // Later errors or an end of stream return here and post nothing.
      if (failure) return;
      // A camera that never sent a frame did not start; one that did went away.
      if (kind == CameraFailure::Lost && frames == 0) kind = CameraFailure::Unavailable;
      failure = Failure{kind, std::move(detail)};
    }
    arrived.notify_all();
    RunLoop::main().async([weak = weak_from_this()] {
      if (auto self = weak.lock()) self->deliverFailure();
    });
  }

  // Clears the pending flag before calling the handler, so a frame that arrives during the handler
  // posts a new notice; once the stream has failed, the frame handler no longer runs.
  void deliverFrame() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      frameNoticePending = false;
      if (failure) return;
    }
    if (onFrame) onFrame();
  }

  // Reads the failure under the lock but calls the handler outside it, so the handler may call
  // back into the stream; with no failure yet (for example, from setOnFailure on a healthy stream)
  // it does nothing.
  void deliverFailure() {
    std::optional<Failure> f;
    {
      std::lock_guard<std::mutex> lock(mutex);
      f = failure;
    }
    if (!f || failureReported) return;
    failureReported = true;
    if (onFailure) onFailure(*f);
  }

  // The appsink callback on the streaming thread; a pull that yields nothing is ignored, and the
  // result is OK either way, so the pipeline keeps running.
  static GstFlowReturn newSample(GstAppSink* sink, gpointer data) {
    if (auto sample = GstSamplePtr::adopt(gst_app_sink_pull_sample(sink)))
      static_cast<State*>(data)->frameArrived(std::move(sample));
    return GST_FLOW_OK;
  }

  // A sync handler, so it runs on the thread that posted the message, not on the main loop. Errors
  // and end of stream become failures, and every message is dropped, so nothing queues on the bus.
  static GstBusSyncReply busMessage(GstBus*, GstMessage* message, gpointer data) {
    auto* self = static_cast<State*>(data);
    switch (GST_MESSAGE_TYPE(message)) {
      case GST_MESSAGE_ERROR: {
        GError* rawError = nullptr;
        gchar* rawDebug = nullptr;
        gst_message_parse_error(message, &rawError, &rawDebug);
        const GErrorPtr error(rawError);
        const GCharPtr debug(rawDebug);
        // Only a resource-busy error counts as Busy; every other error goes in as Lost, which
        // failed() turns into Unavailable when no frame had come.
        const bool busy = error && error->domain == GST_RESOURCE_ERROR && error->code == GST_RESOURCE_ERROR_BUSY;
        std::string detail = error ? error->message : "unknown error";
        if (debug) detail += std::string(" (") + debug.get() + ")";
        self->failed(busy ? CameraFailure::Busy : CameraFailure::Lost, detail);
        break;
      }
      // For example, the test source ends this way after its num-buffers limit.
      case GST_MESSAGE_EOS:
        self->failed(CameraFailure::Lost, "the stream ended");
        break;
      default:
        break;
    }
    return GST_BUS_DROP;
  }
};

// Private, so open() makes every instance, held in a shared_ptr.
CameraStream::CameraStream() : state_(std::make_shared<State>()) {}

CameraStream::~CameraStream() = default;

std::string CameraStream::messageFor(CameraFailure kind) {
  switch (kind) {
    case CameraFailure::Unavailable:
      return _("The camera could not be started. Check that it is connected and try again.");
    case CameraFailure::Busy:
      return _("The camera is in use by another app. Close that app and try again.");
    case CameraFailure::Lost:
      return _("The camera stopped working. Check that it is connected and try again.");
    case CameraFailure::NoFrame:
      return _("The camera did not deliver a picture. Try again.");
  }
  // Reached only with a value outside the four named kinds.
  return _("The camera could not be started.");
}

Result<std::shared_ptr<CameraStream>> CameraStream::open() {
  // The media framework is started before any element is made.
  if (Status s = CameraSources::startMediaFramework(); !s) return Error{"the media framework failed: " + s.reason()};
  const CameraSource source = CameraSources::current();
  if (source == CameraSource::None) return Error{"there is no camera"};

  // Built with new because the constructor is private.
  std::shared_ptr<CameraStream> stream(new CameraStream());
  State& st = *stream->state_;
  st.pipeline = GstElementPtr::retain(gst_pipeline_new("camera"));
  const auto bus = GObjectPtr<GstBus>::adopt(gst_element_get_bus(st.pipeline.get()));
  // The handler is given the state by raw pointer; the state lives as long as the stream and stops
  // the pipeline when it is destroyed.
  gst_bus_set_sync_handler(bus.get(), &State::busMessage, &st, nullptr);

  GstElementPtr sink = make("appsink");
  GstElementPtr convert = make("videoconvert");
  GstElementPtr outFilter = make("capsfilter");
  if (!sink || !convert || !outFilter)
    return Error{"the media framework lacks its base plug-ins (appsink, videoconvert)"};
  // One buffer that drops older ones, and no clock sync: the sink keeps only the newest frame and
  // never holds back a live source, and with last-sample off it keeps no extra hold on the last
  // frame.
  g_object_set(sink.get(), "max-buffers", 1u, "drop", TRUE, "sync", FALSE, "enable-last-sample", FALSE, nullptr);
  GstAppSinkCallbacks callbacks{};
  callbacks.new_sample = &State::newSample;
  gst_app_sink_set_callbacks(GST_APP_SINK(sink.get()), &callbacks, &st, nullptr);

  std::vector<GstElementPtr> chain;
  if (source == CameraSource::Test) {
    GstElementPtr src = make("videotestsrc");
    GstElementPtr filter = make("capsfilter");
    if (!src || !filter) return Error{"the media framework lacks its test source (videotestsrc)"};
    g_object_set(src.get(), "is-live", TRUE, nullptr);
    // A positive limit makes the test source end after that many frames, which arrives as an end
    // of stream and so as a failure.
    if (const int limit = CameraSources::testFrameLimit(); limit > 0)
      g_object_set(src.get(), "num-buffers", limit, nullptr);
    gst_util_set_object_arg(G_OBJECT(src.get()), "pattern", "smpte");
    // The test source is asked for BGRx at 1920×1080 and 30 frames a second.
    setCaps(filter, GstCapsPtr::adopt(gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", "width",
                                                          G_TYPE_INT, kTestWidth, "height", G_TYPE_INT, kTestHeight,
                                                          "framerate", GST_TYPE_FRACTION, 30, 1, nullptr)));
    chain = {src, filter};
    st.size = {static_cast<double>(kTestWidth), static_cast<double>(kTestHeight)};
  } else {
    const auto device = CameraSources::findVideoDevice();
    if (!device) return Error{"there is no camera"};
    GstElementPtr src = make("v4l2src");
    if (!src) return Error{"the media framework lacks its camera plug-in (v4l2src)"};
    g_object_set(src.get(), "device", device->c_str(), nullptr);
    // The camera must be open to say what it streams.
    if (gst_element_set_state(src.get(), GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) {
      stopAll({&src});
      return Error{"the camera " + device->string() + " could not be opened"};
    }
    // Asks the opened device's src pad what it can produce; the text form goes to
    // chooseCameraStreamFormat, which picks the media type, size and frame rate.
    const auto pad = GObjectPtr<GstPad>::adopt(gst_element_get_static_pad(src.get(), "src"));
    const auto offered = GstCapsPtr::adopt(gst_pad_query_caps(pad.get(), nullptr));
    const GCharPtr offeredText(gst_caps_to_string(offered.get()));
    const auto format = chooseCameraStreamFormat(offeredText.get());
    if (!format) {
      stopAll({&src});
      return Error{"the camera " + device->string() + " offers no picture format this app can read"};
    }
    GstElementPtr filter = make("capsfilter");
    const auto caps = GstCapsPtr::adopt(gst_caps_new_simple(
        format->media.c_str(), "width", G_TYPE_INT, format->width, "height", G_TYPE_INT, format->height, "framerate",
        GST_TYPE_FRACTION, format->fpsNumerator, format->fpsDenominator, nullptr));
    // An empty pixel format leaves the caps open to any format of that media type.
    if (!format->pixelFormat.empty())
      gst_caps_set_simple(caps.get(), "format", G_TYPE_STRING, format->pixelFormat.c_str(), nullptr);
    setCaps(filter, caps);
    chain = {src, filter};
    // Compressed JPEG frames are decoded before videoconvert sees them.
    if (format->media == "image/jpeg") {
      GstElementPtr decode = make("jpegdec");
      if (!decode) {
        stopAll({&src, &filter, &sink, &convert, &outFilter});
        return Error{"the media framework lacks its JPEG decoder (jpegdec)"};
      }
      chain.push_back(decode);
    }
    st.size = {static_cast<double>(format->width), static_cast<double>(format->height)};
  }
  // Whatever the source sends, videoconvert turns it into BGRx, the only format mapSample accepts.
  setCaps(outFilter, GstCapsPtr::adopt(gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", nullptr)));
  chain.push_back(convert);
  chain.push_back(outFilter);
  chain.push_back(sink);
  // The pipeline takes a reference of its own to each element.
  for (const GstElementPtr& e : chain) gst_bin_add(GST_BIN(st.pipeline.get()), e.get());
  // Links the elements in order; for example, v4l2src → capsfilter → jpegdec → videoconvert →
  // capsfilter → appsink.
  for (size_t i = 0; i + 1 < chain.size(); ++i) {
    if (!gst_element_link(chain[i].get(), chain[i + 1].get())) return Error{"the camera's stream could not be set up"};
  }

  // When starting fails, the bus handler may already have recorded why; its detail is used when
  // present.
  if (gst_element_set_state(st.pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    std::lock_guard<std::mutex> lock(st.mutex);
    std::string why = st.failure ? st.failure->detail : "it refused to start";
    // The failure is this answer; no handler hears it again.
    st.failureReported = true;
    return Error{"the camera could not start: " + why};
  }
  return stream;
}

void CameraStream::setOnFrame(FrameHandler handler) { state_->onFrame = std::move(handler); }

void CameraStream::setOnFailure(FailureHandler handler) {
  state_->onFailure = std::move(handler);
  // A failure that came before the handler is not lost.
  state_->deliverFailure();
}

Size CameraStream::frameSize() const { return state_->size; }

uint64_t CameraStream::frameCount() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->frames;
}

Image CameraStream::latestFrame() const {
  State& st = *state_;
  GstSamplePtr sample;
  uint64_t number = 0;
  {
    std::lock_guard<std::mutex> lock(st.mutex);
    if (!st.latest) return {};
    number = st.frames;
    // Same frame number and a cached image: the earlier wrap comes back, so repeated calls between
    // frames map each sample only once.
    if (number == st.shownFrame && st.shown) return st.shown;
    // The sample is held under the lock so that the wrap can run outside it.
    sample = st.latest;
  }
  // shown and shownFrame are written without the lock, as fields of the main thread only.
  st.shown = wrapSample(sample.get());
  st.shownFrame = number;
  return st.shown;
}

Result<Image> CameraStream::captureNextFrame(double timeoutSeconds) {
  State& st = *state_;
  GstSamplePtr sample;
  {
    std::unique_lock<std::mutex> lock(st.mutex);
    // Counts from the number seen now, so only a frame that arrives after this call ends the wait;
    // a frame already stored does not.
    const uint64_t before = st.frames;
    // With a zero or negative timeout the predicate is checked once, so only a failure that is
    // already there avoids the NoFrame error.
    const bool came = st.arrived.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                          [&] { return st.frames > before || st.failure.has_value(); });
    // A failure takes precedence even when a frame also arrived.
    if (st.failure) return Error{messageFor(st.failure->kind)};
    if (!came || !st.latest) return Error{messageFor(CameraFailure::NoFrame)};
    sample = st.latest;
  }
  // Copied, so the shot keeps nothing from the pipeline mapped.
  Image shot = copySample(sample.get());
  if (!shot) return Error{messageFor(CameraFailure::NoFrame)};
  return shot;
}

}  // namespace lv
