#pragma once
// The drawing context of an image context or of a view's draw hook, with the phone
// platform's drawing conventions (flat caps, mitred joins, line width 1, fill and
// stroke colours black). Everything that draws (views, tools, picture operations)
// draws through it; its backend (Cairo) stays inside the graphics layer.

#include <memory>
#include <vector>

#include "platform/core/Color.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"

namespace lv {

enum class BlendMode {
  Normal,
  Multiply,
  Screen,
  Overlay,
  Darken,
  Lighten,
  Clear,
  Copy,
  SourceIn,
  SourceOut,
  SourceAtop,
  DestinationOver,
  DestinationIn,
  DestinationOut,
  Xor
};

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

// One colour of a gradient at `location`, from 0 (the start) to 1 (the end).
struct GradientStop {
  double location;
  Color color;
};

class GraphicsContext {
 public:
  ~GraphicsContext();
  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  void save();
  void restore();

  void translate(double tx, double ty);
  void rotate(double radians);
  void scale(double sx, double sy);
  void concat(const AffineTransform& t);
  AffineTransform ctm() const;  // user space to device pixels

  void setFillColor(const Color& c) { fill_ = c; }
  void setStrokeColor(const Color& c) { stroke_ = c; }
  Color fillColor() const { return fill_; }
  Color strokeColor() const { return stroke_; }
  void setLineWidth(double w);
  void setLineCap(LineCap cap);
  void setLineJoin(LineJoin join);
  void setBlendMode(BlendMode mode);
  void setAlpha(double alpha) { alpha_ = alpha; }
  void setShouldAntialias(bool on);

  void fillPath(const Path& path, bool evenOdd = false);
  void strokePath(const Path& path);
  void fillRect(const Rect& r) { fillPath(Path::rect(r)); }
  void strokeRect(const Rect& r) { strokePath(Path::rect(r)); }
  // Sets the rectangle to fully transparent, whatever the colour or blend mode.
  void clearRect(const Rect& r);

  void clipToPath(const Path& path, bool evenOdd = false);
  void clipToRect(const Rect& r) { clipToPath(Path::rect(r)); }
  // Keeps later drawing only where `mask` has coverage (its alpha), the mask laid
  // into `r` the way drawBitmap lays a bitmap. Lasts until the matching restore().
  void clipToMask(const Rect& r, const Image& mask);

  // Draws the picture as shown (orientation and scale applied) stretched to `r`.
  void drawImage(const Image& image, const Rect& r, BlendMode mode = BlendMode::Normal, double alpha = 1.0);
  // Draws the stored bitmap the way the platform's bitmap call does: its first row
  // at r's bottom edge in user space (y up), so in a y-down context it comes out
  // upside down unless the caller flipped the context first.
  void drawBitmap(const Image& image, const Rect& r);

  // Paints the clip area with a radial gradient: the stops' colours from `center`
  // out to `radius`, the last stop's colour beyond it, with the context's alpha
  // and blend mode.
  void drawRadialGradient(Point center, double radius, const std::vector<GradientStop>& stops);

  // Drawing between these two goes into a layer of its own, transparent at the
  // start, which endTransparencyLayer then lays down as one picture with the
  // context's blend mode and `alpha` times the context's alpha: overlapping parts
  // of a faded view do not show through each other. The drawing state is saved
  // at the start and restored at the end. Layers nest.
  void beginTransparencyLayer();
  void endTransparencyLayer(double alpha = 1.0);

  // Ends every clip-to-mask group still open (called before the pixels are read).
  void flushMasks();

 private:
  friend class GraphicsBackend;
  struct Backend;  // the Cairo side: backend/GraphicsBackend.h
  explicit GraphicsContext(std::unique_ptr<Backend> backend);

  void popMask();
  void applyColor(const Color& c);

  struct State {
    Color fill;
    Color stroke;
    double alpha;
    BlendMode blend;
  };

  std::unique_ptr<Backend> backend_;
  Color fill_{0, 0, 0, 1};
  Color stroke_{0, 0, 0, 1};
  double alpha_ = 1.0;
  BlendMode blend_ = BlendMode::Normal;
  int depth_ = 0;
  std::vector<State> states_;
};

// Saves the drawing state and restores it when it goes out of scope.
class GraphicsStateGuard {
 public:
  explicit GraphicsStateGuard(GraphicsContext& gc) : gc_(gc) { gc_.save(); }
  ~GraphicsStateGuard() { gc_.restore(); }
  GraphicsStateGuard(const GraphicsStateGuard&) = delete;
  GraphicsStateGuard& operator=(const GraphicsStateGuard&) = delete;

 private:
  GraphicsContext& gc_;
};

}  // namespace lv
