#pragma once
// Drawing kept as a list of operations instead of pixels: draw into context(),
// then play what was drawn into another context, at that context's scale. Costs
// no bitmap, so a view can find out whether its draw hook paints anything before
// it makes one.
//
//   DrawingRecording recording;
//   view.draw(recording.context(), bounds);
//   ImageContext ctx(size, scale);
//   recording.playInto(ctx.context());

#include <memory>

#include "platform/graphics/GraphicsContext.h"

namespace lv {

class DrawingRecording {
 public:
  DrawingRecording();
  ~DrawingRecording();
  DrawingRecording(const DrawingRecording&) = delete;
  DrawingRecording& operator=(const DrawingRecording&) = delete;

  // Where to draw; user space starts as the identity, y down. Drawing ends with
  // the first playInto.
  GraphicsContext& context();

  // Lays everything recorded over what `gc` holds, the recording's origin at the
  // origin of gc's user space. May be called more than once.
  void playInto(GraphicsContext& gc);

 private:
  struct Recording;  // backend/GraphicsBackend.h
  std::unique_ptr<Recording> recording_;
  std::unique_ptr<GraphicsContext> gc_;
};

}  // namespace lv
