/*
 * Runs a modal presentation: present builds a container for the window, puts the presented view in
 * it, adds it and animates it in, while dismiss animates it out and removes it. Both bracket the
 * change with begin and end appearance transitions on the presented controller and, for
 * full-screen style, on the presenter, whose view is hidden once covered. dismissing_ is shared
 * between them, so a present still finishing after a dismissal began skips its own ending.
 */
#include "platform/ui/PresentationController.h"

#include "platform/runtime/Device.h"
#include "platform/runtime/RunLoop.h"
#include "platform/ui/Window.h"

namespace lv {

PresentationController::PresentationController(ViewController& presented, ModalPresentationStyle style)
    : presented_(presented.weak_from_this()), style_(style) {}

PresentationController::~PresentationController() = default;

ModalPresentationStyle PresentationController::adaptivePresentationStyle() const {
  // Only pads keep a popover; every style other than over-full-screen and popover shows full
  // screen.
  switch (style_) {
    case ModalPresentationStyle::OverFullScreen:
      return ModalPresentationStyle::OverFullScreen;
    case ModalPresentationStyle::Popover:
      return Device::current().isPad() ? ModalPresentationStyle::Popover : ModalPresentationStyle::FullScreen;
    default:
      return ModalPresentationStyle::FullScreen;
  }
}

bool PresentationController::removesPresentersView() const {
  // Only full screen hides the presenter's view; over-full-screen and a pad's popover leave it
  // showing beneath.
  return adaptivePresentationStyle() == ModalPresentationStyle::FullScreen;
}

std::shared_ptr<View> PresentationController::makeContainer(const Rect& bounds) {
  auto container = View::create(bounds);
  container->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  return container;
}

void PresentationController::layoutPresentedView(View& container, View& presentedView) {
  presentedView.setFrame(container.bounds());
  presentedView.setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
}

void PresentationController::present(ViewController& presenting, Window& window, bool animated,
                                     std::function<void()> done) {
  auto presented = presented_.lock();
  if (!presented) return;
  presenting_ = presenting.weak_from_this();
  dismissing_ = false;
  const std::shared_ptr<View>& content = presented->view();
  // Built without animation, so the container and content start in their laid-out places.
  View::performWithoutAnimation([&] {
    container_ = makeContainer(window.bounds());
    container_->addSubview(content);
    layoutPresentedView(*container_, *content);
  });
  window.addSubview(container_);

  const bool slides = adaptivePresentationStyle() == ModalPresentationStyle::FullScreen;
  const bool hidesPresenter = removesPresentersView();
  // The screens hear of the change with the views in their final places.
  presented->beginAppearanceTransition(true, animated);
  if (hidesPresenter) presenting.beginAppearanceTransition(false, animated);

  auto self = shared_from_this();
  auto finish = [self, hidesPresenter, done]() {
    auto presented = self->presented_.lock();
    auto presenting = self->presenting_.lock();
    if (self->dismissing_ || !presented) {
      // Dismissed before it was fully up: the dismissal has said everything.
      if (done) done();
      return;
    }
    presented->endAppearanceTransition();
    if (hidesPresenter && presenting) {
      if (View* v = presenting->viewIfLoaded()) v->setHidden(true);
      presenting->endAppearanceTransition();
    }
    if (done) done();
  };

  if (!animated) {
    // Even without animation, the ending runs on a later turn of the main run loop, so `done`
    // comes after present returns.
    RunLoop::main().async(finish);
    return;
  }
  View* container = container_.get();
  if (slides) {
    const Rect end = container->frame();
    // The slide starts one full height below the end frame: for a window 568 high at y 0, the
    // container starts at y 568 and moves to 0 over kSlideDuration.
    View::performWithoutAnimation([&] { container->setFrame(end.offset(0, end.height())); });
    View::animate(
        kSlideDuration, [container, end] { container->setFrame(end); }, [finish](bool) { finish(); });
  } else {
    View::performWithoutAnimation([&] { container->setAlpha(0); });
    View::animate(
        kFadeDuration, [container] { container->setAlpha(1); }, [finish](bool) { finish(); });
  }
}

void PresentationController::dismiss(bool animated, std::function<void()> done) {
  auto presented = presented_.lock();
  auto presenting = presenting_.lock();
  // Set first, so a present whose animation is still running finishes without ending its
  // appearance transitions.
  dismissing_ = true;
  const bool hidesPresenter = removesPresentersView();
  if (presented) presented->beginAppearanceTransition(false, animated);
  if (hidesPresenter && presenting) {
    // The presenter is shown again before its appearance begins, so it lies visible under the
    // outgoing container.
    if (View* v = presenting->viewIfLoaded()) v->setHidden(false);
    presenting->beginAppearanceTransition(true, animated);
  }

  auto self = shared_from_this();
  auto finish = [self, hidesPresenter, done]() {
    auto presented = self->presented_.lock();
    auto presenting = self->presenting_.lock();
    if (presented) {
      if (View* v = presented->viewIfLoaded()) v->removeFromSuperview();
    }
    if (self->container_) self->container_->removeFromSuperview();
    // Dropping the container lets a later present make a fresh one.
    self->container_.reset();
    if (presented) presented->endAppearanceTransition();
    if (hidesPresenter && presenting) presenting->endAppearanceTransition();
    if (done) done();
  };

  View* container = container_.get();
  // Without animation, or with no container, the ending runs at once, not on the run loop as
  // present's does.
  if (!animated || !container) {
    finish();
    return;
  }
  if (adaptivePresentationStyle() == ModalPresentationStyle::FullScreen) {
    const Rect f = container->frame();
    View::animate(
        kSlideDuration, [container, f] { container->setFrame(f.offset(0, f.height())); }, [finish](bool) { finish(); });
  } else {
    View::animate(
        kFadeDuration, [container] { container->setAlpha(0); }, [finish](bool) { finish(); });
  }
}

}  // namespace lv
