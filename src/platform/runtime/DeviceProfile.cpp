#include "platform/runtime/DeviceProfile.h"

namespace lv {

const std::vector<DeviceProfile>& DeviceProfile::all() {
  static const std::vector<DeviceProfile> profiles = {
      // The 4.7-inch phone: no safe-area insets, the status bar lies over the
      // content and the navigation bar ends at y 64.
      {"phone", DeviceIdiom::phone, {375, 667}, 2, {}, {}, false},
      // The 4-inch phone: as the plain phone, narrower and shorter.
      {"phone-small", DeviceIdiom::phone, {320, 568}, 2, {}, {}, false},
      // A phone with a sensor notch and a home indicator.
      {"phone-notched",
       DeviceIdiom::phone,
       {375, 812},
       3,
       {.top = 44, .left = 0, .bottom = 34, .right = 0},
       {.top = 0, .left = 44, .bottom = 21, .right = 44},
       false},
      // The tablet. Its 20-point status bar is not counted in the safe area, as on
      // the plain phone: the home screen then puts its navigation bar at y 20 and
      // everything below it where the layout numbers (navigation bar ending at
      // y 64) expect it.
      {"ipad", DeviceIdiom::pad, {768, 1024}, 2, {}, {}, true},
      // The desktop window: laid out as the tablet at the window's size, at the
      // monitor's scale, with no status bar or sensor to keep clear of. Hosts
      // give it the window's size; 1280 x 800 until then.
      {"desktop", DeviceIdiom::pad, {1280, 800}, 1, {}, {}, true, true},
  };
  return profiles;
}

std::optional<DeviceProfile> DeviceProfile::named(std::string_view name) {
  for (const auto& profile : all()) {
    if (profile.name == name) return profile;
  }
  return std::nullopt;
}

std::vector<std::string> DeviceProfile::names() {
  std::vector<std::string> result;
  for (const auto& profile : all()) result.push_back(profile.name);
  return result;
}

}  // namespace lv
