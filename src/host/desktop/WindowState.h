#pragma once
// What the desktop window remembers between starts, in a file of its own beside
// the app's preferences (the app's preference keys stay the app's): the zoom a
// user chose. One "key value" pair a line; unknown lines are ignored.

#include <filesystem>
#include <optional>

#include "platform/core/Result.h"

namespace lv {

class WindowState {
 public:
  static constexpr const char* fileName = "desktop-window.conf";

  // The zoom remembered in `folder`, if one was and it lies in 0.1 to 8.
  static std::optional<double> loadZoom(const std::filesystem::path& folder);
  // Remembers `zoom` in `folder` (made when missing); the file is replaced whole.
  static Status saveZoom(const std::filesystem::path& folder, double zoom);
};

}  // namespace lv
