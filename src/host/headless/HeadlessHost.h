#pragma once
// Runs the app in a virtual screen of a chosen device with a virtual clock: time
// moves only when a test or a script waits. Tests and the script runner drive it
// like a user: touches, gestures, keys, waiting, screenshots.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/common/HostedApp.h"
#include "host/common/KeyboardPanel.h"
#include "host/common/PictureZoom.h"
#include "host/common/WheelScroller.h"
#include "platform/core/Result.h"
#include "platform/geometry/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/services/CameraSource.h"

namespace lv {

class Window;
class View;

class HeadlessHost {
 public:
  using AppFactory = std::function<std::unique_ptr<HostedApp>()>;

  // Installs a virtual clock as the main loop and makes "phone" the device.
  explicit HeadlessHost(AppFactory factory);
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // Settings that must come before launch().
  Status setDevice(const std::string& name);
  void setPreferencesFolder(const std::filesystem::path& folder);
  void setPhotoLibraryFolder(const std::filesystem::path& folder);
  void setShareFolder(const std::filesystem::path& folder);
  // The answer the next file chooser that asks where to save gets: a file, or
  // none (the user closed it). From the first answer on, the host stands in
  // for the desktop's file chooser; a chooser with no answer left is closed.
  void answerFileChooser(std::optional<std::filesystem::path> file);
  // The camera the device has (none until set).
  void setCameraSource(CameraSource source);
  // Where the library index and thumbnails go; without it, a private temporary
  // folder that goes away with the host (so scripts never touch the user's cache).
  void setCacheFolder(const std::filesystem::path& folder);
  // The user's answer on photo library access ("ask", "granted", "denied",
  // "restricted"), recorded beside the preferences at launch. Authorised when
  // not given.
  Status setPhotosAccess(const std::string& answer);

  Status launch();
  bool isLaunched() const { return app_ != nullptr; }
  HostedApp* app() const { return app_.get(); }
  Window* window() const;

  // Input in screen points. Each step lets a little virtual time pass, as a real
  // finger would.
  void tap(Point p);
  void doubleTap(Point p);
  void drag(Point from, Point to, int steps = 10);
  // Two fingers on a horizontal line through `center`, `fromDistance` apart,
  // moving to `toDistance` apart.
  void pinch(Point center, double fromDistance, double toDistance, int steps = 10);
  void touchDown(int id, Point p);
  void touchMove(int id, Point p);
  void touchUp(int id);

  // The mouse wheel (or a two-finger swipe) turned by (`dx`, `dy`) steps with
  // the pointer at `p`: the scroll view under it scrolls (WheelScroller).
  // False when nothing there can scroll.
  bool wheel(Point p, double dx, double dy);
  // The pointer moved to `p` with no button held (a tooltip shows once it has
  // rested on a control; `wait` lets the time pass), or left the screen.
  void hover(Point p);
  void pointerLeft();

  // Taps the visible button, bar item, row, alert action or text field whose
  // title or accessibility label is `label`, as a finger would: the scroll views
  // that hold it scroll until it shows, and the tap fails (naming what is in the
  // way) when the view would not get the touch. A text field pressed must take
  // the keyboard.
  Status press(const std::string& label);
  // The same for the editor's tool bar button of a tool, named as stored
  // ("Curv") or as shown ("Curve").
  Status tool(const std::string& name);
  // Text for the focused text field, as typed on the keyboard.
  Status type(const std::string& text);
  // "return", "backspace" or "escape" for the text field that has the
  // keyboard; or a shortcut as the window takes it: "ctrl+z" ("Undo"),
  // "ctrl+shift+z" and "ctrl+y" (redo), "ctrl+c" (copy), "ctrl+s" and
  // "ctrl+shift+s" (save), failing when it has nothing to act on.
  Status key(const std::string& name);
  // Ctrl+wheel: `steps` wheel steps (negative up, zooming in) with the pointer
  // at `p`, and Ctrl+plus, Ctrl+minus, Ctrl+0 (PictureZoom). Fails when nothing
  // there zooms.
  Status ctrlWheel(Point p, double steps);
  Status zoomKey(ZoomKey key);

  // Lets `seconds` of virtual time pass. On the way the host runs a display pass
  // at every 1/60 s of its clock, as the phone's screen does. Web engines answer
  // in real time: first they get up to kEngineAnswerSeconds to deliver what was
  // asked of them other than pages (a snapshot).
  void wait(double seconds);
  // One display pass now: the draw hooks of the views that asked for a redraw
  // since the last pass. Does nothing when nothing on screen changed.
  void display();
  // Lets the web engines load pages in real time, the virtual clock standing
  // still, until no page is loading or `seconds` have passed. True when every
  // load ended.
  bool waitLoad(double seconds);
  // Turns the device a quarter turn: left (anticlockwise) or right.
  void rotate(bool left);
  // The desktop device's window takes `size` (points) and, when given, the
  // monitor's scale; the app lays itself out again. Other devices: an error.
  Status setWindowSize(Size size, std::optional<double> scale = std::nullopt);

  // The screen at its pixel size, with the on-screen keyboard while a field edits.
  Image screenshot();
  // The visible view tree, one view a line.
  std::string dumpViews() const;
  // Every stored preference, decoded.
  std::string dumpPrefs() const;

  // The visible view whose title or accessibility label is `label`, if any.
  View* findByLabel(const std::string& label) const;

  // How long one touch step lasts in virtual time.
  static constexpr double kStepSeconds = 1.0 / 60.0;
  // Display passes per second of virtual time.
  static constexpr int kDisplayRate = 60;
  // Real time a wait gives web engines for their answers, and a page load for
  // wait-load without a limit.
  static constexpr double kEngineAnswerSeconds = 10;
  static constexpr double kPageLoadSeconds = 20;

 private:
  void settle();
  // Scrolls `view` into sight, checks that a touch at the middle of what shows of
  // it reaches it, and taps there. `name` says what it is in messages.
  Status pressView(View& view, const std::string& name);
  // Moves the clock to `end`, with a display pass at every frame time on the way.
  void advanceWithDisplay(double end);
  AppFactory factory_;
  std::shared_ptr<std::deque<std::optional<std::filesystem::path>>> chooserAnswers_;
  std::filesystem::path temporaryCache_;
  std::optional<std::string> photosAccess_;
  std::unique_ptr<HostedApp> app_;
  KeyboardPanel keyboardPanel_;
  WheelScroller wheelScroller_;
  // The next frame (its time is nextFrame_ / kDisplayRate), and what the screen
  // had changed to at the last pass.
  int64_t nextFrame_ = 1;
  uint64_t displayedGeneration_ = 0;
};

}  // namespace lv
