#pragma once
// The desktop host: the app in a GTK 4 window that shows the device's screen.
//
// The screen is drawn from the app's view tree with Cairo at the zoom times the
// monitor's scale factor, only when something changed or an animation runs.
// On the desktop device (the default) the screen is the window: it opens at the
// size remembered or one fitted to the monitor, is shown 1:1 at the monitor's
// scale, and every resize lays the app out again as a turn of the tablet would
// (at most every 100 ms while the edge is dragged); the size is remembered
// (WindowState) once the resizing has settled, and no keyboard is drawn. Any
// other device (--device) is shown as its screen: the window opens at the
// screen's size times the zoom and turns with the device; resizing it fits the
// screen to the new size (centred, at a fractional zoom; the device keeps its
// points), and the zoom is remembered once the resizing has settled. The
// app's main queue, timers and animations run on the GLib main loop with the real
// clock. Mouse, touchpad, touch screen and pen become touches (PointerInput);
// typing goes through an input method to the focused text field (with an
// emulated on-screen keyboard drawn over a phone's or tablet's screen); Ctrl+Left
// and Ctrl+Right turn a phone or tablet; native web views lie over the drawing at their views' frames;
// picture files come from the command line, standard input or a drop.
// The desktop's clipboard (DesktopClipboard) and file chooser
// (DesktopFileChooser) stand behind the app's clipboard, "Save to Files" and
// picker; keyboard shortcuts press the buttons on the screen (KeyShortcuts).
// Ctrl+Shift+P and --screenshot take a screenshot through the desktop portal
// (DesktopScreenshot); --output sends saves to one file without asking and
// writes the picture there (or to standard output) at close (PictureOutput);
// --copy-on-close leaves it on the clipboard (ClipboardServer).
// With LORVANE_QUIT_AFTER_FIRST_FRAME set in the environment the window closes
// after its first frame and prints "first-frame NS", the monotonic clock's time
// then (the start-up benchmark).

#include <filesystem>
#include <functional>
#include <memory>

#include "host/common/CommandLine.h"
#include "host/common/HostedApp.h"
#include "platform/geometry/Geometry.h"

namespace lv {

class Window;

class DesktopHost {
 public:
  using AppFactory = std::function<std::unique_ptr<HostedApp>()>;

  DesktopHost(CommandLine commandLine, AppFactory factory);
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // Opens the window and runs until it is closed (or SIGINT/SIGTERM). Returns the
  // process's exit status: 1 when there is no display, standard input holds no
  // picture, the --output target cannot be written, or --output or
  // --copy-on-close had nothing written.
  int run();
  // Ends run() at the next turn of the main loop.
  void quit();

  // Called on the main loop once the app has launched and the window shows.
  void setStartedHandler(std::function<void()> handler);
  // Work of the app's start that may run on a second thread while the toolkit
  // starts and the window is built (see warmUpLorvaneApp); the app launches
  // once it is done.
  void setWarmUp(std::function<void()> work);
  // Starts decoding the picture file the window is to open (see
  // decodePictureFileEarly), as soon as the window's first size is known:
  // before the toolkit starts when the size is remembered.
  void setEarlyDecode(std::function<void(const std::filesystem::path&)> start);

  HostedApp* app() const;
  Window* window() const;
  double zoom() const;
  // Where the screen's top-left corner lies in the window's surface (window
  // pixels): what a tool that clicks into the window needs.
  Point screenOrigin() const;
  // How many frames have been drawn (each one renders the view tree).
  uint64_t framesDrawn() const;

  // The zoom that shows `screen` (points) on most of a monitor's work area of
  // `workArea` logical pixels (panels left out), with room for the title bar:
  // fractional in steps of 0.01, from 0.25 to 8.
  static double fittingZoom(Size screen, Size workArea);

  // The desktop device: the window's first size on a monitor whose work area is
  // `workArea` (points): the area less a margin and the title bar, at most
  // kLargestFirstWindowSize. The window keeps at least kMinimumWindowSize: every
  // screen, pad and alert is whole there, the tool bar's fourteen buttons show
  // side by side (14 x 54 points) and the picture area keeps over half the height.
  static constexpr Size kLargestFirstWindowSize{1440, 900};
  static constexpr Size kMinimumWindowSize{760, 480};
  static Size firstWindowSize(Size workArea);
  // The drawing area (window pixels) that shows `screen` (points) at `zoom`.
  static Size windowAreaSize(Size screen, double zoom);
  // The zoom that fits `screen` into a drawing area the user resized to `area`
  // (fractional, the device keeps its points), from 0.1 to 8.
  static double zoomForArea(Size screen, Size area);
  // Where `screen` at `zoom` lies in `area`: centred, on whole pixels.
  static Point screenOriginInArea(Size screen, double zoom, Size area);

  // The message printed when no window can be opened.
  static const char* noDisplayMessage();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// `lorvane` without --headless: the Lorvane app in a window.
int runDesktopHost(const CommandLine& commandLine);

}  // namespace lv
