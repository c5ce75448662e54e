#pragma once
// A small screen for exercising the hosts before the app's own screens are
// involved: a draggable square, a pinchable tile, a tap counter and a text box.

#include <memory>
#include <string>

#include "host/common/HostedApp.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/View.h"

namespace lv::test {

// Takes the keyboard when tapped and shows what is typed.
class DemoTextBox : public View, public KeyInput {
 public:
  explicit DemoTextBox(const Rect& frame);
  std::string kindName() const override { return "DemoTextBox"; }
  const std::string& text() const { return text_; }
  int returns() const { return returns_; }

  bool canBecomeFirstResponder() const override { return true; }
  void insertText(const std::string& text) override;
  void deleteBackward() override;
  void returnKey() override { ++returns_; }
  void escapeKey() override { resignFirstResponder(); }

 protected:
  void draw(GraphicsContext& gc, const Rect& dirty) override;
  void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;

 private:
  std::string text_;
  int returns_ = 0;
};

class DemoApp : public HostedApp {
 public:
  // Tags of the demo's views.
  enum Tag { kSquare = 1, kTile = 2, kCounter = 3, kTextBox = 4 };

  void launch() override;
  std::shared_ptr<Window> window() const override { return window_; }
  Status openPictureFile(const std::filesystem::path& file) override;

  int taps() const { return taps_; }
  int doubleTaps() const { return doubleTaps_; }
  double tileScale() const { return tileScale_; }
  DemoTextBox* textBox() const { return textBox_.get(); }
  View* square() const { return square_.get(); }

 private:
  std::shared_ptr<Window> window_;
  std::shared_ptr<View> square_;
  std::shared_ptr<View> tile_;
  std::shared_ptr<View> counter_;
  std::shared_ptr<DemoTextBox> textBox_;
  int taps_ = 0;
  int doubleTaps_ = 0;
  double tileScale_ = 1.0;
};

}  // namespace lv::test
