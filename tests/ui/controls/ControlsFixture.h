#pragma once
// A fresh virtual main loop, the default phone and an empty application for each
// test, with helpers that drive the key window like a finger.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Device.h"
#include "platform/runtime/RunLoop.h"
#include "platform/runtime/VirtualRunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/FreshApp.h"

namespace lv::test {

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { useDevice("phone"); }
  void TearDown() override { freshApp(); }

  // Starts over on another device (before anything is shown).
  void useDevice(const char* name) { freshApp(name); }

  Window& window() { return Application::shared().keyWindow(); }
  void wait(double seconds) { RunLoop::main().advance(seconds); }

  void tap(Point p) {
    window().touchDown(0, p);
    window().touchUp(0);
  }
  void drag(Point from, Point to, int steps = 5) {
    window().touchDown(0, from);
    for (int i = 1; i <= steps; ++i) window().touchMove(0, from + (to - from) * (static_cast<double>(i) / steps));
    window().touchUp(0);
  }
  Point centerInWindow(const View& v) { return v.convertRectToView(v.bounds(), nullptr).center(); }
};

// A screen that writes its appearance callbacks, with its title, into a log.
class LoggingController : public ViewController {
 public:
  LoggingController(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  void viewDidLoad() override { add("load"); }
  void viewWillAppear(bool) override { add("willAppear"); }
  void viewDidAppear(bool) override { add("didAppear"); }
  void viewWillDisappear(bool) override { add("willDisappear"); }
  void viewDidDisappear(bool) override { add("didDisappear"); }
  void viewWillTransitionToSizeWithTransitionCoordinator(Size size, TransitionCoordinator& coordinator) override {
    transitionSizes.push_back(size);
    coordinator.animateAlongsideTransitionCompletion([this] { add("alongside"); }, [this] { add("transitioned"); });
    ViewController::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
  }
  std::vector<Size> transitionSizes;

 private:
  void add(const std::string& what) {
    if (log_) log_->push_back(name_ + " " + what);
  }
  std::string name_;
  std::vector<std::string>* log_;
};

}  // namespace lv::test
