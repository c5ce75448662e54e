/*
 * Holds the process-wide camera choice and picks a stream format from GStreamer caps text. The
 * source sits in an atomic, and the device override and test frame limit sit in a mutex-guarded
 * Settings, so any thread may read or set them. findVideoDevice, and through it isAvailable, looks
 * for a device only under auto, preferring a set node over scanning /dev. chooseCameraStreamFormat
 * starts GStreamer once through startMediaFramework. It then turns each caps structure into a
 * candidate with largestOf, firstFormat and ratesOf, and keeps the best by its own ordering.
 */
#include "platform/services/CameraSource.h"

#include <fcntl.h>
#include <gst/gst.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/runtime/GLibHandles.h"
#include "platform/services/GStreamerHandles.h"

namespace lv {

namespace {

// An atomic, so any thread reads or changes the source without the settings mutex.
std::atomic<CameraSource>& currentSource() {
  static std::atomic<CameraSource> source{CameraSource::None};
  return source;
}

// Whether the device node is a video capture device (not a metadata or output
// node, which cameras also register).
bool isCaptureDevice(const std::filesystem::path& node) {
  // A node that cannot be opened, or does not answer VIDIOC_QUERYCAP, counts as not a capture
  // device.
  const int fd = ::open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  v4l2_capability cap{};
  const bool queried = ::ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0;
  ::close(fd);
  if (!queried) return false;
  // When V4L2_CAP_DEVICE_CAPS is set, device_caps describes this node alone rather than the whole
  // device, so a metadata node of a capturing camera is told apart.
  const uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
  return (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING);
}

// The highest rate of a framerate value (a fraction, a list or a range), and the
// rate to stream at: the highest from 15 up to 30 when there is one, else the
// highest.
struct Rates {
  int bestNum = 0, bestDen = 1;  // the rate chosen
};

double ratio(int n, int d) { return d > 0 ? static_cast<double>(n) / d : 0; }

// The first rate always wins, whatever its rank. Example: offers of 60, 30 and 10 take 60 first,
// then 30 (rank 2 over 1), and 10 (rank 0) loses, so 30/1 is chosen.
void considerRate(Rates& r, int n, int d) {
  const double v = ratio(n, d), best = ratio(r.bestNum, r.bestDen);
  auto rank = [](double fps) { return fps >= 15 && fps <= 30 ? 2 : (fps > 30 ? 1 : 0); };
  // Within 15..30 the higher wins; above 30 the lower wins; below 15 the higher.
  const int rv = rank(v), rb = rank(best);
  bool better = false;
  if (r.bestNum == 0)
    better = true;
  else if (rv != rb)
    better = rv > rb;
  else if (rv == 1)
    better = v < best;
  else
    better = v > best;
  if (better) {
    r.bestNum = n;
    r.bestDen = d;
  }
}

std::optional<Rates> ratesOf(const GValue* v) {
  if (!v) return std::nullopt;
  Rates r;
  if (GST_VALUE_HOLDS_FRACTION(v)) {
    considerRate(r, gst_value_get_fraction_numerator(v), gst_value_get_fraction_denominator(v));
  } else if (GST_VALUE_HOLDS_LIST(v)) {
    for (guint i = 0; i < gst_value_list_get_size(v); ++i) {
      const GValue* f = gst_value_list_get_value(v, i);
      if (GST_VALUE_HOLDS_FRACTION(f))
        considerRate(r, gst_value_get_fraction_numerator(f), gst_value_get_fraction_denominator(f));
    }
  } else if (GST_VALUE_HOLDS_FRACTION_RANGE(v)) {
    const GValue* lo = gst_value_get_fraction_range_min(v);
    const GValue* hi = gst_value_get_fraction_range_max(v);
    const int ln = gst_value_get_fraction_numerator(lo), ld = gst_value_get_fraction_denominator(lo);
    const int hn = gst_value_get_fraction_numerator(hi), hd = gst_value_get_fraction_denominator(hi);
    // Example: a range of 5/1 to 60/1 considers 60 and then 30, which wins; a range of 1/1 to 20/1
    // stays at 20.
    considerRate(r, hn, hd);
    // A range that spans 30 streams at 30.
    if (ratio(ln, ld) <= 30 && ratio(hn, hd) >= 30) considerRate(r, 30, 1);
  }
  // No fraction at all, or a chosen numerator of 0 or less, gives nothing, and the caller skips
  // the structure.
  if (r.bestNum <= 0) return std::nullopt;
  return r;
}

// The largest value of a width or height (a number or a range).
int largestOf(const GValue* v) {
  if (!v) return 0;
  // A range yields its maximum, which the caller takes as the picture size; other kinds give 0,
  // which the caller rejects.
  if (G_VALUE_HOLDS_INT(v)) return g_value_get_int(v);
  if (GST_VALUE_HOLDS_INT_RANGE(v)) return gst_value_get_int_range_max(v);
  return 0;
}

// The first pixel format named by a format value (a name or a list of names).
std::string firstFormat(const GValue* v) {
  if (!v) return {};
  if (G_VALUE_HOLDS_STRING(v)) return g_value_get_string(v);
  // From a list only the first entry is taken. An empty list or a non-string gives the empty
  // string, which drops a raw structure.
  if (GST_VALUE_HOLDS_LIST(v) && gst_value_list_get_size(v) > 0) {
    const GValue* first = gst_value_list_get_value(v, 0);
    if (G_VALUE_HOLDS_STRING(first)) return g_value_get_string(first);
  }
  return {};
}

struct Settings {
  std::mutex mutex;
  std::filesystem::path videoDevice;
  int testFrameLimit = 0;
};
Settings& settings() {
  static Settings s;
  return s;
}

}  // namespace

namespace CameraSources {

void setVideoDevice(const std::filesystem::path& node) {
  std::lock_guard<std::mutex> lock(settings().mutex);
  settings().videoDevice = node;
}

void setTestFrameLimit(int frames) {
  std::lock_guard<std::mutex> lock(settings().mutex);
  // Negative counts become 0, the never-ending setting.
  settings().testFrameLimit = std::max(0, frames);
}

int testFrameLimit() {
  std::lock_guard<std::mutex> lock(settings().mutex);
  return settings().testFrameLimit;
}

CameraSource current() { return currentSource().load(); }
void setCurrent(CameraSource source) { currentSource().store(source); }

std::optional<CameraSource> parse(const std::string& word) {
  if (word == "none") return CameraSource::None;
  if (word == "test") return CameraSource::Test;
  if (word == "auto") return CameraSource::Auto;
  return std::nullopt;
}

const char* name(CameraSource source) {
  switch (source) {
    case CameraSource::None:
      return "none";
    case CameraSource::Test:
      return "test";
    case CameraSource::Auto:
      return "auto";
  }
  return "none";
}

std::optional<std::filesystem::path> findVideoDevice() {
  // Only auto looks for a device; a node set by setVideoDevice is returned as is, without the
  // capture check.
  if (current() != CameraSource::Auto) return std::nullopt;
  {
    std::lock_guard<std::mutex> lock(settings().mutex);
    if (!settings().videoDevice.empty()) return settings().videoDevice;
  }
  std::vector<std::pair<int, std::filesystem::path>> nodes;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
    const std::string name = entry.path().filename().string();
    // Keeps names made of "video" followed by digits only, skipping a bare "video" and names with
    // other characters after it.
    if (name.rfind("video", 0) != 0 || name.size() == 5) continue;
    const std::string digits = name.substr(5);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    nodes.emplace_back(std::stoi(digits), entry.path());
  }
  // Sorting by the parsed number puts video2 before video10, which text order would not.
  std::sort(nodes.begin(), nodes.end());
  for (const auto& [number, node] : nodes)
    if (isCaptureDevice(node)) return node;
  return std::nullopt;
}

bool isAvailable() {
  switch (current()) {
    case CameraSource::None:
      return false;
    case CameraSource::Test:
      return true;
    case CameraSource::Auto:
      return findVideoDevice().has_value();
  }
  return false;
}

Status startMediaFramework() {
  static std::once_flag once;
  static std::string failure;
  // gst_init_check runs once per process. A failure message stays in failure, so every later call
  // fails the same way without retrying.
  std::call_once(once, [] {
    GError* rawError = nullptr;
    const bool started = gst_init_check(nullptr, nullptr, &rawError);
    const GErrorPtr error(rawError);
    if (!started) failure = error ? error->message : "GStreamer could not start";
  });
  if (!failure.empty()) return Error{failure};
  return ok();
}

}  // namespace CameraSources

std::optional<CameraStreamFormat> chooseCameraStreamFormat(const std::string& capsText) {
  if (!CameraSources::startMediaFramework()) return std::nullopt;
  // Caps text that GStreamer cannot parse gives nothing.
  const auto owned = GstCapsPtr::adopt(gst_caps_from_string(capsText.c_str()));
  if (!owned) return std::nullopt;
  GstCaps* caps = owned.get();
  std::optional<CameraStreamFormat> best;
  // Example: JPEG 1920 x 1080 at 30 beats raw 1280 x 720 at 30 on area, while at equal size and
  // rate the raw one wins; two offers under 15 are ranked by rate before size.
  auto better = [](const CameraStreamFormat& a, const CameraStreamFormat& b) {
    const bool aFast = a.fps() >= 15, bFast = b.fps() >= 15;
    if (aFast != bFast) return aFast;
    const long areaA = static_cast<long>(a.width) * a.height, areaB = static_cast<long>(b.width) * b.height;
    if (!aFast && a.fps() != b.fps()) return a.fps() > b.fps();
    if (areaA != areaB) return areaA > areaB;
    const bool aRaw = a.media == "video/x-raw", bRaw = b.media == "video/x-raw";
    if (aRaw != bRaw) return aRaw;
    return a.fps() > b.fps();
  };
  for (guint i = 0; i < gst_caps_get_size(caps); ++i) {
    const GstStructure* s = gst_caps_get_structure(caps, i);
    GstCapsFeatures* features = gst_caps_get_features(caps, i);
    // Frames in special memory (DMA buffers) need more than this path offers.
    if (features && !gst_caps_features_is_any(features) &&
        !gst_caps_features_is_equal(features, GST_CAPS_FEATURES_MEMORY_SYSTEM_MEMORY))
      continue;
    CameraStreamFormat f;
    f.media = gst_structure_get_name(s);
    if (f.media != "video/x-raw" && f.media != "image/jpeg") continue;
    if (f.media == "video/x-raw") {
      f.pixelFormat = firstFormat(gst_structure_get_value(s, "format"));
      if (f.pixelFormat.empty()) continue;
    }
    f.width = largestOf(gst_structure_get_value(s, "width"));
    f.height = largestOf(gst_structure_get_value(s, "height"));
    // Structures without a usable size, rate or (for raw frames) pixel format are skipped rather
    // than failing the whole choice.
    if (f.width <= 0 || f.height <= 0) continue;
    auto rates = ratesOf(gst_structure_get_value(s, "framerate"));
    if (!rates) continue;
    f.fpsNumerator = rates->bestNum;
    f.fpsDenominator = rates->bestDen;
    // Only a strictly better format replaces the best, so among equals the first in the caps wins.
    if (!best || better(f, *best)) best = f;
  }
  return best;
}

}  // namespace lv
