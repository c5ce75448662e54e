#pragma once
// A screenshot through the desktop portal (org.freedesktop.portal.Screenshot,
// by libportal): interactive, so the user picks the screen, a window or an area
// where the desktop offers the choice. The portal writes the picture to a file
// of its own and answers with its address.

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <string>

namespace lv {

class DesktopScreenshot {
 public:
  struct Outcome {
    // The picture file the desktop wrote; empty when there is none.
    std::filesystem::path file;
    // The user cancelled the desktop's dialog: nothing to say.
    bool cancelled = false;
    // Why there is no picture (no session bus, no portal, the portal refused).
    std::string reason;
  };

  // Asks the desktop for a screenshot for `parent`; `done` runs on the main loop
  // once the desktop has answered (at once when there is no session bus).
  static void take(GtkWindow* parent, std::function<void(Outcome)> done);

  // The words the window's alert shows when no screenshot could be taken.
  static std::string failureMessage(const std::string& reason);
};

}  // namespace lv
