#pragma once
// The description of one committed stroke of the shape canvas: which shape tool
// drew it. The canvas makes one record per stroke and hands it to its delegate
// together with the picture of the stroke; the record travels with the commit
// and is not kept. Its three kinds (ArrowLineTexture, RectCircleTexture,
// FreeDrawTexture) add where the shape lies.

#include <cstdint>

namespace lv {

class Texture_Image {
 public:
  virtual ~Texture_Image() = default;

  // The shape type of the canvas that made the record, equal to the tool tag:
  // 2 free drawing, 3 arrow, 4 circle, 5 rectangle, 6 line, 7 triangle.
  int32_t textureType() const { return textureType_; }

 protected:
  Texture_Image() = default;
  void setTextureType(int32_t type) { textureType_ = type; }

 private:
  int32_t textureType_ = 0;
};

}  // namespace lv
