#include "host/common/LorvaneApp.h"

#include "app/LaunchPreferences.h"
#include "platform/runtime/Device.h"
#include "platform/ui/Window.h"

namespace lv {

namespace {

// Until the home screen exists, launching runs the preference steps and shows an
// empty root screen.
class LorvaneApp : public HostedApp {
 public:
  void launch() override {
    runLaunchPreferenceSteps();
    const Rect screen = Device::current().screenBounds();
    window_ = Window::create(screen);
    auto root = View::create(screen);
    root->setBackgroundColor(Color(46 / 255.0, 46 / 255.0, 46 / 255.0, 1));
    window_->setRootView(root);
  }
  std::shared_ptr<Window> window() const override { return window_; }
  Status openPictureFile(const std::filesystem::path&) override { return Error{"the editor is not available yet"}; }

 private:
  std::shared_ptr<Window> window_;
};

}  // namespace

std::unique_ptr<HostedApp> createLorvaneApp() { return std::make_unique<LorvaneApp>(); }

}  // namespace lv
