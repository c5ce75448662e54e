#pragma once
// Owners of GLib and GObject handles (see OwnedHandle.h): GObjects of any kind
// (Pango layouts, GTK widgets, librsvg and libvips objects), memory and errors
// GLib hands out, main loops, contexts and sources.

#include <glib-object.h>

#include "platform/runtime/OwnedHandle.h"

namespace lv {

// One strong reference to a GObject. retain() also sinks a floating reference
// (a widget just made), which then becomes this holder's own.
template <class T>
using GObjectPtr = RefHandle<T, g_object_ref_sink, g_object_unref>;

// Memory from g_malloc (strings, pixel buffers).
using GCharPtr = UniqueHandle<gchar, g_free>;
using GMemoryPtr = UniqueHandle<void, g_free>;
using GErrorPtr = UniqueHandle<GError, g_error_free>;
using GStrvPtr = UniqueHandle<gchar*, g_strfreev>;  // a null-terminated array of strings
using GBytesPtr = RefHandle<GBytes, g_bytes_ref, g_bytes_unref>;
// A D-Bus reply or other value GLib hands out with a reference of its own.
using GVariantPtr = RefHandle<GVariant, g_variant_ref_sink, g_variant_unref>;

using GMainLoopPtr = RefHandle<GMainLoop, g_main_loop_ref, g_main_loop_unref>;
using GMainContextPtr = RefHandle<GMainContext, g_main_context_ref, g_main_context_unref>;
using GSourcePtr = RefHandle<GSource, g_source_ref, g_source_unref>;

// A source attached to the default main context, removed when this goes.
class SourceId {
 public:
  SourceId() = default;
  explicit SourceId(guint id) : id_(id) {}
  ~SourceId() { reset(); }
  SourceId(const SourceId&) = delete;
  SourceId& operator=(const SourceId&) = delete;
  SourceId(SourceId&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
  SourceId& operator=(SourceId&& o) noexcept {
    if (this != &o) {
      reset();
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  guint get() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void reset() {
    if (id_) g_source_remove(std::exchange(id_, 0));
  }
  // The source removed itself (its callback returned G_SOURCE_REMOVE).
  void forget() { id_ = 0; }

 private:
  guint id_ = 0;
};

}  // namespace lv
