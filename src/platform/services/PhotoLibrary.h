#pragma once
// The photo library: a folder of pictures, by default $XDG_PICTURES_DIR (else
// ~/Pictures), which the host may point elsewhere. Saving writes a PNG
// atomically under a new unique name, so nothing half-written ever appears there.

#include <filesystem>

#include "platform/core/Result.h"
#include "platform/graphics/Image.h"

namespace lv {

class PhotoLibrary {
 public:
  static std::filesystem::path folder();
  static void setFolder(std::filesystem::path folder);
  static std::filesystem::path defaultFolder();

  // Writes the picture (as shown) into the library as "Lorvane <date> <time>.png",
  // adding a counter when that name is taken; returns the file written.
  static Result<std::filesystem::path> saveImage(const Image& image);
};

}  // namespace lv
