#pragma once
// The record of a circle, rectangle or triangle: the rectangle spanned by the
// drag, in canvas points. For the triangle too, although the triangle itself
// reaches outside it.

#include "platform/geometry/Geometry.h"
#include "tools/draw/Texture_Image.h"

namespace lv {

class RectCircleTexture : public Texture_Image {
 public:
  // initWithFrame:Type:
  RectCircleTexture(const Rect& frame, int32_t type) : textureFrame_(frame) { setTextureType(type); }

  Rect textureFrame() const { return textureFrame_; }

 private:
  Rect textureFrame_;
};

}  // namespace lv
