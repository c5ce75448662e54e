#pragma once
// The common base of the app's full screens (the home screen and the editor): a
// screen on the app's dark grey background that turns with the device.

#include <memory>

#include "platform/ui/ViewController.h"

namespace lv {

class BaseViewController : public ViewController {
 public:
  static std::shared_ptr<BaseViewController> create() { return std::make_shared<BaseViewController>(); }

  // The background every screen of the app shows behind its content.
  static Color backgroundColor();

  void viewDidLoad() override;
  virtual bool shouldAutorotate() const { return true; }
};

}  // namespace lv
