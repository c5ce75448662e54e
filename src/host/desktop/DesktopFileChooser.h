#pragma once
// The desktop's file chooser (GtkFileChooserNative: the desktop portal's dialog
// where one runs, GTK's own elsewhere) for saving a shared picture and for
// picking a picture file anywhere on disk.

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lv {

class DesktopFileChooser {
 public:
  using Answer = std::function<void(std::optional<std::filesystem::path> file)>;

  // Asks where to save a picture, offering `suggestedName`. A name without a
  // picture extension gets ".png".
  static void save(GtkWindow* parent, const std::string& suggestedName, Answer answer);
  // Asks for a picture file to open, starting in `startFolder` when it exists.
  static void open(GtkWindow* parent, const std::filesystem::path& startFolder, Answer answer);

  // The file to write for a chosen name: kept when it ends in .png, .jpg or .jpeg
  // (any case), else with ".png" added.
  static std::filesystem::path withPictureExtension(const std::filesystem::path& chosen);
};

}  // namespace lv
