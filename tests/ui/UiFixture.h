#pragma once
// A fresh virtual main loop and a 375 × 667 window for each test, and a view that
// records the touch callbacks it receives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/RunLoop.h"
#include "platform/runtime/VirtualRunLoop.h"
#include "platform/ui/Window.h"
#include "support/FreshApp.h"

namespace lv::test {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    freshApp();
    window = Window::create(Rect(0, 0, 375, 667));
  }
  void wait(double seconds) { RunLoop::main().advance(seconds); }

  std::shared_ptr<Window> window;
};

// Writes "began", "moved", "ended", "cancelled" with the view's name, and can
// handle the touches itself or pass them on.
class RecordingView : public View {
 public:
  RecordingView(const Rect& frame, std::string name, std::vector<std::string>* log, bool handles = true)
      : View(frame), name_(std::move(name)), log_(log), handles_(handles) {}

  void touchesBegan(const TouchSet& t, const TouchEvent& e) override {
    if (!record("began", t)) View::touchesBegan(t, e);
  }
  void touchesMoved(const TouchSet& t, const TouchEvent& e) override {
    if (!record("moved", t)) View::touchesMoved(t, e);
  }
  void touchesEnded(const TouchSet& t, const TouchEvent& e) override {
    if (!record("ended", t)) View::touchesEnded(t, e);
  }
  void touchesCancelled(const TouchSet& t, const TouchEvent& e) override {
    if (!record("cancelled", t)) View::touchesCancelled(t, e);
  }

  Point lastLocation;

 private:
  // Returns whether the view handles the touches itself.
  bool record(const char* what, const TouchSet& t) {
    log_->push_back(name_ + " " + what);
    lastLocation = t.anyObject().locationInView(this);
    return handles_;
  }

  std::string name_;
  std::vector<std::string>* log_;
  bool handles_;
};

}  // namespace lv::test
