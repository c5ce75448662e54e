#pragma once
// What a host (the desktop window or the headless host) needs of the app it runs:
// launching it, the window it shows, handing it a picture file, and the editor's
// tool bar buttons and target picture for scripts.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/graphics/Image.h"

namespace lv {

class View;
class Window;

class HostedApp {
 public:
  virtual ~HostedApp() = default;

  // Runs the app's launch sequence; afterwards window() is the key window.
  virtual void launch() = 0;
  virtual std::shared_ptr<Window> window() const = 0;

  // Hands a picture file to the app as the image picker would. Fails when the
  // app has no screen that takes a picture now.
  virtual Status openPictureFile(const std::filesystem::path& file) = 0;

  // The editor's tool bar button of the tool stored as `name` ("Curv") or named
  // `name` on its button ("Curve"), wherever the bar is scrolled. Fails when no
  // editor is open or its bar has no such tool.
  virtual Result<View*> toolButton(const std::string& name) const {
    return Error{"no editor shows the tool \"" + name + "\""};
  }

  // The editor's target picture at its own size and scale; no picture when no
  // editor is open.
  virtual Image editorTargetImage() const { return {}; }

  // Presents the help page over whatever shows. Fails when no screen can
  // present it now.
  virtual Status showHelp() { return Error{"this app has no help page"}; }
};

}  // namespace lv
