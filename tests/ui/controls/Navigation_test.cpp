/*
 * Checks NavigationController layout and behaviour on the fixture's phone, which is 375×667 points
 * in these checks: the bar's frame, how bar button items are laid out, titled items, pushing and
 * popping with the appearance callbacks, and the bar frame being left to the app. show() gives a
 * LoggingController named home the title Edit Mode, wraps it in a navigation controller and makes
 * that the application's root. From then on, every appearance callback lands in log in the order
 * it happens. A final Toolbar test checks how flexible space shares the free width.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toolbar.h"
#include "ui/controls/ControlsFixture.h"

namespace lv::test {
namespace {

// Every bar button here is 40 high, so in the 44-point bar it sits at y 2.
std::shared_ptr<Button> barButton(const std::string& title, double width) {
  auto b = Button::create(ButtonType::Custom, {0, 0, width, 40});
  b->setTitle(title);
  return b;
}

class NavigationTest : public ControlsTest {
 protected:
  void show() {
    home = std::make_shared<LoggingController>("home", &log);
    home->setTitle("Edit Mode");
    nav = NavigationController::create(home);
    Application::shared().setRootViewController(nav);
  }
  std::vector<std::string> log;
  std::shared_ptr<LoggingController> home;
  std::shared_ptr<NavigationController> nav;
};

TEST_F(NavigationTest, BarEndsAt64AndScreensFillTheWholeView) {
  show();
  // The bar starts below the 20-point strip at the top and ends at 64. The screen's view still
  // fills the whole 375×667 beneath it.
  EXPECT_EQ(nav->navigationBar()->frame(), Rect(0, 20, 375, 44));
  EXPECT_EQ(home->view()->frame(), Rect(0, 0, 375, 667));
  EXPECT_EQ(nav->navigationBar()->titleLabel()->text(), "Edit Mode");
  EXPECT_EQ(log, (std::vector<std::string>{"home load", "home willAppear", "home didAppear"}));
}

TEST_F(NavigationTest, FirstRightItemSitsAtTheRightEdge) {
  show();
  auto apply = barButton("Apply", 50), undo = barButton("Undo", 50), editor = barButton("Editor", 50);
  NavigationItem& item = home->navigationItem();
  item.setLeftBarButtonItem(BarButtonItem::withCustomView(editor));
  item.setRightBarButtonItems(
      {BarButtonItem::withCustomView(apply), BarButtonItem::fixedSpace(15), BarButtonItem::withCustomView(undo)});
  NavigationBar& bar = *nav->navigationBar();
  // The first right item sits flush right with an 8-point margin: 375 - 8 - 50 = 317.
  EXPECT_EQ(apply->frame(), Rect(375 - 8 - 50, 2, 50, 40));
  // Undo's right edge is 317 - 8 - 15 = 294, the usual 8-point gap plus the 15-point fixed space.
  EXPECT_EQ(undo->frame().maxX(), apply->frame().x() - 8 - 15);
  EXPECT_EQ(editor->frame(), Rect(8, 2, 50, 40));
  // The fixed space has no view, so only the two buttons are listed, rightmost first.
  EXPECT_EQ(bar.rightItemViews(), (std::vector<View*>{apply.get(), undo.get()}));
  // The title stays centred on the bar.
  EXPECT_NEAR(bar.titleLabel()->frame().midX(), 187.5, 0.5);

  // Changing the items replaces the views in the bar.
  item.setRightBarButtonItems({BarButtonItem::withCustomView(undo)});
  EXPECT_EQ(apply->superview(), nullptr);
  EXPECT_EQ(undo->frame().maxX(), 375 - 8);
}

TEST_F(NavigationTest, TitledItemsAreButtonsInTheBarsTint) {
  show();
  int done = 0;
  auto item = BarButtonItem::withTitle("Done", BarButtonItemStyle::Done, [&](BarButtonItem&) { ++done; });
  home->navigationItem().setRightBarButtonItem(item);
  auto* button = dynamic_cast<Button*>(item->view());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->accessibilityLabel(), "Done");
  // The bar's tint is white, so a titled item's button is tinted white.
  EXPECT_EQ(button->tintColor(), Color::whiteColor());
  tap(centerInWindow(*button));
  EXPECT_EQ(done, 1);
  item->setEnabled(false);
  tap(centerInWindow(*button));
  EXPECT_EQ(done, 1);

  // Retitling an item ("Edit" becomes "Done") moves the items beside it.
  auto edit = BarButtonItem::withTitle("Edit", BarButtonItemStyle::Done, nullptr);
  auto other = BarButtonItem::withTitle("Other", BarButtonItemStyle::Plain, nullptr);
  home->navigationItem().setRightBarButtonItems({edit, other});
  const double before = other->view()->frame().maxX();
  // A longer title widens the item leftwards: its right edge stays at 367, and the item beside it
  // shifts left to keep the 8-point gap.
  edit->setTitle("A much longer title");
  EXPECT_EQ(edit->view()->frame().maxX(), 375 - 8);
  EXPECT_EQ(other->view()->frame().maxX(), edit->view()->frame().x() - 8);
  EXPECT_LT(other->view()->frame().maxX(), before);
}

TEST_F(NavigationTest, PushAndPopWithTheBackButton) {
  show();
  log.clear();
  auto order = std::make_shared<LoggingController>("order", &log);
  order->setTitle("Tool Order");
  nav->pushViewController(order, true);
  EXPECT_EQ(nav->topViewController(), order.get());
  EXPECT_EQ(order->navigationController(), nav.get());
  EXPECT_EQ(nav->navigationBar()->titleLabel()->text(), "Tool Order");
  // Waiting a little past the push duration lets the transition finish, which is when the
  // "didAppear" and "didDisappear" calls are logged.
  wait(NavigationController::kPushDuration + 0.01);
  EXPECT_EQ(home->viewIfLoaded()->superview(), nullptr);
  // The new screen loads and gets willAppear before home gets willDisappear. Both did calls come
  // at the end, the new screen's first.
  EXPECT_EQ(log, (std::vector<std::string>{"order load", "order willAppear", "home willDisappear", "order didAppear",
                                           "home didDisappear"}));

  Button* back = nav->navigationBar()->backButton();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->accessibilityLabel(), "Back");
  tap(centerInWindow(*back));
  wait(NavigationController::kPushDuration + 0.01);
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_EQ(order->parentViewController(), nullptr);
  EXPECT_EQ(order->viewIfLoaded()->superview(), nullptr);
  EXPECT_EQ(home->view()->frame(), Rect(0, 0, 375, 667));
  // With only the root left, the bar has no back button.
  EXPECT_EQ(nav->navigationBar()->backButton(), nullptr);
  EXPECT_EQ(nav->popViewControllerAnimated(false), nullptr) << "the root stays";
}

TEST_F(NavigationTest, BarFrameIsTheAppsToMove) {
  show();
  NavigationBar& bar = *nav->navigationBar();
  View::animate(0.2, [&] { bar.setFrame({0, -24, 375, 44}); });
  EXPECT_EQ(bar.frame().y(), -24);
  wait(0.3);
  nav->view()->layoutIfNeeded();
  // The animated y of -24 survives both the wait and a layout pass, so the controller's layout
  // does not put the bar back.
  EXPECT_EQ(bar.frame().y(), -24);
  nav->setNavigationBarHidden(true);
  EXPECT_TRUE(bar.isHidden());
}

TEST_F(ControlsTest, ToolbarSharesFreeRoomAmongFlexibleSpaces) {
  auto bar = Toolbar::create({0, 0, 375, 44});
  auto field = View::create({0, 0, 275, 30});
  auto done = BarButtonItem::withTitle("Done", BarButtonItemStyle::Done, nullptr);
  bar->setItems({BarButtonItem::withCustomView(field), BarButtonItem::flexibleSpace(), done});
  // The field starts at the 8-point margin and is centred vertically: (44 - 30) / 2 = 7.
  EXPECT_EQ(field->frame(), Rect(8, 7, 275, 30));
  EXPECT_EQ(done->view()->frame().maxX(), 375 - 8);
  bar->setFrame({0, 0, 667, 44});
  bar->layoutIfNeeded();
  // After widening to 667 and laying out, the flexible space takes the extra room, so Done stays 8
  // points from the new right edge.
  EXPECT_EQ(done->view()->frame().maxX(), 667 - 8);
}

}  // namespace
}  // namespace lv::test
