#pragma once
// The editor's side of the pads' delegate interfaces: what the colour pad, the
// canvases and the text pad report back. The editor implements all of them; a
// pad receives it as PadRequest::editor and keeps it as the delegate its
// interface names.

namespace lv {

struct Color;
class Image;
class Texture_Image;

class ColorPadDelegate {
 public:
  virtual ~ColorPadDelegate() = default;
  virtual void colorSelectedDelegateAction(const Color& color) = 0;
  virtual void widthSelectedDelegateAction(float width) = 0;
};

class DrawShapeDelegate {
 public:
  virtual ~DrawShapeDelegate() = default;
  // A stroke was committed: `layer` is the canvas with the new shape,
  // transparent elsewhere; the record describes the shape.
  virtual void successfullyDrawnTextureDrawnLayer(const Texture_Image* texture, const Image& layer) = 0;
  // A touch began on the canvas.
  virtual void touchDelegateAction() = 0;
};

class DrawCurveDelegate {
 public:
  virtual ~DrawCurveDelegate() = default;
  // A touch sequence ended: the picture with the curve burnt in.
  virtual void successfullyDrawnCureve(const Image& image) = 0;
  virtual void touchDelegateAction() = 0;
  // The canvas turned with the iPad.
  virtual void updateImageAfterRotation(const Image& image) = 0;
};

class TextImagePadDelegate {
 public:
  virtual ~TextImagePadDelegate() = default;
  virtual void hideNavigationBar(bool hide) = 0;
};

// All of them together: what PadRequest::editor points at.
class EditorPadHost : public ColorPadDelegate,
                      public DrawShapeDelegate,
                      public DrawCurveDelegate,
                      public TextImagePadDelegate {};

}  // namespace lv
