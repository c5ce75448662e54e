#include "host/common/LorvaneApp.h"

#include "app/AppDelegate.h"
#include "editor/CommonMethodsHelper.h"
#include "editor/EditorToolBar.h"
#include "editor/EditorViewController.h"
#include "platform/runtime/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "settings/HelpWebViewController.h"
#include "sources/HomeViewController.h"

namespace lv {

namespace {

// The editor shown now, if any: the top screen of a navigation controller in the
// chain of presented screens.
EditorViewController* visibleEditor() {
  for (ViewController* c = Application::shared().rootViewController(); c; c = c->presentedViewController()) {
    auto* nav = dynamic_cast<NavigationController*>(c);
    if (auto* editor = dynamic_cast<EditorViewController*>(nav ? nav->topViewController() : c)) return editor;
  }
  return nullptr;
}

class LorvaneApp : public HostedApp {
 public:
  ~LorvaneApp() override {
    delegate_.shutdown();
    // The process may go on (tests): the next app starts with an empty undo stack.
    CommonMethodsHelper::clearSavedImages();
  }

  void launch() override { delegate_.applicationDidFinishLaunchingWithOptions(); }
  std::shared_ptr<Window> window() const override { return delegate_.window(); }

  // Through the home screen: the answer of a waiting picker, else a picture as
  // the picker would hand it over (made upright, then the editor).
  Status openPictureFile(const std::filesystem::path& file) override {
    auto* home = dynamic_cast<HomeViewController*>(delegate_.viewController().get());
    if (!home) return Error{"the app has not been launched"};
    return home->openPictureFile(file);
  }

  Status tapTool(const std::string& toolName) override {
    EditorViewController* editor = visibleEditor();
    ScrollView* bar = editor ? editor->tabbarScrollView() : nullptr;
    if (!bar) return Error{"no editor is open"};
    Button* button = EditorToolBar::buttonForToolName(*bar, toolName);
    if (!button) return Error{"the tool bar has no tool \"" + toolName + "\""};

    // Scroll the row so the whole button shows.
    const Rect f = button->frame();
    Point offset = bar->contentOffset();
    if (f.x() < offset.x)
      offset.x = f.x();
    else if (f.maxX() > offset.x + bar->bounds().width())
      offset.x = f.maxX() - bar->bounds().width();
    bar->setContentOffset(offset);

    Window& window = Application::shared().keyWindow();
    const Point p = button->convertPointToView(button->bounds().center(), nullptr);
    if (window.hitTest(p, nullptr) != button)
      return Error{"the tool bar button \"" + toolName + "\" cannot be tapped now (covered or moving)"};
    constexpr int kFinger = 41;
    window.touchDown(kFinger, p);
    window.touchUp(kFinger);
    RunLoop::main().runDue();
    return ok();
  }

  Image editorTargetImage() const override {
    EditorViewController* editor = visibleEditor();
    return editor ? editor->getTargetImage() : Image();
  }

  // As the settings screen's "How to use Lorvane?" row shows it: the bundled
  // manual in a navigation stack of its own, full screen.
  Status showHelp() override {
    ViewController* top = Application::shared().topViewController();
    if (!top) return Error{"the app has not been launched"};
    auto help = HelpWebViewController::create();
    help->setWebPageUrl(HelpWebViewController::bundledHelpPageUrl());
    auto nav = NavigationController::create(help);
    nav->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    if (!top->presentViewController(nav, true)) return Error{"the help page cannot be shown over this screen now"};
    RunLoop::main().runDue();
    return ok();
  }

 private:
  AppDelegate delegate_;
};

}  // namespace

std::unique_ptr<HostedApp> createLorvaneApp() { return std::make_unique<LorvaneApp>(); }

}  // namespace lv
