#pragma once
// The record of a free-hand stroke: a picture of the whole canvas taken when the
// stroke was committed (the canvas's size in points, at the screen's scale).

#include "platform/graphics/Image.h"
#include "tools/draw/Texture_Image.h"

namespace lv {

class FreeDrawTexture : public Texture_Image {
 public:
  // initWithImage:Type:
  FreeDrawTexture(Image image, int32_t type) : textureImage_(std::move(image)) { setTextureType(type); }

  const Image& textureImage() const { return textureImage_; }

 private:
  Image textureImage_;
};

}  // namespace lv
