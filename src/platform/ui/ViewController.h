#pragma once
// Manages one screen: its root view (loaded on first use: loadView, then
// viewDidLoad), its title and navigation item, the appearance callbacks, the
// reaction to a change of screen size, and modal presentation of other screens.
//
// Presentation follows the platform: a controller inside a container (a
// navigation controller) presents from the outermost container, which becomes the
// presenting controller and owns the presented one until it is dismissed.
// dismissViewController on a controller that presents something dismisses that;
// on a presented controller (or one inside it) it dismisses that presented screen.
// The completion of both runs through the main run loop once the transition has
// finished (after its animation, if animated).
//
// Ownership: a controller owns its view, its child controllers and the controller
// it presents; the parent and the presenting controller are back references.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NavigationItem.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"

namespace lv {

class NavigationController;
class PresentationController;
class PopoverPresentationController;

// The platform's numbering.
enum class ModalPresentationStyle {
  FullScreen = 0,
  PageSheet = 1,
  FormSheet = 2,
  OverFullScreen = 5,
  Popover = 7,
};

class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
 public:
  ViewController();
  ~ViewController() override;
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // ---- The view ----
  // Loads the view when it is not loaded yet.
  const std::shared_ptr<View>& view();
  bool isViewLoaded() const { return view_ != nullptr; }
  View* viewIfLoaded() const { return view_.get(); }
  void setView(std::shared_ptr<View> view);

  // Makes the root view: by default a screen-sized view that follows its
  // superview's size and reports its layouts (viewWillLayoutSubviews,
  // viewDidLayoutSubviews).
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool animated) { (void)animated; }
  virtual void viewDidAppear(bool animated) { (void)animated; }
  virtual void viewWillDisappear(bool animated) { (void)animated; }
  virtual void viewDidDisappear(bool animated) { (void)animated; }
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}
  // The screen is about to take `size`. The default passes it on to the child
  // controllers and the presented controller; overrides call it.
  virtual void viewWillTransitionToSizeWithTransitionCoordinator(Size size, TransitionCoordinator& coordinator);
  virtual void didReceiveMemoryWarning() {}

  // ---- Title and navigation ----
  const std::string& title() const { return title_; }
  // Also the navigation item's title.
  void setTitle(const std::string& title);
  NavigationItem& navigationItem() { return navigationItem_; }
  // The nearest navigation controller among this controller and its parents.
  NavigationController* navigationController() const;

  // ---- Containment ----
  ViewController* parentViewController() const { return parent_; }
  const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
  void addChildViewController(std::shared_ptr<ViewController> child);
  void removeFromParentViewController();

  // ---- Presentation ----
  // Presents `controller` over this screen. Refused (false) when the controller
  // is already shown somewhere or this screen is not in a window; while this
  // screen's presented controller is being dismissed, the presentation waits for
  // the dismissal to finish. Presenting over a screen that already presents
  // something is refused too, as on the platform.
  bool presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                             std::function<void()> completion = {});
  void dismissViewController(bool animated, std::function<void()> completion = {});
  ViewController* presentedViewController() const { return presented_.get(); }
  ViewController* presentingViewController() const { return presenting_; }
  bool isBeingPresented() const { return beingPresented_; }
  bool isBeingDismissed() const { return beingDismissed_; }

  ModalPresentationStyle modalPresentationStyle() const { return style_; }
  void setModalPresentationStyle(ModalPresentationStyle style) { style_ = style; }
  // The popover settings of this controller (source, arrows, delegate); made on
  // first use, and used when it is presented with the popover style.
  PopoverPresentationController* popoverPresentationController();
  // The presentation that shows this controller now, or nullptr.
  PresentationController* presentationController() const { return activePresentation_.get(); }

  // The size a popover gives this controller's view (0 × 0: the popover's own).
  virtual Size preferredContentSize() const { return preferredContentSize_; }
  void setPreferredContentSize(Size size) { preferredContentSize_ = size; }

  // Kept for the screens that switch it off; nothing adjusts scroll views.
  bool automaticallyAdjustsScrollViewInsets() const { return adjustsScrollInsets_; }
  void setAutomaticallyAdjustsScrollViewInsets(bool on) { adjustsScrollInsets_ = on; }

  // ---- Appearance (driven by containers, presentations and the application) ----
  void beginAppearanceTransition(bool appearing, bool animated);
  void endAppearanceTransition();
  bool isAppearing() const { return appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared; }

  Responder* nextResponder() const override;

 protected:
  // The children that appear and disappear with this controller (all by default;
  // a navigation controller: its top one).
  virtual std::vector<ViewController*> appearanceChildren() const;

 private:
  friend class PresentationController;
  enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

  // The outermost container of this controller: where presentations hang.
  ViewController* presentationContext();
  void dismissPresented(bool animated, std::function<void()> completion);
  // Ends the presentation of `presented_` at once (views removed, callbacks run).
  void tearDownPresentedNow();

  std::shared_ptr<View> view_;
  std::string title_;
  NavigationItem navigationItem_;
  ViewController* parent_ = nullptr;
  std::vector<std::shared_ptr<ViewController>> children_;

  std::shared_ptr<ViewController> presented_;
  ViewController* presenting_ = nullptr;
  std::shared_ptr<PresentationController> activePresentation_;
  std::shared_ptr<PopoverPresentationController> popover_;
  ModalPresentationStyle style_ = ModalPresentationStyle::FullScreen;
  Size preferredContentSize_;
  bool adjustsScrollInsets_ = true;
  bool beingPresented_ = false;
  bool beingDismissed_ = false;
  // Presentations asked for while the presented controller was leaving.
  std::vector<std::function<void()>> pendingPresentations_;

  Appearance appearance_ = Appearance::Disappeared;
  bool appearanceAnimated_ = false;
};

}  // namespace lv
