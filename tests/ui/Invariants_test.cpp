// Faults in the app's own code stop it with a message that names them, in every
// build, instead of going on with a broken view tree.

#include <gtest/gtest.h>

#include <thread>

#include "support/PixelAssert.h"
#include "ui/UiFixture.h"

namespace lv {
namespace {

using InvariantsTest = test::UiTest;

TEST_F(InvariantsTest, AViewAddedIntoItsOwnSubtreeStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto parent = std::make_shared<View>(Rect(0, 0, 100, 100));
  auto child = std::make_shared<View>(Rect(0, 0, 50, 50));
  auto grandchild = std::make_shared<View>(Rect(0, 0, 10, 10));
  parent->addSubview(child);
  child->addSubview(grandchild);
  EXPECT_DEATH(grandchild->addSubview(parent), "invariant broken: a view is added into its own subtree");
  EXPECT_DEATH(child->insertSubviewAtIndex(child, 0), "invariant broken: a view is added into its own subtree");
  // Moving a view within its own superview is no loop.
  parent->insertSubviewAtIndex(child, 0);
  EXPECT_EQ(child->superview(), parent.get());
}

TEST_F(InvariantsTest, ChangingAViewOffTheMainThreadStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto view = std::make_shared<View>(Rect(0, 0, 100, 100));
  window->addSubview(view);
  EXPECT_DEATH(std::thread([&] { view->setFrame(Rect(0, 0, 50, 50)); }).join(),
               "invariant broken: changing a view is called off the main thread");
  EXPECT_DEATH(std::thread([&] { view->removeFromSuperview(); }).join(),
               "invariant broken: View::removeFromSuperview is called off the main thread");
  EXPECT_DEATH(std::thread([] { RunLoop::main().runDue(); }).join(),
               "invariant broken: running the main loop is called off the main thread");
  // On the main thread the same calls are fine.
  view->setFrame(Rect(0, 0, 50, 50));
  view->removeFromSuperview();
  EXPECT_EQ(view->superview(), nullptr);
}

TEST_F(InvariantsTest, APixelReadOutsideTheBitmapStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Image image = test::solidImage(4, 3, Color(1, 0, 0, 1));
  EXPECT_EQ(image.bitmap()->pixel(3, 2), 0xffff0000u);
  for (auto [x, y] : {std::pair{4, 0}, {0, 3}, {-1, 0}, {0, -1}})
    EXPECT_DEATH(image.bitmap()->pixel(x, y), "invariant broken: a pixel is read outside the bitmap") << x << "," << y;
}

}  // namespace
}  // namespace lv
