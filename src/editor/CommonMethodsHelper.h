#pragma once
// Class-level helpers the editor, the image pads and the home screen share. For now
// it holds the fitting rule that shrinks a picture's size into a box; the undo-stack
// operations join it here.

#include "platform/geometry/Geometry.h"

namespace lv {

class CommonMethodsHelper {
 public:
  CommonMethodsHelper() = delete;

  // The size shrunk step by step until it fits `box`, keeping its proportions as
  // whole points; a size that already fits is returned unchanged (never enlarged).
  static Size modifiedSizeScaledToSize(Size size, Size box);
};

}  // namespace lv
