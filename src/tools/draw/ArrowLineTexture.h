#pragma once
// The record of an arrow or a line: where the drag began and where it ended, in
// canvas points.

#include "platform/geometry/Geometry.h"
#include "tools/draw/Texture_Image.h"

namespace lv {

class ArrowLineTexture : public Texture_Image {
 public:
  // initWithStartPoint:EndPoint:Type:
  ArrowLineTexture(Point start, Point end, int32_t type) : textureStartPoint_(start), textureEndPoint_(end) {
    setTextureType(type);
  }

  Point textureStartPoint() const { return textureStartPoint_; }
  Point textureEndPoint() const { return textureEndPoint_; }

 private:
  Point textureStartPoint_;
  Point textureEndPoint_;
};

}  // namespace lv
