#pragma once
// Owners of GStreamer handles (see OwnedHandle.h) for the camera: elements, pads
// and buses are GObjects (GObjectPtr; retain() sinks the floating reference a
// new element comes with); caps and samples are counted by GStreamer itself.

#include <gst/gst.h>

#include "platform/runtime/GLibHandles.h"

namespace lv {

using GstElementPtr = GObjectPtr<GstElement>;
using GstCapsPtr = RefHandle<GstCaps, gst_caps_ref, gst_caps_unref>;
using GstSamplePtr = RefHandle<GstSample, gst_sample_ref, gst_sample_unref>;

}  // namespace lv
