/*
 * Holds the single app object, which makes the key window from the device's screen bounds on first
 * use and starts listening for orientation changes at that moment. Setting a root controller
 * installs its view in the window and sends appearance callbacks to the outgoing and incoming
 * controllers. On a screen change, the controllers hear the new size first. The window frame, the
 * keyboard and the presentation containers then change inside one View::animate block, whose
 * completion runs the transition coordinator's completions. reset undoes all of this, so the next
 * keyWindow call starts over.
 */
#include "platform/ui/Application.h"

#include "platform/runtime/Device.h"
#include "platform/runtime/NotificationCenter.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/ViewController.h"

namespace lv {

Application& Application::shared() {
  static Application app;
  return app;
}

const std::shared_ptr<Window>& Application::keyWindowShared() {
  // Observation starts together with the window, and observeDevice's flag prevents a second
  // registration.
  if (!window_) {
    window_ = Window::create(Device::current().screenBounds());
    observeDevice();
  }
  return window_;
}

Window& Application::keyWindow() { return *keyWindowShared(); }

void Application::observeDevice() {
  if (observing_) return;
  observing_ = true;
  NotificationCenter::defaultCenter().addObserver(this, Notification::deviceOrientationDidChange,
                                                  [this](const Notification&) { screenDidChange(); });
}

void Application::setRootViewController(std::shared_ptr<ViewController> controller) {
  Window& window = keyWindow();
  // keyWindow() runs first, so the window exists even when the same controller is set again and
  // the call returns here.
  if (root_ == controller) return;
  if (root_) {
    // The outgoing controller gets a non-animated disappear pair before its view is replaced.
    root_->beginAppearanceTransition(false, false);
    root_->endAppearanceTransition();
  }
  root_ = std::move(controller);
  if (!root_) {
    window.setRootView(nullptr);
    return;
  }
  window.setRootView(root_->view());
  root_->beginAppearanceTransition(true, false);
  root_->endAppearanceTransition();
}

ViewController* Application::topViewController() const {
  ViewController* top = root_.get();
  while (top && top->presentedViewController()) top = top->presentedViewController();
  return top;
}

AlertController* Application::visibleAlert() const { return dynamic_cast<AlertController*>(topViewController()); }

void Application::setNetworkActivityIndicatorVisible(bool visible) {
  if (visible == networkActivity_) return;
  networkActivity_ = visible;
  // The indicator is drawn with the screen: show the change.
  if (window_) window_->setNeedsDisplay();
}

void Application::screenDidChange() {
  if (!window_) return;
  const Rect screen = Device::current().screenBounds();
  // When the bounds already match, a repeated notification does no layout and no animation.
  if (screen == window_->frame()) return;
  window_->cancelAllTouches();
  // A resized window lays out at once: it may change again a moment later.
  const double duration = Device::current().screenIsWindow() ? 0 : kRotationDuration;
  // Shared, so the changes block and the completion both keep it alive until the animation ends.
  auto coordinator = std::make_shared<TransitionCoordinator>(duration);
  if (root_) root_->viewWillTransitionToSizeWithTransitionCoordinator(screen.size, *coordinator);
  const ViewController* root = root_.get();
  View::animate(
      duration,
      [this, screen, coordinator, root] {
        window_->setFrame(screen);
        window_->layoutIfNeeded();
        Keyboard::shared().screenDidChange();
        // The walk stops as soon as root_ differs from the root captured before animate was
        // called.
        for (ViewController* c = root_.get(); c && root_.get() == root; c = c->presentedViewController())
          if (PresentationController* p = c->presentationController()) p->containerViewDidResize();
        coordinator->runAlongside();
      },
      [coordinator](bool) { coordinator->runCompletions(); });
}

void Application::reset() {
  // Clearing the flag lets the next window creation register the observer again.
  NotificationCenter::defaultCenter().removeObserver(this);
  observing_ = false;
  Keyboard::shared().reset();
  if (window_) window_->setRootView(nullptr);
  root_.reset();
  window_.reset();
  networkActivity_ = false;
}

}  // namespace lv
