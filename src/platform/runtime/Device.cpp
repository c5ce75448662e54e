/*
 * Keeps the one current device: its profile, how it is held, and the interface orientation derived
 * from that, plus a process-wide drawing scale kept apart in an atomic. setCurrent resets the
 * device to portrait, reshapes a window screen by its size and copies the profile's scale to the
 * drawing scale. Turned devices change through setOrientation, which maps the device orientation
 * to the interface one and posts the orientation notification. Window devices change through
 * setScreenSize instead, which derives the orientation from the window's shape and posts the same
 * notification. screenBounds and safeAreaInsets read the interface orientation, so they follow
 * whichever of these calls ran last.
 */
#include "platform/runtime/Device.h"

#include <atomic>

#include "platform/runtime/NotificationCenter.h"

namespace lv {

namespace {

// Atomic so it may be read from any thread; 2 until setCurrent, setScreenScale or setDrawingScale
// stores another value.
std::atomic<double> gDrawingScale{2.0};

// The interface turns against the device, so the landscape sides swap: a device held landscapeLeft
// gives a landscapeRight interface, and unknown falls through to unknown.
InterfaceOrientation interfaceFor(DeviceOrientation o) {
  switch (o) {
    case DeviceOrientation::portrait:
      return InterfaceOrientation::portrait;
    case DeviceOrientation::portraitUpsideDown:
      return InterfaceOrientation::portraitUpsideDown;
    case DeviceOrientation::landscapeLeft:
      return InterfaceOrientation::landscapeRight;
    case DeviceOrientation::landscapeRight:
      return InterfaceOrientation::landscapeLeft;
    case DeviceOrientation::unknown:
      break;
  }
  return InterfaceOrientation::unknown;
}

// Counter-clockwise order of the ways to hold the device.
constexpr DeviceOrientation kTurnLeft[] = {DeviceOrientation::portrait, DeviceOrientation::landscapeLeft,
                                           DeviceOrientation::portraitUpsideDown, DeviceOrientation::landscapeRight};

// Finds `from` in kTurnLeft and steps quarterTurnsLeft places, with a negative count meaning
// clockwise. An orientation missing from the table (unknown) keeps index 0 and is turned as if
// portrait.
DeviceOrientation turned(DeviceOrientation from, int quarterTurnsLeft) {
  int index = 0;
  for (int i = 0; i < 4; ++i) {
    if (kTurnLeft[i] == from) index = i;
  }
  // The inner % is negative for negative counts; adding 4 and taking % again brings it into 0..3.
  // From portrait with -1: ((0 - 1) % 4 + 4) % 4 = 3, landscapeRight.
  return kTurnLeft[((index + quarterTurnsLeft) % 4 + 4) % 4];
}

}  // namespace

Device& Device::current() {
  // Built on first use from the first built-in profile.
  static Device device(DeviceProfile::all().front());
  return device;
}

void Device::setCurrent(const DeviceProfile& profile) {
  Device& device = current();
  device.profile_ = profile;
  device.orientation_ = DeviceOrientation::portrait;
  device.interface_ = InterfaceOrientation::portrait;
  // A window takes its orientation from its shape, so the 1280 x 800 desktop starts landscapeLeft,
  // not portrait.
  if (profile.screenIsWindow) device.holdAsShaped(profile.portraitScreenSize);
  setDrawingScale(profile.scale);
}

void Device::holdAsShaped(Size size) {
  const bool wide = size.width > size.height;
  // Equal sides count as portrait.
  orientation_ = wide ? DeviceOrientation::landscapeLeft : DeviceOrientation::portrait;
  interface_ = interfaceFor(orientation_);
}

void Device::setScreenSize(Size size) {
  if (!profile_.screenIsWindow || size.width <= 0 || size.height <= 0) return;
  // An unchanged size returns here, so a same-size resize posts nothing.
  if (size == profile_.portraitScreenSize) return;
  // For a window this holds the size as given, wide or tall; screenBounds does not swap it.
  profile_.portraitScreenSize = size;
  holdAsShaped(size);
  NotificationCenter::defaultCenter().post(Notification::deviceOrientationDidChange, this);
}

void Device::setScreenScale(double scale) {
  if (scale <= 0) return;
  profile_.scale = scale;
  setDrawingScale(scale);
}

double Device::drawingScale() { return gDrawingScale.load(); }
void Device::setDrawingScale(double scale) { gDrawingScale.store(scale > 0 ? scale : 1.0); }

Rect Device::screenBounds() const {
  Size size = profile_.portraitScreenSize;
  // Only turned devices swap; a window's stored size is already its on-screen shape.
  if (isLandscape(interface_) && !profile_.screenIsWindow) size = {size.height, size.width};
  return {{0, 0}, size};
}

EdgeInsets Device::safeAreaInsets() const {
  return isLandscape(interface_) ? profile_.landscapeInsets : profile_.portraitInsets;
}

void Device::setOrientation(DeviceOrientation orientation) {
  if (profile_.screenIsWindow) return;
  if (orientation == orientation_ || orientation == DeviceOrientation::unknown) return;
  orientation_ = orientation;
  // Without upside-down support, orientation_ still changes and the notification is still posted,
  // but interface_ keeps its last value, and so do the bounds and insets.
  if (orientation != DeviceOrientation::portraitUpsideDown || profile_.supportsUpsideDown) {
    interface_ = interfaceFor(orientation);
  }
  NotificationCenter::defaultCenter().post(Notification::deviceOrientationDidChange, this);
}

void Device::rotateLeft() { setOrientation(turned(orientation_, 1)); }
void Device::rotateRight() { setOrientation(turned(orientation_, -1)); }

}  // namespace lv
