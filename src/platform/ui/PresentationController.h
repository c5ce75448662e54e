#pragma once
// Shows a presented controller's view over its presenting screen and takes it
// away again. The container view (in the window, over everything before it)
// holds the presented view:
//  - full screen (and the sheet styles, shown full screen here): the container
//    slides up from the bottom over 0.3 seconds; once it is up the presenting
//    screen goes out of view and hears viewWillDisappear/viewDidDisappear;
//  - over full screen (alerts): the container fades in over 0.2 seconds and the
//    presenting screen stays in view;
//  - popovers: see PopoverPresentationController.
// Dismissal runs the transition backwards and then takes the container out of the
// window. Completions of animated transitions run when the animation ends (through
// the main run loop); without animation the views change at once and the
// presentation's completion runs at the next turn of the loop.

#include <functional>
#include <memory>

#include "platform/ui/ViewController.h"

namespace lv {

class Window;

class PresentationController : public std::enable_shared_from_this<PresentationController> {
 public:
  static constexpr double kSlideDuration = 0.3;
  static constexpr double kFadeDuration = 0.2;

  PresentationController(ViewController& presented, ModalPresentationStyle style);
  virtual ~PresentationController();
  PresentationController(const PresentationController&) = delete;
  PresentationController& operator=(const PresentationController&) = delete;

  ViewController* presentedViewController() const { return presented_.lock().get(); }
  ViewController* presentingViewController() const { return presenting_.lock().get(); }
  ModalPresentationStyle presentationStyle() const { return style_; }
  // The style shown on this device: full screen for the sheet styles, and for
  // popovers on a phone.
  virtual ModalPresentationStyle adaptivePresentationStyle() const;
  // Whether the presenting screen goes out of view while this presentation shows.
  bool removesPresentersView() const;
  View* containerView() const { return container_.get(); }

  // ---- Run by the view controllers and the application ----
  void present(ViewController& presenting, Window& window, bool animated, std::function<void()> done);
  // `done` runs after the views are gone: at once without animation.
  void dismiss(bool animated, std::function<void()> done);
  // The window took a new size (the device turned).
  virtual void containerViewDidResize() {}

 protected:
  // Puts the presented view where it belongs in the container (the default fills
  // it).
  virtual void layoutPresentedView(View& container, View& presentedView);
  // The container for a window of `bounds` (the default: a clear view that fills
  // the window and follows its size).
  virtual std::shared_ptr<View> makeContainer(const Rect& bounds);
  std::shared_ptr<ViewController> presentedShared() const { return presented_.lock(); }
  std::shared_ptr<ViewController> presentingShared() const { return presenting_.lock(); }

 private:
  std::weak_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  ModalPresentationStyle style_;
  std::shared_ptr<View> container_;
  bool dismissing_ = false;
};

}  // namespace lv
