#pragma once
// The graphics layer's way into its backend: the Cairo context behind a
// GraphicsContext, the Cairo surface that holds a Bitmap's pixels, the Pango
// description of a Font. Only the graphics layer's implementation includes this
// (and the desktop host, which lays our pictures into GTK's Cairo drawing); the
// rest of the app draws through GraphicsContext and never sees Cairo or Pango.

#include <cairo.h>

#include <memory>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/backend/CairoHandles.h"
#include "platform/graphics/backend/PangoHandles.h"

namespace lv {

struct GraphicsContext::Backend {
  // A clip-to-mask in progress: drawing goes into a group that is laid down
  // through the mask when the save level it was made at is restored.
  struct PendingMask {
    int depth;
    cairo_matrix_t matrix;
    Rect rect;
    Image mask;
  };

  CairoPtr cr;
  std::vector<PendingMask> masks;
  std::vector<int> layers;  // the save level each open transparency layer began at
};

struct Bitmap::Surface {
  CairoSurfacePtr cairo;
};

struct Font::Description {
  PangoFontDescriptionPtr pango;
};

class GraphicsBackend {
 public:
  // A drawing context over `cr` (which it keeps a reference to), set to the
  // platform's drawing conventions.
  static std::unique_ptr<GraphicsContext> contextFor(CairoPtr cr);
  static cairo_t* cairo(GraphicsContext& gc);
  // Makes `c` the Cairo source with the context's alpha and blend mode, for
  // drawing done straight through Cairo (text).
  static void setSourceColor(GraphicsContext& gc, const Color& c);
  // Replays the path into a Cairo context (quadratic curves become cubic ones).
  static void addPath(cairo_t* cr, const Path& path);

  static cairo_surface_t* surface(const Bitmap& bitmap);
  // A bitmap over an image surface (nothing when it is in an error state or not
  // an image surface).
  static std::shared_ptr<Bitmap> adoptSurface(CairoSurfacePtr surface);

  static const PangoFontDescription* description(const Font& font);
};

}  // namespace lv
