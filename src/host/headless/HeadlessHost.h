#pragma once
// Runs the app in a virtual screen of a chosen device with a virtual clock: time
// moves only when a test or a script waits. Tests and the script runner drive it
// like a user: touches, gestures, keys, waiting, screenshots.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/common/HostedApp.h"
#include "host/common/KeyboardPanel.h"
#include "platform/Result.h"
#include "platform/geometry/Geometry.h"
#include "platform/graphics/Image.h"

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

  // Taps the centre of the visible button, bar item, row or alert action whose
  // title or accessibility label is `label`.
  Status press(const std::string& label);
  // Text for the focused text field, as typed on the keyboard.
  Status type(const std::string& text);
  // "return", "backspace" or "escape".
  Status key(const std::string& name);

  // Lets `seconds` of virtual time pass. Web engines answer in real time: first
  // they get up to kEngineAnswerSeconds to deliver what was asked of them other
  // than pages (a snapshot).
  void wait(double seconds);
  // Lets the web engines load pages in real time, the virtual clock standing
  // still, until no page is loading or `seconds` have passed. True when every
  // load ended.
  bool waitLoad(double seconds);
  // Turns the device a quarter turn: left (anticlockwise) or right.
  void rotate(bool left);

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
  // Real time a wait gives web engines for their answers, and a page load for
  // wait-load without a limit.
  static constexpr double kEngineAnswerSeconds = 10;
  static constexpr double kPageLoadSeconds = 20;

 private:
  void settle();
  AppFactory factory_;
  std::unique_ptr<HostedApp> app_;
  KeyboardPanel keyboardPanel_;
};

}  // namespace lv
