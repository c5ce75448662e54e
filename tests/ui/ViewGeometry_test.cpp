/*
 * Tests of View geometry: how frame, bounds, centre and transform relate, how the bounds origin
 * shifts subviews, how autoresizing spreads a superview's growth, how points and rectangles
 * convert through transforms, and how hit testing picks a view. They also check subview order and
 * tag search, releasing a view while it is removed, the layout and window hooks, and the tree
 * dump. Geometry is compared with a tolerance because rotations leave tiny rounding errors.
 */
#include <numbers>
#include <sstream>

#include "UiFixture.h"

namespace lv {
namespace {

using test::UiTest;

// Compares each part with a tolerance and prints both rectangles when one fails.
void expectRectNear(const Rect& actual, const Rect& expected, double eps = 1e-6) {
  EXPECT_NEAR(actual.x(), expected.x(), eps) << actual << " vs " << expected;
  EXPECT_NEAR(actual.y(), expected.y(), eps) << actual << " vs " << expected;
  EXPECT_NEAR(actual.width(), expected.width(), eps) << actual << " vs " << expected;
  EXPECT_NEAR(actual.height(), expected.height(), eps) << actual << " vs " << expected;
}

void expectPointNear(Point actual, Point expected, double eps = 1e-6) {
  EXPECT_NEAR(actual.x, expected.x, eps) << actual << " vs " << expected;
  EXPECT_NEAR(actual.y, expected.y, eps) << actual << " vs " << expected;
}

TEST_F(UiTest, FrameIsTheBoxAroundTheBoundsTransformedAboutTheCentre) {
  auto v = View::create(Rect(100, 100, 80, 40));
  // The centre is (100 + 80/2, 100 + 40/2).
  EXPECT_EQ(v->center(), Point(140, 120));
  EXPECT_EQ(v->bounds(), Rect(0, 0, 80, 40));

  v->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
  // 80 × 40 turned a quarter turn becomes 40 × 80 about the same centre (140, 120), so its corner
  // is (120, 80).
  expectRectNear(v->frame(), Rect(120, 80, 40, 80));
  EXPECT_EQ(v->bounds(), Rect(0, 0, 80, 40));  // the bounds never see the transform

  v->setTransform(AffineTransform::makeScale(2, 2));
  // Scaled by 2 it is 160 × 80 about (140, 120), so its corner is (60, 80).
  expectRectNear(v->frame(), Rect(60, 80, 160, 80));

  // Setting the frame under a scale keeps the scale: the bounds take the rest.
  v->setFrame(Rect(0, 0, 100, 50));
  EXPECT_EQ(v->center(), Point(50, 25));
  // The frame 100 × 50 divided by the scale of 2 gives bounds of 50 × 25, and the centre (50, 25)
  // is the middle of the new frame.
  EXPECT_EQ(v->bounds().size, Size(50, 25));
  expectRectNear(v->frame(), Rect(0, 0, 100, 50));
}

TEST_F(UiTest, BoundsOriginShiftsWhereSubviewsAppear) {
  auto parent = View::create(Rect(10, 20, 100, 100));
  auto child = View::create(Rect(0, 50, 10, 10));
  parent->addSubview(child);
  window->addSubview(parent);
  parent->setBounds(Rect(0, 50, 100, 100));  // scrolled down by 50
  // The parent's content point (0, 50) now shows at its top-left (10, 20), which is where the
  // child appears.
  expectPointNear(child->convertPointToView({0, 0}, nullptr), {10, 20});
  EXPECT_EQ(window->hitTest({15, 25}, nullptr), child.get());
}

struct AutoresizeCase {
  const char* name;
  Autoresizing mask;
  Rect expected;
};

// The superview grows by 100 in width and 50 in height. Each flexible part takes a share of that
// growth in proportion to its current size. With both margins flexible, 20 : 80 gives the left
// margin 20 more, so x is 40. With margins and width flexible, 20 : 100 : 80 of 100 gives the left
// margin 10 more and the width 50 more, so the frame is (30, 150). With height and bottom
// flexible, 40 : 50 gives the height 50·40/90 more.
TEST_F(UiTest, AutoresizingSpreadsTheChangeOverTheFlexibleParts) {
  using A = Autoresizing;
  // Superview 200 × 100 grows to 300 × 150; the subview starts at (20, 10, 100, 40),
  // so its margins are 20 left, 80 right, 10 top, 50 bottom.
  const AutoresizeCase cases[] = {
      {"none", A::None, {20, 10, 100, 40}},
      {"width", A::FlexibleWidth, {20, 10, 200, 40}},
      {"left margin", A::FlexibleLeftMargin, {120, 10, 100, 40}},
      {"right margin", A::FlexibleRightMargin, {20, 10, 100, 40}},
      {"both margins", A::FlexibleLeftMargin | A::FlexibleRightMargin, {40, 10, 100, 40}},
      {"margins and width", A::FlexibleLeftMargin | A::FlexibleWidth | A::FlexibleRightMargin, {30, 10, 150, 40}},
      {"top margin", A::FlexibleTopMargin, {20, 60, 100, 40}},
      {"height and bottom", A::FlexibleHeight | A::FlexibleBottomMargin, {20, 10, 100, 40 + 50.0 * 40 / 90}},
      {"width and height", A::FlexibleWidth | A::FlexibleHeight, {20, 10, 200, 90}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parent = View::create(Rect(0, 0, 200, 100));
    auto child = View::create(Rect(20, 10, 100, 40));
    child->setAutoresizingMask(c.mask);
    parent->addSubview(child);
    // Resizing the parent is what moves the child by its mask.
    parent->setFrame(Rect(0, 0, 300, 150));
    expectRectNear(child->frame(), c.expected);
  }
}

TEST_F(UiTest, AutoresizingIsOffWhenTheSuperviewSaysSoAndIgnoresOriginChanges) {
  auto parent = View::create(Rect(0, 0, 200, 100));
  auto child = View::create(Rect(20, 10, 100, 40));
  child->setAutoresizingMask(Autoresizing::FlexibleWidth);
  parent->addSubview(child);
  // Only the origin changed, so the child keeps its frame despite a flexible width.
  parent->setFrame(Rect(50, 50, 200, 100));  // moved, same size
  EXPECT_EQ(child->frame(), Rect(20, 10, 100, 40));
  // With this off the parent does not resize its children at all.
  parent->setAutoresizesSubviews(false);
  parent->setFrame(Rect(0, 0, 300, 100));
  EXPECT_EQ(child->frame(), Rect(20, 10, 100, 40));
}

// A parent turned a quarter turn clockwise about its centre (200, 300), with a child
// 30 points right of the parent's centre in the parent's own coordinates: on screen
// the child sits 30 points below the centre.
struct RotatedParent {
  // Its centre is (150 + 50, 270 + 30) = (200, 300).
  std::shared_ptr<View> parent = View::create(Rect(150, 270, 100, 60));
  // The child's centre (80, 30) is 30 points right of the parent's bounds centre (50, 30). A
  // quarter turn on a y-down screen sends +x to +y, so on screen the child is centred at (200,
  // 330).
  std::shared_ptr<View> child = View::create(Rect(70, 20, 20, 20));
  explicit RotatedParent(Window& window) {
    parent->addSubview(child);
    parent->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
    window.addSubview(parent);
  }
};

TEST_F(UiTest, ConversionsGoThroughEveryTransform) {
  RotatedParent r(*window);
  // The child's own point (10, 10) is its centre.
  expectPointNear(r.child->convertPointToView({10, 10}, nullptr), {200, 330});
  expectPointNear(r.child->convertPointFromView({200, 330}, nullptr), {10, 10});
  // Child to parent and back, and between two views of the tree.
  expectPointNear(r.child->convertPointToView({0, 0}, r.parent.get()), {70, 20});
  auto other = View::create(Rect(0, 300, 50, 50));
  window->addSubview(other);
  // The other view's origin is (0, 300), so window point (200, 330) is (200, 30) in it.
  expectPointNear(r.child->convertPointToView({10, 10}, other.get()), {200, 30});
  expectPointNear(other->convertPointToView({200, 30}, r.child.get()), {10, 10});
  // A rectangle becomes the box around its turned corners.
  expectRectNear(r.child->convertRectToView(Rect(0, 0, 20, 10), nullptr), Rect(200, 320, 10, 20));
  expectRectNear(r.parent->convertRectFromView(Rect(200, 320, 10, 20), nullptr), Rect(70, 20, 20, 10));
}

TEST_F(UiTest, HitTestingReachesTheChildOfARotatedParent) {
  RotatedParent r(*window);
  EXPECT_EQ(window->hitTest({200, 330}, nullptr), r.child.get());
  EXPECT_EQ(window->hitTest({200, 300}, nullptr), r.parent.get());
  // Where the child would be without the turn lies outside the turned parent.
  EXPECT_EQ(window->hitTest({235, 300}, nullptr), window.get());
}

class RoundButton : public View {
 public:
  using View::View;
  // Hit only inside a circle of radius 50 about the bounds centre.
  bool pointInside(Point p, const TouchEvent*) const override {
    const double dx = p.x - bounds().width() / 2, dy = p.y - bounds().height() / 2;
    return dx * dx + dy * dy <= 50 * 50;
  }
};

TEST_F(UiTest, HitTestingSkipsViewsThatCannotTakeTouches) {
  auto back = View::create(Rect(0, 0, 100, 100));
  auto front = View::create(Rect(0, 0, 100, 100));
  window->addSubview(back);
  window->addSubview(front);
  const Point p(50, 50);
  EXPECT_EQ(window->hitTest(p, nullptr), front.get());
  front->setHidden(true);
  EXPECT_EQ(window->hitTest(p, nullptr), back.get());
  front->setHidden(false);
  // 0.009 is not hit and 0.01 is, so the cut-off for hits lies between them.
  front->setAlpha(0.009);
  EXPECT_EQ(window->hitTest(p, nullptr), back.get());
  front->setAlpha(0.01);
  EXPECT_EQ(window->hitTest(p, nullptr), front.get());
  front->setUserInteractionEnabled(false);
  EXPECT_EQ(window->hitTest(p, nullptr), back.get());

  // A subview sticking out of its superview is not hit outside the superview.
  auto sticking = View::create(Rect(80, 80, 50, 50));
  back->addSubview(sticking);
  EXPECT_EQ(window->hitTest({90, 90}, nullptr), sticking.get());
  // (120, 120) is inside the sticking subview but outside `back`'s 100 × 100, so only the window
  // is hit.
  EXPECT_EQ(window->hitTest({120, 120}, nullptr), window.get());

  // A view may narrow its own area.
  auto round = std::make_shared<RoundButton>(Rect(200, 200, 100, 100));
  window->addSubview(round);
  EXPECT_EQ(window->hitTest({250, 250}, nullptr), round.get());
  // (205, 205) is (5, 5) locally, which is 45 points from the centre on each axis. 2025 + 2025 >
  // 2500, so it lies outside the circle.
  EXPECT_EQ(window->hitTest({205, 205}, nullptr), window.get());
}

TEST_F(UiTest, SubviewOrderAndTags) {
  auto root = View::create();
  auto a = View::create(), b = View::create(), c = View::create(), d = View::create();
  root->addSubview(a);
  root->addSubview(b);
  root->insertSubviewAtIndex(c, 0);
  EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{c, a, b}));
  root->bringSubviewToFront(c.get());
  EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{a, b, c}));
  root->sendSubviewToBack(b.get());
  EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{b, a, c}));
  root->insertSubviewAboveSubview(d, a.get());
  EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{b, a, d, c}));
  root->insertSubviewBelowSubview(c, a.get());
  EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{b, c, a, d}));

  // Adding a view elsewhere moves it; removing it clears the back reference.
  auto other = View::create();
  other->addSubview(a);
  EXPECT_EQ(a->superview(), other.get());
  EXPECT_EQ(root->subviews().size(), 3u);
  a->removeFromSuperview();
  EXPECT_EQ(a->superview(), nullptr);
  EXPECT_TRUE(other->subviews().empty());

  // The view itself first, then depth-first through the subviews in order.
  root->setTag(7);
  b->setTag(7);
  EXPECT_EQ(root->viewWithTag(7), root.get());
  auto deep = View::create();
  deep->setTag(5);
  b->addSubview(deep);
  c->setTag(5);
  // Order is now b, c, d, and the search goes depth-first, so `deep` under b is found before c.
  EXPECT_EQ(root->viewWithTag(5), deep.get());
  EXPECT_EQ(root->viewWithTag(99), nullptr);
}

TEST_F(UiTest, RemovingTheLastReferenceWhileRemovingIsSafe) {
  auto parent = View::create();
  std::weak_ptr<View> weak;
  {
    auto child = View::create();
    weak = child;
    parent->addSubview(child);
  }
  // During the call the view is kept alive only by the temporary from lock(); once the parent lets
  // it go the weak reference expires.
  weak.lock()->removeFromSuperview();
  EXPECT_TRUE(weak.expired());
}

class HookView : public View {
 public:
  std::vector<std::string>* log;
  explicit HookView(std::vector<std::string>* l) : log(l) {}
  void layoutSubviews() override { log->push_back("layout"); }
  void didMoveToWindow() override { log->push_back(window() ? "in window" : "out of window"); }
};

TEST_F(UiTest, LayoutAndWindowHooks) {
  std::vector<std::string> log;
  auto v = std::make_shared<HookView>(&log);
  window->addSubview(v);
  window->layoutIfNeeded();
  // The first layout pass cleared the pending flag, so this second pass logs nothing.
  window->layoutIfNeeded();  // nothing pending the second time
  // Changing the bounds marks the view for layout again.
  v->setBounds(Rect(0, 0, 10, 10));
  window->layoutIfNeeded();
  v->removeFromSuperview();
  EXPECT_EQ(log, (std::vector<std::string>{"in window", "layout", "layout", "out of window"}));
}

TEST_F(UiTest, DumpNamesKindsAndTags) {
  auto v = View::create(Rect(1, 2, 3, 4));
  v->setTag(12);
  v->setAccessibilityLabel("Share");
  window->addSubview(v);
  std::ostringstream os;
  window->dumpTree(os);
  EXPECT_NE(os.str().find("Window"), std::string::npos);
  // The subview's entry is indented by two spaces beneath the window.
  EXPECT_NE(os.str().find("  View"), std::string::npos);
  EXPECT_NE(os.str().find("tag=12 label=\"Share\""), std::string::npos);
}

}  // namespace
}  // namespace lv
