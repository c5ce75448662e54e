#pragma once
// Class-level helpers the editor, the image pads and the home screen share: the
// undo stack, the fitting rule that shrinks a picture's size into a box, the
// screenshot of a view, device-dependent picture names and emptiness checks.

#include <string>

#include "platform/geometry/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/runtime/PropertyValue.h"

namespace lv {

class View;

class CommonMethodsHelper {
 public:
  CommonMethodsHelper() = delete;

  // Pushes a picture on the undo stack.
  static void saveImageTempraryInArray(const Image& image);
  // One step back: with one picture on the stack, that picture (kept); with more,
  // the one below the top, the top being dropped. An empty stack gives no picture
  // and stays empty.
  static Image getLastSavedImage();
  static unsigned getTempImageCount();
  static void clearSavedImages();

  // The size shrunk step by step until it fits `box`, keeping its proportions as
  // whole points; a size that already fits is returned unchanged (never enlarged).
  static Size modifiedSizeScaledToSize(Size size, Size box);

  // The view rendered at the screen's scale into a picture of its own size
  // (its bounds, whatever transform it is shown with),
  // transparent where the view draws nothing.
  static Image getScreenshotOfView(View& view);

  // "intro" → "intro-portrait.jpg" / "intro-landscape.jpg" on the iPad (by the
  // status bar orientation), "intro.jpg" elsewhere.
  static std::string getImageNameAccordingToDevice(const std::string& baseName);

  // True for nothing, the null object and the empty string.
  static bool isObjectEmpty(const PropertyValue* object);
  // The value for `key`, or the empty string when the dictionary or the value is empty.
  static PropertyValue getValueFromDictionaryKey(const PropertyValue::Dictionary* dictionary, const std::string& key);
};

}  // namespace lv
