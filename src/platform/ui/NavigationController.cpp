/*
 * Holds a stack of child controllers, the last one being the top, shown under one navigation bar
 * that shows the top's navigation item. Push, pop, pop-to-root and setViewControllers change
 * stack_ first and call updateBar, which gives the bar the new top's item with a back action when
 * there is more than one controller; only then, if the view is loaded, are the child views swapped
 * beneath the bar, with appearance transitions when the controller is on screen. An animated push
 * slides the new view in from the right while the old one moves 30% of the width left; an animated
 * pop does the reverse.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/runtime/Device.h"
#include "platform/ui/ControlStyle.h"
#include "platform/ui/Window.h"

namespace lv {

NavigationController::NavigationController(std::shared_ptr<ViewController> root) : bar_(NavigationBar::create()) {
  const Rect screen = Device::current().screenBounds();
  // A first frame below the status bar at the screen's width; viewWillAppear places it again once
  // the view is on screen.
  bar_->setFrame({0, ControlStyle::kStatusBarHeight, screen.width(), ControlStyle::kNavigationBarHeight});
  bar_->setAutoresizingMask(Autoresizing::FlexibleWidth);
  if (root) {
    addChildViewController(root);
    stack_.push_back(std::move(root));
  }
  // The bar shows the root's item before the view is ever loaded.
  updateBar();
}

// The bar may outlive the controller (a view tree still holds it), but not the
// items of the screens going with it. It is not laid out again: this may run
// while the app is being taken down.
NavigationController::~NavigationController() { bar_->detachItem(); }

void NavigationController::loadView() {
  ViewController::loadView();
  View& root = *view();
  root.addSubview(bar_);
  // Only the top controller's view goes into the tree; the others are loaded when they become the
  // top.
  if (auto* top = topViewController()) installView(*top);
}

Rect NavigationController::navigationBarFrame() const {
  double top = 0;
  View* v = viewIfLoaded();
  // Room for the status bar is left only when the view is not in a window or starts at the top of
  // the screen, e.g. a view shown 100 points down gets a bar at y 0.
  const bool atScreenTop = !v || !v->window() || v->convertPointToView({0, 0}, nullptr).y <= 0;
  // The larger of the status-bar height and the device's top safe-area inset.
  if (atScreenTop) top = std::max(ControlStyle::kStatusBarHeight, Device::current().safeAreaInsets().top);
  const double width = v ? v->bounds().width() : Device::current().screenBounds().width();
  return {0, top, width, ControlStyle::kNavigationBarHeight};
}

void NavigationController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // Placed only before the first appearance, so a frame set on the bar later is kept.
  if (!barPlaced_) {
    barPlaced_ = true;
    bar_->setFrame(navigationBarFrame());
  }
}

void NavigationController::installView(ViewController& controller) {
  View& root = *view();
  const std::shared_ptr<View>& child = controller.view();
  // Without animation, so an animation in progress does not move the new child into place.
  View::performWithoutAnimation([&] {
    child->setFrame(root.bounds());
    child->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  });
  // Inserted below the bar so the bar stays on top of every screen.
  root.insertSubviewBelowSubview(child, bar_.get());
}

// The animation flag is not used: the bar is hidden or shown at once.
void NavigationController::setNavigationBarHidden(bool hidden, bool) { bar_->setHidden(hidden); }

ViewController* NavigationController::visibleViewController() const {
  ViewController* top = topViewController();
  // A controller presented over this one comes before the top of the stack.
  if (ViewController* presented = presentedViewController()) return presented;
  return top;
}

Size NavigationController::preferredContentSize() const {
  const Size own = ViewController::preferredContentSize();
  // A size set on this controller wins; otherwise the top controller's is used.
  if (!own.isEmpty()) return own;
  if (ViewController* top = topViewController()) return top->preferredContentSize();
  return own;
}

std::vector<ViewController*> NavigationController::appearanceChildren() const {
  if (ViewController* top = topViewController()) return {top};
  return {};
}

void NavigationController::updateBar() {
  ViewController* top = topViewController();
  if (!top) {
    bar_->setItem(nullptr);
    return;
  }
  std::function<void()> back;
  std::string backTitle;
  if (stack_.size() > 1) {
    // The back button is titled with the title of the controller below the top.
    backTitle = stack_[stack_.size() - 2]->title();
    // The back action holds the controller weakly, so it does not keep it alive and does nothing
    // once it is gone.
    std::weak_ptr<ViewController> weak = weak_from_this();
    back = [weak] {
      if (auto self = std::static_pointer_cast<NavigationController>(weak.lock()))
        self->popViewControllerAnimated(true);
    };
  }
  bar_->setItem(&top->navigationItem(), std::move(back), backTitle);
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
  // Null controllers, ones that already have a parent (including one already on this stack) and
  // presented ones are turned away.
  if (!controller || controller->parentViewController() || controller->presentingViewController()) return;
  std::shared_ptr<ViewController> old = stack_.empty() ? nullptr : stack_.back();
  addChildViewController(controller);
  stack_.push_back(controller);
  updateBar();
  // Without a loaded view only the stack and the bar change; loadView installs the top later.
  if (!isViewLoaded()) return;

  installView(*controller);
  // Appearance transitions are sent only when this controller is itself appearing.
  const bool onScreen = isAppearing();
  if (onScreen) {
    controller->beginAppearanceTransition(true, animated);
    if (old) old->beginAppearanceTransition(false, animated);
  }
  auto finish = [onScreen, controller, old] {
    // The old view is taken away only if the old controller is not appearing again by then.
    if (old && !old->isAppearing())
      if (View* v = old->viewIfLoaded()) v->removeFromSuperview();
    if (onScreen) {
      controller->endAppearanceTransition();
      if (old) old->endAppearanceTransition();
    }
  };
  // Without animation, or with no previous screen to slide away, everything finishes at once.
  if (!animated || !old) {
    finish();
    return;
  }
  View* incoming = controller->view().get();
  View* outgoing = old->view().get();
  const Rect full = view()->bounds();
  // The new view starts one full width to the right of its place.
  View::performWithoutAnimation([&] { incoming->setFrame(full.offset(full.width(), 0)); });
  View::animate(
      kPushDuration,
      [incoming, outgoing, full] {
        incoming->setFrame(full);
        // For example, with a 320-wide view the old screen ends at x -96.
        outgoing->setFrame(full.offset(-full.width() * 0.3, 0));
      },
      [finish, outgoing, full](bool) {
        // The outgoing view gets its full frame back so it is in place if shown again.
        View::performWithoutAnimation([&] { outgoing->setFrame(full); });
        finish();
      });
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
  // The root is never popped: with one controller or none this returns null.
  if (stack_.size() <= 1) return nullptr;
  std::shared_ptr<ViewController> leaving = stack_.back();
  stack_.pop_back();
  std::shared_ptr<ViewController> showing = stack_.back();
  updateBar();
  if (!isViewLoaded()) {
    // Without a loaded view the leaving controller is just taken off its parent.
    leaving->removeFromParentViewController();
    return leaving;
  }
  installView(*showing);
  // Moving the leaving view directly below the bar puts it above the showing one, so it slides off
  // on top.
  if (leaving->isViewLoaded()) view()->insertSubviewBelowSubview(leaving->view(), bar_.get());
  const bool onScreen = isAppearing();
  if (onScreen) {
    leaving->beginAppearanceTransition(false, animated);
    showing->beginAppearanceTransition(true, animated);
  }
  auto finish = [onScreen, leaving, showing] {
    if (View* v = leaving->viewIfLoaded()) v->removeFromSuperview();
    leaving->removeFromParentViewController();
    if (onScreen) {
      leaving->endAppearanceTransition();
      showing->endAppearanceTransition();
    }
  };
  if (!animated) {
    finish();
    return leaving;
  }
  View* incoming = showing->view().get();
  View* outgoing = leaving->view().get();
  const Rect full = view()->bounds();
  // The showing view starts 30% of the width to the left, where a push left it.
  View::performWithoutAnimation([&] { incoming->setFrame(full.offset(-full.width() * 0.3, 0)); });
  View::animate(
      kPushDuration,
      [incoming, outgoing, full] {
        incoming->setFrame(full);
        outgoing->setFrame(full.offset(full.width(), 0));
      },
      [finish, outgoing, full](bool) {
        finish();
        // The leaving view's frame is restored after it has left the tree, ready for a later push.
        View::performWithoutAnimation([&] { outgoing->setFrame(full); });
      });
  return leaving;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
  std::vector<std::shared_ptr<ViewController>> popped;
  // Controllers between the root and the top are removed without transitions, keeping the top for
  // the pop below: [R, A, B, C] gives popped [A, B] here, then [A, B, C] after the pop.
  while (stack_.size() > 2) {
    std::shared_ptr<ViewController> c = stack_[stack_.size() - 2];
    stack_.erase(stack_.end() - 2);
    if (View* v = c->viewIfLoaded()) v->removeFromSuperview();
    c->removeFromParentViewController();
    popped.insert(popped.begin(), c);
  }
  if (auto last = popViewControllerAnimated(animated)) popped.push_back(last);
  return popped;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers) {
  // Null entries are dropped before anything else.
  std::erase(controllers, nullptr);
  const bool onScreen = isAppearing() && isViewLoaded();
  ViewController* oldTop = topViewController();
  for (auto& c : stack_) {
    // Controllers kept in the new list keep their parent and view.
    if (std::find(controllers.begin(), controllers.end(), c) != controllers.end()) continue;
    // The old top, if it leaves, gets an immediate disappearance.
    if (onScreen && c.get() == oldTop) {
      c->beginAppearanceTransition(false, false);
      c->endAppearanceTransition();
    }
    if (View* v = c->viewIfLoaded()) v->removeFromSuperview();
    c->removeFromParentViewController();
  }
  // The bar still points at the old top's item until updateBar() below: keep
  // the old controllers alive until then.
  const std::vector<std::shared_ptr<ViewController>> previous = std::move(stack_);
  stack_.clear();
  for (auto& c : controllers) {
    // Only controllers new to this stack are added as children.
    if (c->parentViewController() != this) addChildViewController(c);
    stack_.push_back(c);
  }
  updateBar();
  if (!isViewLoaded()) return;
  // Only the top's view stays in the tree.
  for (auto& c : stack_)
    if (c.get() != topViewController())
      if (View* v = c->viewIfLoaded()) v->removeFromSuperview();
  if (ViewController* top = topViewController()) {
    installView(*top);
    // The new top gets an immediate appearance only if it differs from the old top and the
    // controller is on screen.
    if (onScreen && top != oldTop) {
      top->beginAppearanceTransition(true, false);
      top->endAppearanceTransition();
    }
  }
}

}  // namespace lv
