// The sticker: its layout, scaling about the centre, the handle's scale and turn
// (dragged, or driven by its owner), the font size it leaves behind, dragging,
// deleting and the border it draws.

#include "tools/text/QXStickerView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "support/PixelAssert.h"
#include "ui/UiFixture.h"

namespace lv::test {
namespace {

// Answers the sticker as the text pad does, and records what it heard.
class Owner : public QXStickerViewDelegate {
 public:
  // The returned value tells the sticker whether the keyboard is up; a true answer stops a drag
  // from moving it.
  std::optional<bool> stickerViewDidBeginEditing(QXStickerView&) override {
    ++began;
    return keyboardUp;
  }
  // Returning true lets the delete handle take the sticker off its superview.
  bool stickerViewDidClose(QXStickerView&) override {
    ++closed;
    return true;
  }
  void stickerViewDidTap(QXStickerView&) override { ++tapped; }
  bool keyboardUp = false;
  int began = 0, closed = 0, tapped = 0;
};

// A delegate that implements nothing.
class Silent : public QXStickerViewDelegate {};

class StickerTest : public UiTest {
 protected:
  // A sticker carrying a `w` × `h` label, centred at `c` on a clear picture.
  std::shared_ptr<QXStickerView> sticker(double w, double h, Point c = {180, 300}) {
    // Each call makes a new picture view and puts the sticker on it.
    picture = View::create(Rect(0, 0, 375, 667));
    window->addSubview(picture);
    // The sticker is 32 points wider and taller than its label, leaving 16 points of margin on
    // every side for the handles.
    auto s = QXStickerView::create(Rect(0, 0, w + 32, h + 32));
    auto l = CustomLabel::create(Rect(0, 0, w, h));
    l->setText("Hi");
    l->setFont("Georgia");
    l->setFontSize(48);
    s->setContentView(l);
    // A new sticker's scale handle has an empty frame until setFrame runs after the content is
    // set, so the frame is set again to itself.
    s->setFrame(s->frame());  // lays out the scale handle
    s->setCenter(c);
    picture->addSubview(s);
    return s;
  }
  // The scale handle's centre on the screen.
  Point handle(const QXStickerView& s) const { return s.convertPointToView(s.resizingControl()->center(), nullptr); }
  // Moves the touch in equal steps, one every 1/60 second, so the gesture sees a run of moves
  // rather than one jump.
  void drag(Point from, Point to, int steps = 20) {
    window->touchDown(0, from);
    for (int i = 1; i <= steps; ++i) {
      wait(1.0 / 60);
      const double t = double(i) / steps;
      window->touchMove(0, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    wait(1.0 / 60);
    window->touchUp(0);
  }
  std::shared_ptr<View> picture;
};

TEST_F(StickerTest, ANewStickerIsUnscaledUnturnedWithItsBorderHiddenAndItsHandleUnplaced) {
  auto s = QXStickerView::create(Rect(10, 20, 132, 92));
  EXPECT_EQ(s->_scale(), 1);
  EXPECT_EQ(s->_arg(), 0);
  EXPECT_EQ(s->previousScale(), 1);
  EXPECT_TRUE(s->borderView()->isHidden());
  // The scale handle is unplaced until a layout, while the delete handle sits at the top-left from
  // the start.
  EXPECT_EQ(s->resizingControl()->frame(), Rect());
  EXPECT_EQ(s->deleteControl()->frame(), Rect(0, 0, 32, 32));

  s->setContentView(CustomLabel::create());
  s->setFrame(Rect(10, 20, 132, 92));
  // With the 132 × 92 frame, the label gets the inside after the 16-point margins: 132 − 32 = 100
  // and 92 − 32 = 60.
  EXPECT_EQ(s->contentView()->frame(), Rect(16, 16, 100, 60));
  // The border sits 3 points outside the label on every side: 16 − 3 = 13 and 100 + 6 = 106.
  EXPECT_EQ(s->borderView()->frame(), Rect(13, 13, 106, 66));
  // The handle fills the bottom-right 32 × 32 corner: 132 − 32 = 100 and 92 − 32 = 60.
  EXPECT_EQ(s->resizingControl()->frame(), Rect(100, 60, 32, 32));
  // Bottom to top: label, border, scale handle, delete handle.
  const auto& subs = s->subviews();
  ASSERT_EQ(subs.size(), 4u);
  EXPECT_EQ(subs[0].get(), s->contentView());
  EXPECT_EQ(subs[1].get(), s->borderView());
  EXPECT_EQ(subs[2].get(), s->resizingControl());
  EXPECT_EQ(subs[3].get(), s->deleteControl());
  EXPECT_FALSE(s->deleteControl()->accessibilityLabel().empty());
  EXPECT_FALSE(s->resizingControl()->accessibilityLabel().empty());

  s->hideControls(true);
  // showEditingHandles sits between two hides, showing that the second hide leaves on the border
  // it turned on.
  s->showEditingHandles();
  s->hideControls(true);
  EXPECT_TRUE(s->deleteControl()->isHidden());
  EXPECT_FALSE(s->borderView()->isHidden()) << "hiding the handles leaves the border";
}

TEST_F(StickerTest, SetScaleGrowsTheStickerAboutItsCentreAndKeepsItsAngle) {
  auto s = sticker(100, 60, {180, 300});
  s->setScale(1.5);
  // The label's 100 × 60 scaled by 1.5 is 150 × 90; adding the 32-point margins gives 182 × 122.
  EXPECT_EQ(s->bounds().size, Size(182, 122));
  EXPECT_EQ(s->center(), Point(180, 300));
  // The scale lives in the label's transform, so its frame grows while its bounds stay put.
  EXPECT_EQ(s->contentView()->bounds().size, Size(100, 60)) << "the label keeps its own size";
  EXPECT_EQ(s->contentView()->frame(), Rect(16, 16, 150, 90));

  s->set_arg(0.3);
  s->setScale(1);
  EXPECT_EQ(s->bounds().size, Size(132, 92));
  EXPECT_EQ(s->center(), Point(180, 300));
  // The angle is the sticker's own transform, kept apart from the scale, and it survives a scale
  // change.
  EXPECT_EQ(s->transform(), AffineTransform::makeRotation(0.3));
}

TEST_F(StickerTest, AQuarterTurnOfTheHandleAtTheSameDistanceTurnsTheStickerByAQuarter) {
  auto s = sticker(100, 60, {180, 300});
  const Point c = s->center();
  const Point h = handle(*s);
  // The handle's position turned a quarter clockwise about the centre.
  const Point turned(c.x - (h.y - c.y), c.y + (h.x - c.x));
  window->touchDown(0, h);
  const int steps = 30;
  for (int i = 1; i <= steps; ++i) {
    wait(1.0 / 60);
    const double a = std::numbers::pi / 2 * i / steps;
    // Keeps the touch at the handle's starting distance from the centre, so only the angle
    // changes.
    window->touchMove(0, {c.x + (h.x - c.x) * std::cos(a) - (h.y - c.y) * std::sin(a),
                          c.y + (h.x - c.x) * std::sin(a) + (h.y - c.y) * std::cos(a)});
  }
  wait(1.0 / 60);
  window->touchUp(0);
  EXPECT_NEAR(s->_arg(), std::numbers::pi / 2, 1e-9);
  EXPECT_NEAR(s->_scale(), 1, 1e-9);
  EXPECT_EQ(s->center(), c);
  const Point after = handle(*s);
  EXPECT_NEAR(after.x, turned.x, 1e-6) << "the handle stays under the finger";
  EXPECT_NEAR(after.y, turned.y, 1e-6);
}

TEST_F(StickerTest, TheHandleStopsShrinkingAtAHalfAndTheOwnersResizeAtAFifth) {
  auto s = sticker(100, 60, {180, 300});
  // Dragging the handle almost onto the centre would give a scale near 0, but the touch gesture
  // holds it at 0.5.
  drag(handle(*s), {181, 301});
  EXPECT_DOUBLE_EQ(s->_scale(), 0.5);

  auto t = sticker(100, 60, {180, 300});
  const Point h = handle(*t);
  t->resizeTranslateBegin({});
  // The offsets are totals since resizeTranslateBegin, not steps. This one puts the handle at
  // (181, 301), next to the centre, and the owner-driven scale stops at 0.2.
  t->resizeTranslateMove({181 - h.x, 301 - h.y});
  EXPECT_DOUBLE_EQ(t->_scale(), 0.2);
  // Moving the handle three of its distances further out puts it four distances from the centre:
  // scale 4.
  t->resizeTranslateMove({3 * (h.x - 180), 3 * (h.y - 300)});
  EXPECT_NEAR(t->_scale(), 4, 1e-9) << "no upper limit";
}

TEST_F(StickerTest, TheFontSizeGrowsByTheScaleGainedWhenAResizeEnds) {
  auto s = sticker(100, 60, {180, 300});
  // Twice the handle's distance from the centre: scale 2.
  Point h = handle(*s);
  s->resizeTranslateBegin({});
  // Adds the handle's offset from the centre once more, doubling its distance.
  s->resizeTranslateMove({h.x - 180, h.y - 300});
  s->resizeTranslateEnd({});
  EXPECT_NEAR(s->_scale(), 2, 1e-9);
  // The font size gains the scale gained, not a multiple: 48 + (2 − 1) = 49.
  EXPECT_NEAR(s->contentView()->fontSize(), 49, 1e-9);
  EXPECT_NEAR(s->previousScale(), 2, 1e-9);
  // The start distance is kept on the class, and here it equals the unscaled handle's distance
  // from the centre.
  EXPECT_NEAR(QXStickerView::gestureStartDistance(), std::hypot(h.x - 180, h.y - 300), 1e-9);

  // Three quarters of the distance: scale 1.5.
  h = handle(*s);
  s->resizeTranslateBegin({});
  // From twice the distance, going a quarter back leaves 1.5 distances: scale 1.5, and the font
  // becomes 49 + (1.5 − 2) = 48.5.
  s->resizeTranslateMove({-(h.x - 180) / 4, -(h.y - 300) / 4});
  s->resizeTranslateEnd({});
  EXPECT_NEAR(s->_scale(), 1.5, 1e-9);
  EXPECT_NEAR(s->contentView()->fontSize(), 48.5, 1e-9);
}

TEST_F(StickerTest, ADragMovesTheStickerUnlessItsOwnerSaysTheKeyboardIsUp) {
  Owner owner;
  auto s = sticker(100, 60, {180, 300});
  s->setStickerViewDelegate(&owner);
  s->hideControls(true);
  drag({150, 300}, {190, 340});
  // The touch moved by (40, 40), and so does the centre: (180, 300) becomes (220, 340).
  EXPECT_EQ(s->center(), Point(220, 340));
  EXPECT_FALSE(s->deleteControl()->isHidden()) << "a touch shows the handles";
  EXPECT_EQ(owner.began, 1);

  owner.keyboardUp = true;
  s->hideControls(true);
  drag({220, 340}, {120, 340});
  // With the owner answering that the keyboard is up, the drag neither moves the sticker nor shows
  // its handles.
  EXPECT_EQ(s->center(), Point(220, 340));
  EXPECT_TRUE(s->deleteControl()->isHidden());
  EXPECT_TRUE(s->keyboardUp());

  // A tap reports itself.
  owner.keyboardUp = false;
  window->touchDown(0, {220, 340});
  wait(0.05);
  window->touchUp(0);
  EXPECT_EQ(owner.tapped, 1);
}

TEST_F(StickerTest, TheDeleteHandleRemovesTheStickerOnlyWhenTheDelegateHandlesIt) {
  struct Case {
    QXStickerViewDelegate* delegate;
    bool removed;
  };
  Owner owner;
  Silent silent;
  // Only the owner, whose close answer is true, gets the sticker removed. A delegate without the
  // method, or no delegate at all, leaves it in place.
  for (const Case& c : {Case{&owner, true}, Case{&silent, false}, Case{nullptr, false}}) {
    auto s = sticker(100, 60, {180, 300});
    s->setStickerViewDelegate(c.delegate);
    const Point corner = s->convertPointToView(s->deleteControl()->center(), nullptr);
    window->touchDown(0, corner);
    wait(0.05);
    window->touchUp(0);
    EXPECT_EQ(s->superview() == nullptr, c.removed);
  }
  // The close count of 1 shows only the owner's case reached it.
  EXPECT_EQ(owner.closed, 1);
}

TEST_F(StickerTest, TheBorderIsAOnePointRoundedLineInItsColour) {
  auto border = HBGripViewBorderView::create(Rect(0, 0, 40, 30));
  const Image image = border->snapshotImage(1);
  EXPECT_TRUE(pixelNear(pixelAt(image, 20, 0), {0, 0, 0, 255}, 60)) << "the top edge";
  EXPECT_TRUE(pixelNear(pixelAt(image, 39, 15), {0, 0, 0, 255}, 60)) << "the right edge";
  EXPECT_EQ(pixelAt(image, 20, 15).a, 0) << "not filled";
  // The corner pixel lies outside the rounded line.
  EXPECT_EQ(pixelAt(image, 0, 0).a, 0) << "the corner is rounded off";

  border->setBorderColor(Color::clear());
  // The colour change shows only after a redraw is asked for.
  border->setNeedsDisplay();
  EXPECT_EQ(pixelAt(border->snapshotImage(1), 20, 0).a, 0);
}

}  // namespace
}  // namespace lv::test
