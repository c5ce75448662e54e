#include "host/common/LorvaneApp.h"

#include "app/AppDelegate.h"
#include "editor/CommonMethodsHelper.h"
#include "editor/EditorRecovery.h"
#include "editor/EditorToolBar.h"
#include "editor/EditorViewController.h"
#include "platform/core/Translate.h"
#include "platform/graphics/Artwork.h"
#include "platform/graphics/FontSetup.h"
#include "platform/graphics/ImageContext.h"
#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/RunLoop.h"
#include "platform/services/StaleTemporaries.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "settings/DeploymentValues.h"
#include "settings/HelpWebViewController.h"
#include "sources/HomeViewController.h"
#include "sources/PictureFileDecode.h"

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
    // Gone without a normal end (a signal, a script's end): a kept picture
    // stays for the next start.
    EditorRecovery::releaseForExit();
    // The process may go on (tests): the next app starts with an empty undo stack.
    CommonMethodsHelper::clearSavedImages();
  }

  void launch() override {
    // What writers killed half-way left in our folders goes, off the main thread.
    BackgroundQueue::global().async([] { StaleTemporaries::removeAll(); });
    delegate_.applicationDidFinishLaunchingWithOptions();
  }
  std::shared_ptr<Window> window() const override { return delegate_.window(); }

  // Through the home screen: the answer of a waiting picker, else a picture as
  // the picker would hand it over (made upright, then the editor).
  Status openPictureFile(const std::filesystem::path& file) override {
    auto* home = dynamic_cast<HomeViewController*>(delegate_.viewController().get());
    if (!home) return Error{"the app has not been launched"};
    return home->openPictureFile(file);
  }

  Result<View*> toolButton(const std::string& name) const override {
    EditorViewController* editor = visibleEditor();
    ScrollView* bar = editor ? editor->tabbarScrollView() : nullptr;
    if (!bar) return Error{"no editor is open"};
    if (Button* button = EditorToolBar::buttonForToolName(*bar, name)) return button;
    for (const auto& sub : bar->subviews())
      if (dynamic_cast<Button*>(sub.get()) && sub->accessibilityLabel() == name) return sub.get();
    return Error{"the tool bar has no tool \"" + name + "\""};
  }

  Image editorTargetImage() const override {
    EditorViewController* editor = visibleEditor();
    return editor ? editor->getTargetImage() : Image();
  }

  Image editorPicture() const override {
    EditorViewController* editor = visibleEditor();
    return editor ? editor->currentPicture() : Image();
  }

  bool editorHasUnsavedEdits() const override {
    EditorViewController* editor = visibleEditor();
    return editor && editor->hasUnsavedEdits();
  }

  bool editorKey(EditorKey key) override {
    EditorViewController* editor = visibleEditor();
    // Only the editor's own screen, nothing presented over it.
    if (!editor || Application::shared().topViewController() != editor->navigationController()) return false;
    switch (key) {
      case EditorKey::Copy:
        editor->copyPicture();
        return true;
      case EditorKey::Save:
        editor->savePicture(false);
        return true;
      case EditorKey::SaveAs:
        editor->savePicture(true);
        return true;
      case EditorKey::Redo:
        return editor->redo();
    }
    return false;
  }

  bool requestClose(std::function<void()> close) override {
    EditorViewController* editor = visibleEditor();
    if (!editor || !editor->hasUnkeptEdits()) {
      // Closing normally: a picture kept for recovery (copied but not saved) goes.
      EditorRecovery::drop();
      return true;
    }
    // A second close while the question shows asks nothing more.
    if (auto* alert = dynamic_cast<AlertController*>(Application::shared().topViewController());
        !alert || alert->alertTitle() != _(EditorViewController::kDiscardTitle))
      editor->askToDiscardChanges(std::move(close));
    RunLoop::main().runDue();
    return false;
  }

  void showFailure(const std::string& message) override {
    ViewController* top = Application::shared().topViewController();
    if (!top || dynamic_cast<AlertController*>(top)) return;
    auto alert = AlertController::create(_(EditorViewController::kSorryTitle), message);
    alert->addAction({_("OK"), AlertActionStyle::Default, nullptr});
    top->presentViewController(alert, true);
  }

  // As the settings screen's "How to use Lorvane?" row shows it: the bundled
  // manual in a navigation stack of its own, full screen.
  Status showHelp() override {
    ViewController* top = Application::shared().topViewController();
    if (!top) return Error{"the app has not been launched"};
    auto help = HelpWebViewController::create();
    help->setWebPageUrl(DeploymentValues::helpPageAddress());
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

void warmUpLorvaneApp() {
  (void)FontSetup::ensureLoaded();  // a missing font file is reported where text is drawn
  for (const std::string& name : HomeViewController::launchArtworkNames()) (void)Artwork::named(name);
}

void decodePictureFileEarly(const std::filesystem::path& file) {
  PictureFileDecode::startEarly(file, EditorViewController::openingPictureArea(), ImageContext::screenScale());
}

}  // namespace lv
