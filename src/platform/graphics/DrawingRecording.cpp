/*
 * Records drawing on an unbounded Cairo recording surface and replays it. The constructor makes
 * the surface and a context over it. playInto drops that context, so a later context() call stops
 * the app, and then paints the surface over the target.
 */
#include "platform/graphics/DrawingRecording.h"

#include "platform/core/Verify.h"
#include "platform/graphics/backend/GraphicsBackend.h"

namespace lv {

struct DrawingRecording::Recording {
  CairoSurfacePtr surface;
};

DrawingRecording::DrawingRecording() : recording_(std::make_unique<Recording>()) {
  // The null extents leave the recording unbounded.
  recording_->surface = CairoSurfacePtr::adopt(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr));
  gc_ = GraphicsBackend::contextFor(CairoPtr::adopt(cairo_create(recording_->surface.get())));
}

DrawingRecording::~DrawingRecording() = default;

GraphicsContext& DrawingRecording::context() {
  LV_VERIFY(gc_ != nullptr, "drawing into a recording that was already played");
  return *gc_;
}

void DrawingRecording::playInto(GraphicsContext& gc) {
  gc_.reset();  // finishes the drawing
  cairo_t* target = GraphicsBackend::cairo(gc);
  // Save and restore leave the target's source and operator as the caller had them.
  cairo_save(target);
  cairo_set_source_surface(target, recording_->surface.get(), 0, 0);
  cairo_set_operator(target, CAIRO_OPERATOR_OVER);
  cairo_paint(target);
  cairo_restore(target);
}

}  // namespace lv
