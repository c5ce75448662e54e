/*
 * Implements the controller's lazily loaded root view, child containment, appearance callbacks and
 * modal presentation. view() builds the root on first use through loadView and then viewDidLoad.
 * The default root is a ControllerView, which forwards its layout passes to the controller until
 * the controller forgets it. Presentations always hang on the outermost parent: the host owns
 * presented_, and the presented controller keeps a raw presenting_ pointer and its
 * PresentationController. Requests that arrive during a dismissal queue in the host's
 * pendingPresentations_ and run after an animated dismissal ends.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Verify.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverPresentationController.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/Window.h"

namespace lv {

namespace {

// The root view made by the default loadView: it tells its controller about its
// layouts.
class ControllerView : public View {
 public:
  // owner_ is a raw back pointer; forget() clears it so that layouts after the controller lets go
  // of this view call nothing.
  ControllerView(const Rect& frame, ViewController* owner) : View(frame), owner_(owner) {}
  void forget() { owner_ = nullptr; }

 protected:
  void layoutSubviews() override {
    if (!owner_) return;
    owner_->viewWillLayoutSubviews();
    // owner_ is read again because viewWillLayoutSubviews can call setView, which makes this view
    // forget its owner.
    if (owner_) owner_->viewDidLayoutSubviews();
  }

 private:
  ViewController* owner_;
};

}  // namespace

ViewController::ViewController() = default;

// Clears every back reference that others hold to this controller (the view's owning responder,
// the ControllerView owner, each child's parent_, the presented controller's presenting_) so none
// is left pointing at a destroyed object.
ViewController::~ViewController() {
  if (view_) {
    view_->setOwningResponder(nullptr);
    if (auto* own = dynamic_cast<ControllerView*>(view_.get())) own->forget();
  }
  for (auto& child : children_) child->parent_ = nullptr;
  if (presented_) presented_->presenting_ = nullptr;
}

// ---- View ----

const std::shared_ptr<View>& ViewController::view() {
  if (!view_) {
    loadView();
    // When an overridden loadView sets no view, a plain screen-sized view is used. viewDidLoad
    // runs once after either path.
    if (!view_) setView(View::create(Device::current().screenBounds()));
    viewDidLoad();
  }
  return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
  // The old view stops naming this controller before it is replaced.
  if (view_) {
    view_->setOwningResponder(nullptr);
    if (auto* own = dynamic_cast<ControllerView*>(view_.get())) own->forget();
  }
  view_ = std::move(view);
  if (view_) view_->setOwningResponder(this);
}

void ViewController::loadView() {
  auto view = std::make_shared<ControllerView>(Device::current().screenBounds(), this);
  view->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  setView(std::move(view));
}

void ViewController::viewWillTransitionToSizeWithTransitionCoordinator(Size size, TransitionCoordinator& coordinator) {
  // Iterates over a copy, so a child that changes containment from its callback cannot invalidate
  // the loop. The shared_ptr copy of presented_ keeps that controller alive during its call.
  const auto children = children_;
  for (const auto& child : children) child->viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
  if (auto presented = presented_) presented->viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
}

Responder* ViewController::nextResponder() const {
  // Chain order: the superview while the root view is in a tree, otherwise the presenting
  // controller, otherwise nullptr.
  if (view_ && view_->superview()) return view_->superview();
  return presenting_;
}

// ---- Title and navigation ----

void ViewController::setTitle(const std::string& title) {
  title_ = title;
  navigationItem_.setTitle(title);
}

NavigationController* ViewController::navigationController() const {
  for (const ViewController* c = this; c; c = c->parent_) {
    if (auto* nav = dynamic_cast<NavigationController*>(const_cast<ViewController*>(c))) {
      // The walk starts at this but skips it, so a navigation controller reports an enclosing one
      // rather than itself.
      if (nav != this) return nav;
    }
  }
  return nullptr;
}

// ---- Containment ----

void ViewController::addChildViewController(std::shared_ptr<ViewController> child) {
  // A null child, this controller itself, or a child it already holds is ignored. A child of
  // another parent is moved here.
  if (!child || child.get() == this || child->parent_ == this) return;
  child->removeFromParentViewController();
  child->parent_ = this;
  children_.push_back(std::move(child));
}

void ViewController::removeFromParentViewController() {
  if (!parent_) return;
  ViewController* parent = parent_;
  parent_ = nullptr;
  // The parent may hold the last reference.
  auto keep = shared_from_this();
  std::erase_if(parent->children_, [this](const auto& c) { return c.get() == this; });
}

std::vector<ViewController*> ViewController::appearanceChildren() const {
  std::vector<ViewController*> out;
  for (const auto& c : children_) out.push_back(c.get());
  return out;
}

// ---- Appearance ----

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
  // Repeated calls in the same direction return before notifying children. Appearing loads the
  // view, calls viewWillAppear, then lays it out; children begin only after their parent.
  if (appearing) {
    if (appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared) return;
    appearance_ = Appearance::Appearing;
    appearanceAnimated_ = animated;
    view();
    viewWillAppear(animated);
    // The screen is laid out before it shows.
    if (view_) view_->layoutIfNeeded();
  } else {
    if (appearance_ == Appearance::Disappearing || appearance_ == Appearance::Disappeared) return;
    appearance_ = Appearance::Disappearing;
    appearanceAnimated_ = animated;
    viewWillDisappear(animated);
  }
  for (ViewController* child : appearanceChildren()) child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
  // With no transition in progress nothing happens, and the call does not reach the children.
  if (appearance_ == Appearance::Appearing) {
    appearance_ = Appearance::Appeared;
    viewDidAppear(appearanceAnimated_);
  } else if (appearance_ == Appearance::Disappearing) {
    appearance_ = Appearance::Disappeared;
    viewDidDisappear(appearanceAnimated_);
  } else {
    return;
  }
  for (ViewController* child : appearanceChildren()) child->endAppearanceTransition();
}

// ---- Presentation ----

ViewController* ViewController::presentationContext() {
  ViewController* c = this;
  while (c->parent_) c = c->parent_;
  return c;
}

PopoverPresentationController* ViewController::popoverPresentationController() {
  if (!popover_) popover_ = std::make_shared<PopoverPresentationController>(*this);
  return popover_.get();
}

bool ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                                           std::function<void()> completion) {
  LV_VERIFY_MAIN_THREAD("ViewController::presentViewController");
  // Refused for null, for this controller, and for a controller that is already presented or is
  // someone's child.
  if (!controller || controller.get() == this || controller->presenting_ || controller->parent_) return false;
  ViewController* host = presentationContext();
  // Happens when the controller is this controller's own outermost ancestor.
  if (host == controller.get()) return false;
  if (host->presented_) {
    if (host->presented_->beingDismissed_) {
      // Present once the leaving screen has gone.
      std::weak_ptr<ViewController> weakHost = host->weak_from_this();
      host->pendingPresentations_.push_back([weakHost, controller, animated, completion] {
        if (auto h = weakHost.lock()) h->presentViewController(controller, animated, completion);
      });
      return true;
    }
    std::fprintf(stderr, "lorvane: a screen that presents another cannot present a second one\n");
    return false;
  }
  View* hostView = host->viewIfLoaded();
  Window* window = hostView ? hostView->window() : nullptr;
  if (!window) {
    std::fprintf(stderr, "lorvane: cannot present from a screen that is not in a window\n");
    return false;
  }

  std::shared_ptr<PresentationController> presentation;
  // The popover style reuses the controller's popover settings object as its presentation; every
  // other style gets a new PresentationController.
  if (controller->style_ == ModalPresentationStyle::Popover)
    presentation = controller->popoverPresentationController()->shared_from_this();
  else
    presentation = std::make_shared<PresentationController>(*controller, controller->style_);

  // The links are set before present runs, so presentedViewController and presentingViewController
  // are already valid during the transition.
  host->presented_ = controller;
  controller->presenting_ = host;
  controller->activePresentation_ = presentation;
  controller->beingPresented_ = true;
  std::weak_ptr<ViewController> weak = controller;
  // The weak reference keeps the completion from extending the presented controller's life.
  presentation->present(*host, *window, animated, [weak, completion] {
    if (auto c = weak.lock()) c->beingPresented_ = false;
    if (completion) completion();
  });
  return true;
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
  LV_VERIFY_MAIN_THREAD("ViewController::dismissViewController");
  ViewController* host = presentationContext();
  // If host presents something, that is dismissed; otherwise host's presenter dismisses host.
  // Example: child C of navigation N, which A presented: host is N, N presents nothing, so A
  // dismisses N.
  ViewController* target = host->presented_ ? host : host->presenting_;
  if (!target || !target->presented_) {
    // With nothing to dismiss, the completion still runs, through the run loop.
    if (completion) RunLoop::main().async(std::move(completion));
    return;
  }
  target->dismissPresented(animated, std::move(completion));
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion) {
  std::shared_ptr<ViewController> leaving = presented_;
  if (leaving->beingDismissed_) {
    // Already on its way out: finish with it.
    if (completion) pendingPresentations_.push_back(std::move(completion));
    return;
  }
  // Whatever the leaving screen presents goes with it, at once.
  if (leaving->presented_) leaving->tearDownPresentedNow();
  leaving->beingDismissed_ = true;
  std::shared_ptr<PresentationController> presentation = leaving->activePresentation_;
  std::shared_ptr<ViewController> self = shared_from_this();
  // Holds self, leaving and the presentation alive until the dismissal finishes. presented_ is
  // cleared only if it still points at the leaving controller.
  auto finished = [self, leaving, presentation]() {
    if (self->presented_ == leaving) self->presented_.reset();
    leaving->presenting_ = nullptr;
    leaving->activePresentation_.reset();
    leaving->beingDismissed_ = false;
    leaving->beingPresented_ = false;
  };
  if (animated) {
    presentation->dismiss(true, [self, finished, completion]() {
      finished();
      // The queue is moved out before anything runs, so presentations queued again from these
      // calls land in a fresh queue. The caller's completion runs before the queued presentations.
      auto pending = std::move(self->pendingPresentations_);
      self->pendingPresentations_.clear();
      if (completion) completion();
      for (auto& p : pending) p();
    });
    return;
  }
  presentation->dismiss(false, finished);
  // Without animation the cleanup runs as dismiss's callback, and the caller's completion is
  // posted to the main run loop.
  if (completion) RunLoop::main().async(std::move(completion));
}

void ViewController::tearDownPresentedNow() {
  std::shared_ptr<ViewController> leaving = presented_;
  if (!leaving) return;
  // Tears down the deepest presentation first, then this level, all without animation.
  if (leaving->presented_) leaving->tearDownPresentedNow();
  leaving->beingDismissed_ = true;
  if (auto presentation = leaving->activePresentation_) presentation->dismiss(false, {});
  presented_.reset();
  leaving->presenting_ = nullptr;
  leaving->activePresentation_.reset();
  leaving->beingDismissed_ = false;
  leaving->beingPresented_ = false;
}

}  // namespace lv
