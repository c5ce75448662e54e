/*
 * Resets the app's process-wide state so a test starts as a fresh process would. Background work
 * is drained first, so it finishes against the state it was queued for. The screen, keyboard and
 * run loop are replaced next, and then the device is set. The shared model is reset after the
 * device because it is sized for the current device.
 */
#include "support/FreshApp.h"

#include <gtest/gtest.h>

#include <memory>

#include "editor/SharedModel.h"
#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/RunLoop.h"
#include "platform/runtime/VirtualRunLoop.h"
#include "platform/services/CameraSource.h"
#include "platform/services/DesktopLauncher.h"
#include "platform/services/ReviewPrompt.h"
#include "platform/services/ReviewPromptRecord.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "sources/HomeViewController.h"

namespace lv::test {

void freshApp(const std::string& device) {
  BackgroundQueue::global().waitUntilIdle();
  Application::shared().reset();
  Keyboard::shared().reset();
  // The new virtual run loop starts with nothing queued, so callbacks queued by an earlier test
  // never run.
  RunLoop::install(std::make_unique<VirtualRunLoop>());
  const auto profile = DeviceProfile::named(device);
  // An unknown device name fails the test but carries on with the phone profile, so the rest of
  // the reset still happens.
  if (!profile) ADD_FAILURE() << "no device named \"" << device << "\"";
  Device::setCurrent(profile ? *profile : *DeviceProfile::named("phone"));
  // Also empties the saved undo pictures.
  SharedModel::sharedInstance().resetForCurrentDevice();
  // Assigning {} puts the remembered scroll state back to its value-initialized form.
  HomeViewController::scrollState() = {};
  ReviewPromptRecord::setDirectory({});
  ReviewPrompt::setClock({});
  DesktopLauncher::setBackend(nullptr);
  CameraSources::setCurrent(CameraSource::None);
}

}  // namespace lv::test
