#pragma once
// What the desktop window remembers between starts, in a file of its own beside
// the app's preferences (the app's preference keys stay the app's): the zoom a
// user chose for a device shown in the window ("zoom Z"), and the window's size
// for the desktop device, whose screen is the window ("window W H", points). One
// "key value" pair a line; unknown lines are ignored.

#include <filesystem>
#include <optional>

#include "platform/core/Result.h"
#include "platform/geometry/Geometry.h"

namespace lv {

class WindowState {
 public:
  static constexpr const char* fileName = "desktop-window.conf";

  // The zoom remembered in `folder`, if one was and it lies in 0.1 to 8.
  static std::optional<double> loadZoom(const std::filesystem::path& folder);
  // Remembers `zoom` in `folder` (made when missing); a remembered window size
  // stays. The file is replaced whole.
  static Status saveZoom(const std::filesystem::path& folder, double zoom);

  // The desktop window's size remembered in `folder`, if one was and both sides
  // lie in 1 to 100000 points.
  static std::optional<Size> loadWindowSize(const std::filesystem::path& folder);
  // Remembers the desktop window's size; a remembered zoom stays.
  static Status saveWindowSize(const std::filesystem::path& folder, Size size);
};

}  // namespace lv
