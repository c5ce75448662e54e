/*
 * Drives modal presentation through the shared Application on a phone-sized window. The fixture
 * wraps a logging home screen in a navigation controller, makes it the root and clears the log.
 * Each test then presents and dismisses other screens and steps the clock with wait(). The checks
 * settle which controller holds a presentation, when appearance callbacks fire and in what order,
 * and how alerts, popovers and rotation fit in. Completion blocks run only after the slide or fade
 * duration, or on the next loop turn without animation, so the waits add 0.01 to land just past
 * the end of an animation.
 */
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverPresentationController.h"
#include "platform/ui/PresentationController.h"
#include "ui/controls/ControlsFixture.h"

namespace lv::test {
namespace {

class PresentationTest : public ControlsTest {
 protected:
  // Call at the start of a test, before anything is presented. The log is cleared last, so the
  // root's own load and appearance entries stay out of the test's expectations.
  void show() {
    home = std::make_shared<LoggingController>("home", &log);
    homeNav = NavigationController::create(home);
    Application::shared().setRootViewController(homeNav);
    log.clear();
  }
  // Every LoggingController in a test writes here, so entries from several screens interleave in
  // the order their callbacks fire.
  std::vector<std::string> log;
  std::shared_ptr<LoggingController> home;
  std::shared_ptr<NavigationController> homeNav;
};

TEST_F(PresentationTest, DismissalCompletesAfterTheAnimation) {
  show();
  auto editor = std::make_shared<LoggingController>("editor", &log);
  auto editorNav = NavigationController::create(editor);
  bool presented = false;
  // A child presents from its outermost container.
  ASSERT_TRUE(home->presentViewController(editorNav, true, [&] { presented = true; }));
  // home sits inside homeNav, so the presentation is recorded on homeNav rather than on home, and
  // the presenting link points back to that container.
  EXPECT_EQ(homeNav->presentedViewController(), editorNav.get());
  EXPECT_EQ(editorNav->presentingViewController(), homeNav.get());
  EXPECT_EQ(Application::shared().topViewController(), editorNav.get());
  // The controller links are already set, but the completion waits until the slide animation has
  // ended.
  EXPECT_FALSE(presented);
  wait(PresentationController::kSlideDuration + 0.01);
  EXPECT_TRUE(presented);
  EXPECT_TRUE(homeNav->view()->isHidden()) << "a full-screen presentation takes the presenter out of view";
  // Converted to window coordinates (a nullptr target), the editor's container fills the 375 x 667
  // screen. Its bar sits below a 20-point strip at the top.
  EXPECT_EQ(editorNav->view()->convertRectToView(editorNav->view()->bounds(), nullptr), Rect(0, 0, 375, 667));
  EXPECT_EQ(editorNav->navigationBar()->frame(), Rect(0, 20, 375, 44));
  // The incoming screen loads and begins appearing before the outgoing one starts disappearing,
  // and the did-callbacks follow in that same order.
  EXPECT_EQ(log, (std::vector<std::string>{"editor load", "editor willAppear", "home willDisappear", "editor didAppear",
                                           "home didDisappear"}));

  // "Cancel" in the editor: the editor dismisses itself; its owner hears of it
  // once the dismissal has finished.
  log.clear();
  std::vector<std::string> order;
  // editor itself was not presented, so the dismissal reaches editorNav, the container that was.
  // Inside the completion the presentation link is already cleared and the view has left the
  // window.
  editor->dismissViewController(true, [&] {
    order.push_back("completion");
    EXPECT_EQ(homeNav->presentedViewController(), nullptr);
    EXPECT_EQ(editorNav->viewIfLoaded()->window(), nullptr);
  });
  // Right after the call the dismissal is in progress and the presenter's view is already
  // unhidden, before the slide ends.
  EXPECT_TRUE(editorNav->isBeingDismissed());
  EXPECT_FALSE(homeNav->view()->isHidden());
  // Two half-waits bracket the end: at half the slide nothing has run, and just past the full
  // duration the completion has run exactly once.
  wait(PresentationController::kSlideDuration * 0.5);
  EXPECT_TRUE(order.empty()) << "not before the animation has ended";
  wait(PresentationController::kSlideDuration * 0.5 + 0.01);
  EXPECT_EQ(order, (std::vector<std::string>{"completion"}));
  EXPECT_EQ(editorNav->presentingViewController(), nullptr);
  // Disappearance mirrors the presentation: the leaving screen's will-callback comes first, then
  // the returning screen's, then both did-callbacks in that order.
  EXPECT_EQ(log, (std::vector<std::string>{"editor willDisappear", "home willAppear", "editor didDisappear",
                                           "home didAppear"}));
}

TEST_F(PresentationTest, WithoutAnimationTheViewsChangeAtOnceAndTheCompletionRunsThroughTheLoop) {
  show();
  auto picker = std::make_shared<ViewController>();
  bool presented = false, dismissed = false;
  homeNav->presentViewController(picker, false, [&] { presented = true; });
  // Without animation the view is in the window before presentViewController returns, yet the
  // completion still waits for one loop turn, wait(0).
  EXPECT_EQ(picker->view()->window(), &window());
  EXPECT_FALSE(presented);
  wait(0);
  EXPECT_TRUE(presented);

  picker->dismissViewController(false, [&] { dismissed = true; });
  // The view leaves the window and the link is cleared during the call; only the completion is
  // deferred.
  EXPECT_EQ(picker->viewIfLoaded()->window(), nullptr);
  EXPECT_EQ(homeNav->presentedViewController(), nullptr);
  EXPECT_FALSE(dismissed);
  wait(0);
  EXPECT_TRUE(dismissed);

  // Dismissing when nothing is presented still completes.
  bool nothing = false;
  // homeNav has nothing presented here, yet its completion still runs on the next loop turn, even
  // with animation requested.
  homeNav->dismissViewController(true, [&] { nothing = true; });
  wait(0);
  EXPECT_TRUE(nothing);
}

TEST_F(PresentationTest, PresentingDuringADismissalWaitsForIt) {
  show();
  auto picker = std::make_shared<ViewController>();
  homeNav->presentViewController(picker, false);
  wait(0);
  auto editor = std::make_shared<ViewController>();
  // "Dismiss the picker and, when that has finished, open the editor" done the
  // hasty way: the editor waits for the picker to be gone.
  picker->dismissViewController(true);
  // The call is accepted (returns true) while the picker is still sliding out. The picker stays
  // the presented screen until that slide is over, and then the editor takes its place.
  EXPECT_TRUE(home->presentViewController(editor, true));
  EXPECT_EQ(homeNav->presentedViewController(), picker.get());
  // One slide duration covers the picker leaving; by then the link already names the editor.
  wait(PresentationController::kSlideDuration + 0.01);
  EXPECT_EQ(homeNav->presentedViewController(), editor.get());
  // A second presentation over a presenting screen is refused.
  EXPECT_FALSE(homeNav->presentViewController(std::make_shared<ViewController>(), false));
}

TEST_F(PresentationTest, AlertActionRunsItsHandlerAfterTheAlertHasGone) {
  show();
  std::vector<std::string> events;
  auto alert =
      AlertController::create("iCloud Photo Library", "To edit this photo, you need to download it from iCloud.");
  alert->addAction({"Cancel", AlertActionStyle::Destructive, nullptr});
  // The handler records whether the alert is still visible when it runs, which shows the call
  // comes after the fade-out.
  alert->addAction({"Download", AlertActionStyle::Default, [&](const AlertAction& a) {
                      events.push_back("handler " + a.title);
                      events.push_back(Application::shared().visibleAlert() ? "alert still up" : "alert gone");
                    }});
  home->presentViewController(alert, true);
  // Alerts fade in over kFadeDuration rather than sliding.
  wait(PresentationController::kFadeDuration + 0.01);
  EXPECT_FALSE(homeNav->view()->isHidden()) << "an alert leaves the screen under it in view";

  AlertController* visible = Application::shared().visibleAlert();
  ASSERT_EQ(visible, alert.get());
  EXPECT_EQ(visible->alertTitle(), "iCloud Photo Library");
  EXPECT_EQ(visible->actionTitles(), (std::vector<std::string>{"Cancel", "Download"}));

  // Buttons follow the order the actions were added, so index 1 is Download.
  Button* download = alert->actionButtons()[1];
  EXPECT_EQ(download->accessibilityLabel(), "Download");
  tap(centerInWindow(*download));
  // The handler has not run yet; it waits for the alert's fade-out to end.
  EXPECT_TRUE(events.empty());
  tap(centerInWindow(*download));  // a second tap while leaving does nothing more
  wait(PresentationController::kFadeDuration + 0.01);
  // Two taps produce exactly one handler entry, and that handler saw no visible alert.
  EXPECT_EQ(events, (std::vector<std::string>{"handler Download", "alert gone"}));
  EXPECT_EQ(Application::shared().visibleAlert(), nullptr);
}

TEST_F(PresentationTest, PopoverOnThePadPointsAtItsSourceAndFollowsRotation) {
  useDevice("ipad");
  show();
  // On each reposition the delegate moves the anchor to the bottom-centre of the share button and
  // reports that button as the view. It also counts repositions and dismissals.
  struct Delegate : PopoverPresentationControllerDelegate {
    View* anchorView = nullptr;
    int repositions = 0, dismissed = 0;
    void popoverPresentationControllerWillRepositionPopoverToRectInView(PopoverPresentationController&, Rect& rect,
                                                                        View*& view) override {
      ++repositions;
      rect = Rect(anchorView->bounds().midX(), anchorView->bounds().maxY(), 1, 1);
      view = anchorView;
    }
    void popoverPresentationControllerDidDismissPopover(PopoverPresentationController&) override { ++dismissed; }
  } delegate;

  // The frame spans x 668..728 and y 22..62 on the 768-wide portrait pad. The flexible left margin
  // keeps the 40-point gap to the right edge when the window widens.
  auto share = Button::create(ButtonType::Custom, {668, 22, 60, 40});
  share->setAutoresizingMask(Autoresizing::FlexibleLeftMargin);
  homeNav->view()->addSubview(share);
  delegate.anchorView = share.get();

  auto sheet = std::make_shared<ViewController>();
  sheet->setModalPresentationStyle(ModalPresentationStyle::Popover);
  sheet->setPreferredContentSize({400, 600});
  PopoverPresentationController* popover = sheet->popoverPresentationController();
  popover->setSourceView(homeNav->view().get());
  // The source rect is in homeNav's view coordinates, which match the button's frame because the
  // button is a direct subview.
  popover->setSourceRect(share->frame());
  home->presentViewController(sheet, true);
  // The delegate and arrow directions are set after presentViewController and are still honoured:
  // the arrow points up and the delegate hears the rotation and the dismissal.
  popover->setDelegate(&delegate);
  popover->setPermittedArrowDirections(PopoverArrowDirection::Up);
  wait(PresentationController::kFadeDuration + 0.01);

  EXPECT_FALSE(homeNav->view()->isHidden());
  EXPECT_EQ(popover->arrowDirection(), PopoverArrowDirection::Up);
  const Rect panel = popover->popoverFrame();
  EXPECT_EQ(panel.size, Size(400, 600));
  // The panel top is the source rect's bottom (22 + 40 = 62) plus the arrow height.
  EXPECT_EQ(panel.y(), 62 + PopoverPresentationController::kArrowHeight);
  // A 400-wide panel hung from a button ending at 728 would overrun 768, so the panel is pushed
  // left until its right edge sits kScreenMargin from the screen edge.
  EXPECT_EQ(panel.maxX(), 768 - PopoverPresentationController::kScreenMargin) << "kept on the screen";
  EXPECT_EQ(sheet->view()->frame(), panel);

  // Rotated, the screen is 1024 wide and the button moves to 1024 - 40 - 60 = 924. The delegate is
  // asked once to reposition, and its answer replaces the source view with the button itself.
  Device::current().rotateLeft();
  wait(Application::kRotationDuration + 0.01);
  EXPECT_EQ(delegate.repositions, 1);
  EXPECT_EQ(popover->sourceView(), share.get());
  EXPECT_EQ(share->frame().x(), 1024 - 100);
  EXPECT_EQ(popover->popoverFrame().maxX(), 1024 - PopoverPresentationController::kScreenMargin);

  // A tap outside the panel dismisses the popover with a fade and tells the delegate once.
  tap({100, 700});  // outside the panel
  wait(PresentationController::kFadeDuration + 0.01);
  EXPECT_EQ(homeNav->presentedViewController(), nullptr);
  EXPECT_EQ(delegate.dismissed, 1);
}

// Without the pad device the popover style becomes a full-screen slide: the picker covers 375 x
// 667 and hides the presenter, and the source rect plays no part in its frame.
TEST_F(PresentationTest, PopoverOnAPhoneShowsFullScreen) {
  show();
  auto picker = std::make_shared<ViewController>();
  picker->setModalPresentationStyle(ModalPresentationStyle::Popover);
  picker->popoverPresentationController()->setSourceView(homeNav->view().get());
  picker->popoverPresentationController()->setSourceRect({10, 10, 20, 20});
  homeNav->presentViewController(picker, true);
  wait(PresentationController::kSlideDuration + 0.01);
  EXPECT_EQ(picker->view()->frame(), Rect(0, 0, 375, 667));
  EXPECT_TRUE(homeNav->view()->isHidden());
}

// Rotating right swaps the phone's size to 667 x 375.
TEST_F(PresentationTest, RotationResizesTheWindowAndTellsEveryScreen) {
  show();
  auto editor = std::make_shared<LoggingController>("editor", &log);
  home->presentViewController(NavigationController::create(editor), false);
  wait(0);
  log.clear();
  Device::current().rotateRight();
  // The new size reaches both the presenter and the presented screen during the rotate call, and
  // the window and the full-screen editor resize at once.
  EXPECT_EQ(home->transitionSizes, (std::vector<Size>{{667, 375}}));
  EXPECT_EQ(editor->transitionSizes, (std::vector<Size>{{667, 375}}));
  EXPECT_EQ(window().frame(), Rect(0, 0, 667, 375));
  EXPECT_EQ(editor->view()->frame(), Rect(0, 0, 667, 375));
  // The alongside entries are logged synchronously, home first. The transitioned entries follow
  // only after kRotationDuration, in the same order.
  EXPECT_EQ(log, (std::vector<std::string>{"home alongside", "editor alongside"}));
  wait(Application::kRotationDuration + 0.01);
  EXPECT_EQ(log, (std::vector<std::string>{"home alongside", "editor alongside", "home transitioned",
                                           "editor transitioned"}));
}

}  // namespace
}  // namespace lv::test
