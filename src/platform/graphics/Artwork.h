#pragma once
// The app's images, found by the names the app uses for them ("arrow.png",
// "size4_selected.png", "QXBtn2.png", "reset"). Each is an SVG file in the
// resources' artwork folder, resources/artwork/<base name>.svg, rendered at the
// device screen's scale into a picture of that scale whose size in points is the
// SVG's own size. Rendered pictures are kept, per name and scale, for the life of
// the process; lookups are safe from any thread.

#include <string>

#include "platform/core/Color.h"
#include "platform/graphics/Image.h"

namespace lv {

class Artwork {
 public:
  // The image of that name at the screen's scale (ImageContext::screenScale()):
  // a ".png", ".jpg" or ".jpeg" ending and an "@2x" or "@3x" mark are ignored.
  // "No picture" for a name that has no artwork or cannot be rendered.
  static Image named(const std::string& name);
  static Image named(const std::string& name, double scale);

  // The image used as a template: its coverage (alpha) drawn in `color`, the way
  // tool bar icons take their button's tint colour.
  static Image tinted(const std::string& name, const Color& color);
  static Image tinted(const std::string& name, const Color& color, double scale);

  // The file's base name for an image name: "size4_selected.png" and
  // "size4_selected@2x.png" give "size4_selected". Empty for a name that cannot
  // be an artwork file (empty, or with a path separator or "..").
  static std::string baseName(const std::string& name);

  // Forgets every rendered picture (tests that change the resources folder).
  static void clearCache();
};

}  // namespace lv
