// The text pad in the editor, driven as a user drives it: the first text that
// opening the tool adds, typing above the keyboard, ending the typing, the
// picture fitted into the room above the keyboard, stickers that stay put while
// typing, the palettes' choices, the burnt-in result and the pad's hold on the
// editor.

#include "tools/text/TextImagePad.h"

#include <gtest/gtest.h>

#include "editor/CommonMethodsHelper.h"
#include "editor/EditorFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "support/FreshApp.h"
#include "support/PixelAssert.h"
#include "tools/draw/ColorList.h"

namespace lv::test {
namespace {

class TextPadTest : public EditorTest {
 protected:
  // Opens `picture` in the editor and the text tool, and waits for the first text.
  TextImagePad* openTextTool(const Image& picture) {
    // Waits half a second because the first text is added after a delay, not at once.
    launch();
    open(picture);
    tool("Text");
    host_.wait(0.5);
    return pad();
  }
  TextImagePad* pad() const {
    EditorViewController* e = editor();
    // Returns null when there is no editor or the text pad is not open.
    return e ? dynamic_cast<TextImagePad*>(e->padForRole(PadRole::textPad)) : nullptr;
  }
  void type(const std::string& text) {
    const Status s = host_.type(text);
    // Host input fails with a reason, which the assertion prints.
    ASSERT_TRUE(s) << s.reason();
  }
  void key(const std::string& name) {
    const Status s = host_.key(name);
    ASSERT_TRUE(s) << s.reason();
  }
  // Where a point of `view` is on the screen.
  static Point onScreen(const View& view, Point p) { return view.convertPointToView(p, nullptr); }
  static Point centreOnScreen(const View& view) { return onScreen(view, view.bounds().center()); }
  // This is the label's untransformed size; scaling shows only in its transform.
  static Size labelSize(const QXStickerView& s) { return s.contentView()->bounds().size; }
};

TEST_F(TextPadTest, OpeningTheToolAddsAnEmptyWhiteTextInTheMiddleWithTheKeyboardUp) {
  launch();
  open(solidImage(600, 400, Color(0, 0, 1, 1)));
  tool("Text");
  TextImagePad* p = pad();
  ASSERT_NE(p, nullptr);
  // The first sticker arrives later, so right after opening there is none and the keyboard is
  // still down.
  EXPECT_TRUE(p->stickers().empty()) << "not yet";
  EXPECT_FALSE(Keyboard::shared().isVisible());

  host_.wait(0.25);
  ASSERT_EQ(p->stickers().size(), 1u);
  QXStickerView& s = *p->stickers()[0];
  EXPECT_EQ(p->currentSelectedSticker(), &s);
  const CustomLabel& label = *s.contentView();
  EXPECT_EQ(label.text(), std::optional<std::string>(""));
  EXPECT_EQ(label.fillColor(), Color::whiteColor());
  EXPECT_EQ(label.font(), "AmericanTypewriterStd-Med");
  EXPECT_EQ(label.fontSize(), 48);
  // An empty text measures zero wide.
  EXPECT_EQ(label.bounds().width(), 0);
  // Measured from the picture's own corner, the middle is half its width and half its height.
  EXPECT_EQ(s.center(), Point(p->imageFrame().width() / 2, p->imageFrame().height() / 2))
      << "the middle of the picture";
  // A new text shows its border but not its handles while it is typed.
  EXPECT_TRUE(s.deleteControl()->isHidden());
  EXPECT_FALSE(s.borderView()->isHidden());

  EXPECT_TRUE(Keyboard::shared().isVisible());
  EXPECT_TRUE(p->isKeyboardUp());
  EXPECT_EQ(host_.window()->firstResponder(), p->inputField()) << "typing goes into the input bar";
  EXPECT_EQ(navigationTitles(), std::vector<std::string>{"-"}) << "the navigation bar is cleared";
}

TEST_F(TextPadTest, TypingRefitsTheStickerAndAnEmptyTextIsRemovedWhenTypingEnds) {
  TextImagePad* p = openTextTool(solidImage(600, 400, Color(0, 0, 1, 1)));
  ASSERT_NE(p, nullptr);
  QXStickerView* s = p->currentSelectedSticker();
  ASSERT_NE(s, nullptr);
  const Point centre = s->center();
  type("a");
  EXPECT_EQ(s->contentView()->text(), std::optional<std::string>("a"));
  EXPECT_GT(labelSize(*s).width, 10);
  // The sticker follows its label with 32 points of margin each way, and refitting keeps the
  // centre.
  EXPECT_EQ(s->bounds().size, Size(labelSize(*s).width + 32, labelSize(*s).height + 32));
  EXPECT_EQ(s->center(), centre);
  key("backspace");
  // Deleting the only character brings the label back to zero width.
  EXPECT_EQ(labelSize(*s).width, 0);

  press("Done");
  // Ending the typing on an empty text removes that sticker and leaves nothing selected.
  EXPECT_TRUE(p->stickers().empty());
  EXPECT_EQ(p->currentSelectedSticker(), nullptr);
  EXPECT_FALSE(p->isKeyboardUp());
  EXPECT_TRUE(p->toolBar()->isHidden());
  // The keyboard slides down over time, so its visibility is checked after a wait.
  host_.wait(0.2);
  EXPECT_FALSE(Keyboard::shared().isVisible());
  EXPECT_TRUE(p->btnFont()->isHidden()) << "editing options off";
  EXPECT_TRUE(p->btnColor()->isHidden());
  // With the options off, the Add Text button takes the colour button's place.
  EXPECT_EQ(p->btnAddText()->frame(), p->btnColorFrame());
  EXPECT_EQ(navigationTitles(), (std::vector<std::string>{"Editor", "Apply"}));
}

TEST_F(TextPadTest, DoneReturnAndEscapeEndTypingAlike) {
  TextImagePad* p = openTextTool(solidImage(600, 400, Color(0, 0, 1, 1)));
  ASSERT_NE(p, nullptr);
  // Each way of ending runs once against a fresh text; after the first, Add Text starts the next
  // one.
  const std::function<void()> endings[] = {[&] { press("Done"); }, [&] { key("return"); }, [&] { key("escape"); }};
  int n = 0;
  for (const auto& end : endings) {
    if (n > 0) press("Add Text");
    host_.wait(0.1);
    type("x" + std::to_string(n));
    QXStickerView* s = p->currentSelectedSticker();
    ASSERT_NE(s, nullptr);
    end();
    host_.wait(0.2);
    SCOPED_TRACE(n);
    EXPECT_FALSE(p->isKeyboardUp());
    EXPECT_FALSE(Keyboard::shared().isVisible());
    // Ending the typing keeps the sticker selected with its handles shown, and empties the input
    // bar for the next text.
    EXPECT_EQ(p->currentSelectedSticker(), s) << "the typed text stays selected";
    EXPECT_EQ(s->contentView()->text(), std::optional<std::string>("x" + std::to_string(n)));
    EXPECT_FALSE(s->deleteControl()->isHidden());
    EXPECT_FALSE(s->keyboardUp());
    EXPECT_EQ(p->inputField()->text(), "");
    EXPECT_EQ(navigationTitles(), (std::vector<std::string>{"Editor", "Apply"}));
    ++n;
  }
  // None of the three texts was empty, so all three remain.
  EXPECT_EQ(p->stickers().size(), 3u);
}

TEST_F(TextPadTest, AddingATextWhileTypingFinishesTheTypedOneFirst) {
  TextImagePad* p = openTextTool(solidImage(600, 400, Color(0, 0, 1, 1)));
  ASSERT_NE(p, nullptr);
  type("first");
  // Calling onClickAddText directly while typing commits the typed text before starting the next.
  p->onClickAddText();
  host_.wait(0.5);
  ASSERT_EQ(p->stickers().size(), 2u);
  EXPECT_EQ(p->currentSelectedSticker(), p->stickers()[1].get());
  EXPECT_TRUE(p->isKeyboardUp());
  EXPECT_FALSE(p->toolBar()->isHidden());
  EXPECT_EQ(host_.window()->firstResponder(), p->inputField());
  type("second");
  // Each text keeps what was typed into it.
  EXPECT_EQ(p->stickers()[0]->contentView()->text(), std::optional<std::string>("first"));
  EXPECT_EQ(p->stickers()[1]->contentView()->text(), std::optional<std::string>("second"));
}

TEST_F(TextPadTest, OnASmallPhoneThePictureShrinksIntoTheRoomAboveTheKeyboard) {
  // Starts a fresh app on the small phone profile, whose screen height sets the room below.
  test::freshApp("phone-small");
  // A picture shown 400 points high, then one that fits the room as it is.
  struct Case {
    Image picture;
    Size shown;
    bool refitted;
  };
  // 240 × 400 is too tall for the room and is refitted, while 320 × 200 already fits and is not.
  const Case cases[] = {{solidImage(240, 400, Color(1, 0, 0, 1)), Size(240, 400), true},
                        {solidImage(320, 200, Color(1, 0, 0, 1)), Size(320, 200), false}};
  launch();
  for (const Case& c : cases) {
    open(c.picture);
    tool("Text");
    TextImagePad* p = pad();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->imageFrame().size, c.shown);
    host_.wait(0.5);
    // The keyboard's height on this phone enters the room arithmetic below.
    EXPECT_EQ(Keyboard::shared().frame().height(), 260);
    // The room is 568 - (260 + 20) = 288 points.
    const Size fitted = c.refitted ? CommonMethodsHelper::modifiedSizeScaledToSize(c.shown, Size(320, 288)) : c.shown;
    // In both cases the shown view is 8 points less high than the fitted size.
    EXPECT_EQ(p->imgView()->frame().size, Size(fitted.width, fitted.height - 8));
    // Both pictures are centred at (160, 100) while typing.
    EXPECT_EQ(p->imgView()->center(), Point(160, 100));
    // When refitted, the view holds a picture made at the fitted size rather than the full one.
    EXPECT_EQ(p->imgView()->image().size(), c.refitted ? fitted : c.shown);
    press("Done");
    host_.wait(0.5);
    // Ending the typing restores the size shown before.
    EXPECT_EQ(p->imgView()->frame().size, c.shown) << "back after typing";
    press("Editor");
    // Leaving through Editor and cancelling clears the way for opening the next case.
    press("Cancel");
    host_.wait(0.5);
  }
}

TEST_F(TextPadTest, RetypingAScaledTurnedStickerKeepsItsScaleAngleAndCentre) {
  TextImagePad* p = openTextTool(solidImage(600, 400, Color(0, 0, 1, 1)));
  ASSERT_NE(p, nullptr);
  type("ab");
  press("Done");
  host_.wait(0.5);
  QXStickerView* s = p->currentSelectedSticker();
  ASSERT_NE(s, nullptr);
  // Sets the angle and scale directly, without the handle.
  s->set_arg(0.5);
  s->setScale(2);
  const Point centre = s->center();

  // Tapping the selected text brings the keyboard back with its text in the input bar.
  host_.tap(centreOnScreen(*s));
  host_.wait(0.5);
  ASSERT_TRUE(p->isKeyboardUp()) << "a tap re-types the text";
  EXPECT_EQ(p->inputField()->text(), "ab");
  type("c");
  EXPECT_EQ(s->contentView()->text(), std::optional<std::string>("abc"));
  EXPECT_EQ(s->_scale(), 2);
  EXPECT_EQ(s->_arg(), 0.5);
  // After re-typing, the angle stays on the sticker and the scale on the label, as they were set.
  EXPECT_EQ(s->transform(), AffineTransform::makeRotation(0.5));
  EXPECT_EQ(s->contentView()->transform(), AffineTransform::makeScale(2, 2));
  EXPECT_NEAR(s->center().x, centre.x, 1e-9);
  EXPECT_NEAR(s->center().y, centre.y, 1e-9);
  // The sticker is re-fitted around the label scaled by 2, plus the 32-point margin.
  EXPECT_EQ(s->bounds().size, Size(labelSize(*s).width * 2 + 32, labelSize(*s).height * 2 + 32));
}

TEST_F(TextPadTest, RetypingAnOlderStickerMeasuresItInItsOwnFont) {
  TextImagePad* p = openTextTool(solidImage(600, 400, Color(0, 0, 1, 1)));
  ASSERT_NE(p, nullptr);
  type("mmm");
  press("Done");
  host_.wait(0.2);
  QXStickerView* old = p->currentSelectedSticker();
  ASSERT_NE(old, nullptr);
  const Size typewriter = labelSize(*old);
  // A newer text in another font, then the older one re-typed unchanged.
  press("Add Text");
  host_.wait(0.5);  // the input bar rises with the keyboard
  // Picks another font for the new text through the palette's callback.
  p->textFontSelectedDelegateAction("HelveticaNeueLTStd-UltLt");
  type("n");
  press("Done");
  host_.wait(0.2);
  host_.tap(centreOnScreen(*old));
  host_.wait(0.5);
  type("m");
  // Typing and deleting one character leaves the text unchanged but makes the pad measure the
  // label again.
  key("backspace");
  EXPECT_EQ(old->contentView()->font(), "AmericanTypewriterStd-Med");
  // The new measure uses the label's own font, not the pad's latest choice, so the size matches
  // the first measure.
  EXPECT_EQ(labelSize(*old), typewriter) << "sized for the font it draws in";
}

TEST_F(TextPadTest, WhileTypingOtherStickersNeitherMoveNorGetSelected) {
  TextImagePad* p = openTextTool(solidImage(600, 400, Color(0, 0, 1, 1)));
  ASSERT_NE(p, nullptr);
  type("one");
  press("Done");
  host_.wait(0.2);
  QXStickerView* a = p->currentSelectedSticker();
  ASSERT_NE(a, nullptr);
  // With the keyboard down a drag moves it.
  const Point before = a->center();
  // With the keyboard down, the drag's 80 points upward move the centre by exactly 80.
  host_.drag(centreOnScreen(*a), {centreOnScreen(*a).x, centreOnScreen(*a).y - 80});
  EXPECT_EQ(a->center(), Point(before.x, before.y - 80));

  press("Add Text");
  host_.wait(0.5);
  QXStickerView* b = p->currentSelectedSticker();
  ASSERT_NE(b, a);
  const Point kept = a->center();
  const Point from = centreOnScreen(*a);
  host_.drag(from, {from.x + 60, from.y + 40});
  // Drags and then taps the older text while the new one is being typed.
  host_.tap(from);
  host_.wait(0.2);
  // Neither gesture moves the older text, selects it or shows its handles, and typing still goes
  // to the new one.
  EXPECT_EQ(a->center(), kept);
  EXPECT_TRUE(a->deleteControl()->isHidden());
  EXPECT_EQ(p->currentSelectedSticker(), b);
  type("two");
  EXPECT_EQ(a->contentView()->text(), std::optional<std::string>("one"));
  EXPECT_EQ(b->contentView()->text(), std::optional<std::string>("two"));
}

TEST_F(TextPadTest, TheDeleteHandleRemovesTheTextAndLeavesTheOptionsOff) {
  TextImagePad* p = openTextTool(solidImage(600, 400, Color(0, 0, 1, 1)));
  ASSERT_NE(p, nullptr);
  type("gone");
  press("Done");
  host_.wait(0.5);  // the navigation bar and the sticker's options settle
  QXStickerView* s = p->currentSelectedSticker();
  ASSERT_NE(s, nullptr);
  ASSERT_FALSE(s->deleteControl()->isHidden());
  // The touch going down switches the options on, the tap switches them off
  // before the first switch has finished: the last one wins.
  press("Delete Text");
  // Waits for the delete handle's removal to finish before the checks.
  host_.wait(0.3);
  EXPECT_TRUE(p->stickers().empty());
  EXPECT_EQ(p->currentSelectedSticker(), nullptr);
  EXPECT_TRUE(p->btnFont()->isHidden());
  EXPECT_TRUE(p->btnColor()->isHidden());
  EXPECT_EQ(p->btnAddText()->frame(), p->btnColorFrame());
}

TEST_F(TextPadTest, HandlesOutsideThePictureWorkThroughThePadWhileTheyShow) {
  TextImagePad* p = openTextTool(solidImage(600, 400, Color(0, 0, 1, 1)));
  ASSERT_NE(p, nullptr);
  type("Hi");
  press("Done");
  host_.wait(0.2);
  QXStickerView* s = p->currentSelectedSticker();
  ASSERT_NE(s, nullptr);
  const Rect picture = p->imgView()->bounds();
  const double h = s->bounds().height();

  // The scale handle 14 points below the picture: the pad drives the resize.
  s->setCenter({picture.midX(), picture.maxY() - h / 2 + 30});
  const Point handle = onScreen(*s, s->resizingControl()->center());
  // Confirms the handle lies outside the picture view, so only the pad can route touches to it.
  ASSERT_FALSE(p->imgView()->bounds().contains(p->imgView()->convertPointFromView(handle, nullptr)));
  const Point centre = onScreen(*p->imgView(), s->center());
  // Dragging to 1.5 times the handle's distance from the centre gives scale 1.5 and no turn.
  host_.drag(handle, {centre.x + (handle.x - centre.x) * 1.5, centre.y + (handle.y - centre.y) * 1.5});
  EXPECT_NEAR(s->_scale(), 1.5, 0.01);
  EXPECT_NEAR(s->_arg(), 0, 1e-6);
  // The resize's end adds the scale gained to the font size, 48 + 0.5, as in the sticker's own
  // tests.
  EXPECT_NEAR(s->contentView()->fontSize(), 48 + (s->_scale() - 1), 1e-9);

  // The delete handle 14 points above the picture.
  s->setScale(1);
  // The sticker's top lies 30 points above the picture, putting the delete handle's centre at 16 −
  // 30 = −14, that is, 14 above.
  s->setCenter({picture.midX(), h / 2 - 30});
  const Point cross = onScreen(*s, s->deleteControl()->center());
  // A drag over the empty picture hides the handles but leaves the text current:
  // a tap where its hidden delete handle lies re-types the text, as a tap on it
  // does, and deletes nothing.
  host_.drag(onScreen(*p->imgView(), {20, 200}), onScreen(*p->imgView(), {80, 200}));
  ASSERT_EQ(p->currentSelectedSticker(), s);
  ASSERT_TRUE(s->deleteControl()->isHidden());
  // The tap lands where the hidden delete handle lies, and it re-types the text instead of
  // deleting it.
  host_.tap(cross);
  host_.wait(0.5);
  ASSERT_EQ(p->stickers().size(), 1u);
  EXPECT_TRUE(p->isKeyboardUp());
  press("Done");
  host_.wait(0.2);
  // The handle shows now, and deletes the text.
  ASSERT_FALSE(s->deleteControl()->isHidden());
  // Once the handle shows, a tap on the same spot deletes the text.
  host_.tap(cross);
  host_.wait(0.2);
  EXPECT_TRUE(p->stickers().empty());
}

TEST_F(TextPadTest, TapsSwitchTheOptionsOffOnlyOnThePictureAndOnlyWithTheKeyboardDown) {
  TextImagePad* p = openTextTool(solidImage(600, 400, Color(0, 0, 1, 1)));
  ASSERT_NE(p, nullptr);
  type("x");
  const Point outside = onScreen(*p->imgView(), {10, 10});
  // A tap on the picture while typing leaves the options on.
  host_.tap(outside);
  host_.wait(0.2);
  EXPECT_FALSE(p->btnColor()->isHidden()) << "the keyboard is up";
  press("Done");
  host_.wait(0.2);
  // A tap in the bottom bar is not a tap on the picture, so nothing is switched off.
  host_.tap(onScreen(*p->viewBottomBack(), {8, 8}));
  host_.wait(0.2);
  EXPECT_FALSE(p->btnColor()->isHidden()) << "a tap in the bottom bar";
  EXPECT_NE(p->currentSelectedSticker(), nullptr);
  host_.tap(outside);
  host_.wait(0.2);
  // With the keyboard down, a tap on the picture turns the options off, deselects the text and
  // hides its handles.
  EXPECT_TRUE(p->btnColor()->isHidden());
  EXPECT_EQ(p->currentSelectedSticker(), nullptr);
  EXPECT_TRUE(p->stickers()[0]->deleteControl()->isHidden());
}

TEST_F(TextPadTest, ThePalettesRestyleTheCurrentTextOrOnlyThePadsChoice) {
  TextImagePad* p = openTextTool(solidImage(600, 400, Color(0, 0, 1, 1)));
  ASSERT_NE(p, nullptr);
  type("Hello");
  press("Done");
  host_.wait(0.2);
  QXStickerView* s = p->currentSelectedSticker();
  ASSERT_NE(s, nullptr);
  const double typewriterWidth = labelSize(*s).width;

  press("Font");
  TextFontPallete* fonts = p->viewFontPallete();
  ASSERT_NE(fonts, nullptr);
  // Calling the font option again while the palette is open keeps the same palette.
  p->onClickFontOptions();
  EXPECT_EQ(p->viewFontPallete(), fonts) << "a second tap changes nothing";
  press("Georgia");
  EXPECT_EQ(s->contentView()->font(), "Georgia");
  // A font change re-measures the label.
  EXPECT_NE(labelSize(*s).width, typewriterWidth) << "re-fitted to the new font";
  p->onClickColorOptions();
  // Colour labels count from 1, so Color 4 is index 3 of the list.
  press("Color 4");
  EXPECT_EQ(s->contentView()->fillColor(), ColorList::colors()[3]);

  // With no current text only the pad's choice changes; a new text takes the
  // font but starts white.
  host_.tap(onScreen(*p->imgView(), {10, 10}));
  host_.wait(0.2);
  ASSERT_EQ(p->currentSelectedSticker(), nullptr);
  p->textFontSelectedDelegateAction("Futura-Medium");
  p->colorSelectedDelegateAction(ColorList::colors()[5]);
  EXPECT_EQ(s->contentView()->font(), "Georgia");
  EXPECT_EQ(s->contentView()->fillColor(), ColorList::colors()[3]);
  EXPECT_EQ(p->selectedFont(), "Futura-Medium");
  EXPECT_EQ(p->selectedColor(), ColorList::colors()[5]);
  press("Add Text");
  host_.wait(0.1);
  ASSERT_NE(p->currentSelectedSticker(), s);
  EXPECT_EQ(p->currentSelectedSticker()->contentView()->font(), "Futura-Medium");
  // A new text takes the chosen font but not the chosen colour.
  EXPECT_EQ(p->currentSelectedSticker()->contentView()->fillColor(), Color::whiteColor());
}

TEST_F(TextPadTest, ApplyBurnsTheTextsInAtThePicturesSizeCutAtItsEdge) {
  // Twice the shown size, so the result is the screen's rendering enlarged.
  const Color blue(0, 0, 1, 1);
  // 750 × 500 is shown at 375 × 250, half size, so each screen point covers two picture pixels.
  TextImagePad* p = openTextTool(solidImage(750, 500, blue));
  ASSERT_NE(p, nullptr);
  // An odd count of full blocks: the middle of the text is the middle of a glyph.
  type("\u2588\u2588\u2588\u2588\u2588");
  press("Done");
  host_.wait(0.5);
  QXStickerView* s = p->currentSelectedSticker();
  ASSERT_NE(s, nullptr);
  // Dragged so that its middle sits on the picture's right edge.
  const Rect shown = p->imgView()->bounds();
  const Point from = centreOnScreen(*s);
  // The drag target is the picture's right edge at the sticker's current height, in screen
  // coordinates.
  const Point edge = onScreen(*p->imgView(), {shown.maxX(), s->center().y});
  host_.drag(from, edge);
  ASSERT_NEAR(s->center().x, shown.maxX(), 0.5);
  // Doubling the sticker's centre in the view gives the text's row in picture pixels.
  const double textY = s->center().y * 2;

  press("Apply");
  const Image result = editor()->resultImage();
  ASSERT_EQ(result.size(), Size(750, 500));
  const int y = static_cast<int>(textY);
  // Pixel 749 is the last column, so white there shows the text burnt in right up to the cut edge.
  EXPECT_TRUE(pixelNear(shownPixelAt(result, 749, y), {255, 255, 255, 255}, 8)) << "the text runs to the edge";
  EXPECT_TRUE(pixelNear(shownPixelAt(result, 100, y), {0, 0, 255, 255}, 8));
  EXPECT_TRUE(pixelNear(shownPixelAt(result, 5, 5), {0, 0, 255, 255}, 8));
  // No handle and no border reach the picture: only blue, white and what lies
  // between them.
  for (int yy = 0; yy < 500; yy += 3)
    for (int x = 0; x < 750; x += 3) {
      // Samples every third pixel each way. Blue, white and their blends all keep blue high and
      // red equal to green, so a dark border or handle would fail.
      const Rgba px = shownPixelAt(result, x, yy);
      ASSERT_GE(px.b, 240) << x << "," << yy;
      ASSERT_NEAR(px.r, px.g, 2) << x << "," << yy;
    }
}

TEST_F(TextPadTest, WithNoTextTheResultIsThePicture) {
  const Image picture = gradientImage(200, 120);
  TextImagePad* p = openTextTool(picture);
  ASSERT_NE(p, nullptr);
  // Done removes the empty first text, leaving no sticker.
  press("Done");
  EXPECT_TRUE(p->stickers().empty());
  host_.wait(0.3);  // the navigation bar slides back
  press("Apply");
  // The shown copy drawn back over the picture changes it by rounding only.
  EXPECT_TRUE(imagesNear(editor()->resultImage(), picture, 3));
}

TEST(TextPadLifetime, ThePadLetsTheEditorGoWhenItClosesAndWhenTheAppEnds) {
  // Pictures and preferences go into a temporary folder so the host starts from nothing.
  TempDir dir;
  const Image picture = solidImage(300, 200, Color(0, 1, 0, 1));
  ASSERT_TRUE(ImageCodec::savePng(picture, (dir / "picture.png").string()));
  // Weak pointers watch the pad and the editor without keeping them alive.
  std::weak_ptr<ViewController> editorAfterApply, editorWhileTyping;
  std::weak_ptr<View> closedPad;
  {
    // The host lives only inside this block, and leaving the block ends the app.
    HeadlessHost host([] { return createLorvaneApp(); });
    host.setPreferencesFolder(dir / "prefs");
    host.setPhotoLibraryFolder(dir / "library");
    ASSERT_TRUE(host.launch());
    // Finds the editor at the top of the navigation controller presented over the root, giving
    // null when either step does not match.
    auto editor = [] {
      ViewController* nav = Application::shared().rootViewController()->presentedViewController();
      auto* n = dynamic_cast<NavigationController*>(nav);
      return n ? dynamic_cast<EditorViewController*>(n->topViewController()) : nullptr;
    };
    ASSERT_TRUE(host.app()->openPictureFile(dir / "picture.png"));
    host.wait(0.5);
    ASSERT_TRUE(host.tool("Text"));
    host.wait(1);
    ASSERT_TRUE(host.type("kept"));
    // Keeps only a weak hold on the open pad.
    closedPad = editor()->padForRole(PadRole::textPad)->shared_from_this();
    ASSERT_TRUE(host.press("Done"));
    host.wait(0.5);
    ASSERT_TRUE(host.press("Apply"));
    host.wait(0.2);
    EXPECT_TRUE(closedPad.expired()) << "the closed pad is gone, and with it its hold on the editor";
    // Leave the app with the text tool open and a text being typed.
    ASSERT_TRUE(host.tool("Text"));
    host.wait(0.5);
    ASSERT_TRUE(host.type("typing"));
    // The editor is taken while a text is being typed, so the check below covers a pad still open
    // when the app ends.
    editorWhileTyping = editor()->shared_from_this();
  }
  // Once the host is gone, nothing still holds the editor, the open pad included.
  EXPECT_TRUE(editorWhileTyping.expired()) << "the open pad held on to the editor";
}

}  // namespace
}  // namespace lv::test
