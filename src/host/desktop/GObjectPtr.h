#pragma once
// RAII holders for the GLib, GTK and Cairo handles the desktop host keeps: each
// owns one reference (or one source id) and gives it back when it goes.

#include <cairo.h>
#include <glib-object.h>

#include <utility>

namespace lv {

// One strong reference to a GObject.
template <class T>
class GObjectPtr {
 public:
  GObjectPtr() = default;
  // Takes over a reference the caller owns (a "transfer full" result).
  static GObjectPtr adopt(T* object) { return GObjectPtr(object); }
  // Adds a reference of its own (a "transfer none" result, or sinks a floating one).
  static GObjectPtr retain(T* object) {
    if (object) g_object_ref_sink(object);
    return GObjectPtr(object);
  }
  ~GObjectPtr() { reset(); }
  GObjectPtr(const GObjectPtr& o) : object_(o.object_) {
    if (object_) g_object_ref(object_);
  }
  GObjectPtr& operator=(GObjectPtr o) {
    std::swap(object_, o.object_);
    return *this;
  }
  GObjectPtr(GObjectPtr&& o) noexcept : object_(std::exchange(o.object_, nullptr)) {}

  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  void reset() {
    if (object_) g_object_unref(std::exchange(object_, nullptr));
  }

 private:
  explicit GObjectPtr(T* object) : object_(object) {}
  T* object_ = nullptr;
};

// A GLib source attached to the default main context, removed when this goes.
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

// One reference to a Cairo surface.
class CairoSurfacePtr {
 public:
  CairoSurfacePtr() = default;
  explicit CairoSurfacePtr(cairo_surface_t* s) : surface_(s) {}
  ~CairoSurfacePtr() {
    if (surface_) cairo_surface_destroy(surface_);
  }
  CairoSurfacePtr(const CairoSurfacePtr&) = delete;
  CairoSurfacePtr& operator=(const CairoSurfacePtr&) = delete;
  CairoSurfacePtr(CairoSurfacePtr&& o) noexcept : surface_(std::exchange(o.surface_, nullptr)) {}
  cairo_surface_t* get() const { return surface_; }
  cairo_surface_t* release() { return std::exchange(surface_, nullptr); }

 private:
  cairo_surface_t* surface_ = nullptr;
};

}  // namespace lv
