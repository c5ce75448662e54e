#pragma once
// The device the app runs on: its idiom, its screen (bounds in points for the
// current interface orientation, scale) and safe-area insets, and how it is held.
// The host picks the profile at start-up and turns the device on request
// (Ctrl+Left/Right on the desktop, `rotate` in scripts). Main thread only.

#include "platform/runtime/DeviceProfile.h"

namespace lv {

class Device {
 public:
  // The current device ("phone" until a host sets another).
  static Device& current();
  // Makes `profile` the current device, held in portrait, and makes its screen
  // scale the drawing scale. Posts nothing: hosts do this before building the UI.
  static void setCurrent(const DeviceProfile& profile);

  // The scale drawing for the screen uses (image contexts, artwork): the current
  // profile's scale from setCurrent on, 2 until then. Unlike the rest of the
  // device it may be read from any thread; tests set it apart from the profile.
  // A scale that is not above 0 is taken as 1.
  static double drawingScale();
  static void setDrawingScale(double scale);

  const DeviceProfile& profile() const { return profile_; }
  DeviceIdiom userInterfaceIdiom() const { return profile_.idiom; }
  bool isPad() const { return profile_.idiom == DeviceIdiom::pad; }
  // The screen is the app's window (the desktop device): it is resized, not
  // turned, and has a pointer and a physical keyboard.
  bool screenIsWindow() const { return profile_.screenIsWindow; }

  // The screen in points, origin (0, 0); width and height swap in a landscape
  // interface.
  Rect screenBounds() const;
  double screenScale() const { return profile_.scale; }
  // The app window's safe-area insets for the current interface orientation.
  EdgeInsets safeAreaInsets() const;

  DeviceOrientation orientation() const { return orientation_; }
  InterfaceOrientation interfaceOrientation() const { return interface_; }
  // The status bar follows the interface.
  InterfaceOrientation statusBarOrientation() const { return interface_; }

  // Holds the device as given: the interface follows when the profile supports
  // that orientation (a phone held upside down keeps its last interface), the
  // screen bounds follow the interface, then the orientation notification is
  // posted. Holding it as it is already held does nothing.
  void setOrientation(DeviceOrientation orientation);
  // A quarter turn counter-clockwise (portrait → landscapeLeft) or clockwise
  // (portrait → landscapeRight). A window is not turned: nothing happens there.
  void rotateLeft();
  void rotateRight();

  // The window's new size in points (a device whose screen is the window only;
  // elsewhere nothing happens). The interface counts as landscape when the
  // window is wider than tall. A changed size posts the orientation
  // notification, so every screen lays itself out again as after a turn.
  void setScreenSize(Size size);
  // Makes the screen scale (and the drawing scale) the monitor's; posts nothing.
  void setScreenScale(double scale);

 private:
  explicit Device(DeviceProfile profile) : profile_(std::move(profile)) {}
  // A window is held landscape when wider than tall, else portrait.
  void holdAsShaped(Size size);

  DeviceProfile profile_;
  DeviceOrientation orientation_ = DeviceOrientation::portrait;
  InterfaceOrientation interface_ = InterfaceOrientation::portrait;
};

}  // namespace lv
