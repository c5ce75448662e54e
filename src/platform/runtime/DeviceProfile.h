#pragma once
// The devices the app can be shown as: idiom, screen size in points (portrait),
// scale and safe-area insets per orientation. Hosts pick one by name
// (`--device NAME`); "phone" is the default of scripts and the one the worked
// layout numbers use, "desktop" the default of the desktop window.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry/Geometry.h"

namespace lv {

// The numbers are the ones the app compares against (pad is idiom 1).
enum class DeviceIdiom { phone = 0, pad = 1 };

// How the device is held. Turning a portrait device a quarter to the left
// (counter-clockwise) gives landscapeLeft.
enum class DeviceOrientation {
  unknown = 0,
  portrait = 1,
  portraitUpsideDown = 2,
  landscapeLeft = 3,
  landscapeRight = 4,
};

// How the interface is laid out. The interface turns against the device, so a
// device held landscapeLeft shows a landscapeRight interface; the numbers of the
// two agree (3 and 4 are the landscape ones either way).
enum class InterfaceOrientation {
  unknown = 0,
  portrait = 1,
  portraitUpsideDown = 2,
  landscapeRight = 3,
  landscapeLeft = 4,
};

inline bool isLandscape(InterfaceOrientation o) {
  return o == InterfaceOrientation::landscapeLeft || o == InterfaceOrientation::landscapeRight;
}
inline bool isLandscape(DeviceOrientation o) {
  return o == DeviceOrientation::landscapeLeft || o == DeviceOrientation::landscapeRight;
}

struct DeviceProfile {
  std::string name;
  DeviceIdiom idiom = DeviceIdiom::phone;
  Size portraitScreenSize;  // points
  double scale = 2;
  EdgeInsets portraitInsets;
  EdgeInsets landscapeInsets;  // the same on both landscape sides
  // Phones keep a portrait interface when held upside down; pads turn to it.
  bool supportsUpsideDown = false;
  // The desktop: the screen is the app's window. It is resized instead of
  // turned (portraitScreenSize is then its first size, as given), it has a
  // pointer and a physical keyboard, and no keyboard is drawn.
  bool screenIsWindow = false;

  // The built-in profiles, the default first.
  static const std::vector<DeviceProfile>& all();
  static std::optional<DeviceProfile> named(std::string_view name);
  // For --help: "phone", "phone-small", "phone-notched", "ipad", "desktop".
  static std::vector<std::string> names();
};

}  // namespace lv
