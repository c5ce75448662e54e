/*
 * Exercises a NotificationCenter instance. Observers are registered per owner pointer and name, a
 * post calls those for its name in registration order, and user info entries are read by key and
 * type. Removing an observer in the middle of a post takes effect at once, while an observer added
 * during a post waits for the next one.
 */
#include "platform/runtime/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lv {
namespace {

TEST(NotificationCenter, DeliversByNameInOrderWithUserInfo) {
  NotificationCenter center;
  // Only the addresses matter; they tell the center whose observers to remove.
  int owner1 = 0, owner2 = 0;
  std::vector<std::string> log;
  center.addObserver(&owner1, Notification::keyboardWillShow, [&](const Notification& n) {
    auto end = n.rect(Notification::keyboardFrameEnd);
    ASSERT_TRUE(end);
    log.push_back("first " + std::to_string(static_cast<int>(end->height())));
    EXPECT_EQ(n.rect("missing"), std::nullopt);
    // The entry holds a Rect, so asking for a double gives nullptr rather than a converted value.
    EXPECT_EQ(n.get<double>(Notification::keyboardFrameEnd), nullptr) << "wrong type reads as absent";
  });
  center.addObserver(&owner2, Notification::keyboardWillShow, [&](const Notification&) { log.push_back("second"); });
  center.addObserver(&owner2, Notification::keyboardWillHide, [&](const Notification&) { log.push_back("hide"); });

  center.post(Notification::keyboardWillShow, nullptr,
              {{Notification::keyboardFrameBegin, Rect(0, 667, 375, 260)},
               {Notification::keyboardFrameEnd, Rect(0, 407, 375, 260)}});
  // The hide observer is registered under another name, so it is not called.
  EXPECT_EQ((std::vector<std::string>{"first 260", "second"}), log);
}

TEST(NotificationCenter, ObserversRemovedDuringAPostAreNotCalledAfterwards) {
  NotificationCenter center;
  int a = 0, b = 0, c = 0;
  std::vector<std::string> log;
  // a removes b (later in the list) and itself; b must not run, a must not crash
  // although its own callback is being destroyed while it runs.
  center.addObserver(&a, "Turned", [&](const Notification&) {
    log.push_back("a");
    center.removeObserver(&b);
    center.removeObserver(&a, "Turned");
    log.push_back("a still running");
  });
  center.addObserver(&b, "Turned", [&](const Notification&) { log.push_back("b"); });
  center.addObserver(&c, "Turned", [&](const Notification&) {
    log.push_back("c");
    // Added during the post: waits for the next one.
    center.addObserver(&b, "Turned", [&](const Notification&) { log.push_back("b again"); });
  });

  center.post("Turned");
  EXPECT_EQ((std::vector<std::string>{"a", "a still running", "c"}), log);
  log.clear();
  // a is gone, so c runs, then the observer c added during the first post; the one c adds now is
  // not called yet.
  center.post("Turned");
  EXPECT_EQ((std::vector<std::string>{"c", "b again"}), log);

  // Removing by owner alone drops every observer of that owner, including both b observers that c
  // added.
  center.removeObserver(&c);
  center.removeObserver(&b);
  EXPECT_EQ(center.observerCount(), 0u);
  // A post with no observers must simply do nothing.
  center.post("Turned");
}

TEST(NotificationCenter, RemovingOneNameKeepsTheOwnersOtherObservers) {
  NotificationCenter center;
  int owner = 0;
  int shows = 0, hides = 0;
  center.addObserver(&owner, Notification::keyboardWillShow, [&](const Notification&) { ++shows; });
  center.addObserver(&owner, Notification::keyboardWillHide, [&](const Notification&) { ++hides; });
  // Removing by owner and name leaves that owner's hide observer in place.
  center.removeObserver(&owner, Notification::keyboardWillShow);
  center.post(Notification::keyboardWillShow);
  center.post(Notification::keyboardWillHide);
  EXPECT_EQ(shows, 0);
  EXPECT_EQ(hides, 1);
}

}  // namespace
}  // namespace lv
