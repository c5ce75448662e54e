#pragma once
// What a host (the desktop window or the headless host) needs of the app it runs:
// launching it, the window it shows, handing it a picture file, and the editor's
// tool bar buttons and target picture for scripts.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/graphics/Image.h"

namespace lv {

class View;
class Window;

// The editor's keys that have no button: Ctrl+C, Ctrl+S, Ctrl+Shift+S, and
// Ctrl+Shift+Z or Ctrl+Y.
enum class EditorKey { Copy, Save, SaveAs, Redo };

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

  // The editor's picture as "Save" would write it now (an open tool's result as
  // "Apply" would take it); no picture when no editor is open.
  virtual Image editorPicture() const { return {}; }
  // True when the editor's picture holds edits not yet written to a file (a
  // copy to the clipboard does not count).
  virtual bool editorHasUnsavedEdits() const { return false; }

  // Acts on an editor key while the editor shows with nothing over it. False
  // when there is nothing to act on (no editor, something covers it, nothing
  // to redo).
  virtual bool editorKey(EditorKey key) {
    (void)key;
    return false;
  }

  // The window is to close (the window manager's close, Ctrl+Q, Ctrl+W). True
  // when it may close now; false when the editor holds edits that were neither
  // saved nor shared and asks first (or asks already): `close` runs once the
  // user discards them or has saved them.
  virtual bool requestClose(std::function<void()> close) {
    (void)close;
    return true;
  }

  // Tells the user of a failure the host met (a paste with no picture, a file
  // that cannot be opened) with the "We're Sorry" alert over whatever shows,
  // unless an alert shows already.
  virtual void showFailure(const std::string& message) { (void)message; }

  // Presents the help page over whatever shows. Fails when no screen can
  // present it now.
  virtual Status showHelp() { return Error{"this app has no help page"}; }
};

}  // namespace lv
