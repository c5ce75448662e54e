/*
 * Tests the text field's editing behavior against a shared keyboard. A recording delegate logs
 * each callback and answers with whatever optional value the test has set. Keyboard will-show and
 * will-hide notifications are captured into reports with their begin and end frames. Each test
 * drives input through taps or the shared keyboard, then compares the delegate log, the field's
 * text and the reported frames.
 */
#include "platform/ui/TextField.h"

#include "platform/runtime/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Toolbar.h"
#include "ui/controls/ControlsFixture.h"

namespace lv::test {
namespace {

// Writes every delegate call; answers as told.
class RecordingFieldDelegate : public TextFieldDelegate {
 public:
  std::vector<std::string> log;
  // Left empty, edits go through, as the first test shows before it sets this to false to refuse
  // them.
  std::optional<bool> allowChange;
  // Left empty, a return key press fires EditingDidEndOnExit; set to false, it does not, which is
  // why two presses count one exit.
  std::optional<bool> allowReturn;

  void textFieldDidBeginEditing(TextField& f) override { log.push_back("begin " + std::to_string(f.tag())); }
  void textFieldDidEndEditing(TextField& f) override { log.push_back("end " + std::to_string(f.tag())); }
  std::optional<bool> textFieldShouldChangeCharactersInRangeReplacementString(TextField& f, TextRange r,
                                                                              const std::string& s) override {
    log.push_back("change " + std::to_string(f.tag()) + " " + std::to_string(r.location) + "+" +
                  std::to_string(r.length) + " '" + s + "'");
    return allowChange;
  }
  std::optional<bool> textFieldShouldReturn(TextField& f) override {
    log.push_back("return " + std::to_string(f.tag()));
    return allowReturn;
  }
  std::optional<bool> textFieldShouldClear(TextField&) override {
    log.push_back("clear");
    // Giving no answer here still lets the clear go through, so the text ends up empty.
    return std::nullopt;
  }
};

// One captured keyboard notification: its name and the keyboard's frames at the start and end of
// its animation.
struct KeyboardReport {
  std::string name;
  Rect begin, end;
};

class TextFieldTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    root = View::create(window().bounds());
    window().setRootView(root);
    field = TextField::create({20, 100, 200, 30});
    field->setTag(1);
    field->setDelegate(&delegate);
    root->addSubview(field);
    // Both names share one handler, which reads both frames without checking them, so each such
    // notification must carry both.
    for (const char* name : {Notification::keyboardWillShow, Notification::keyboardWillHide})
      NotificationCenter::defaultCenter().addObserver(this, name, [this](const Notification& n) {
        reports.push_back({n.name, *n.rect(Notification::keyboardFrameBegin), *n.rect(Notification::keyboardFrameEnd)});
      });
  }
  void TearDown() override {
    // The observers capture this, so they are removed before the fixture goes away; this also
    // drops the hand-over observer that one test adds with the same owner.
    NotificationCenter::defaultCenter().removeObserver(this);
    ControlsTest::TearDown();
  }

  RecordingFieldDelegate delegate;
  std::vector<KeyboardReport> reports;
  std::shared_ptr<View> root;
  std::shared_ptr<TextField> field;
};

TEST_F(TextFieldTest, TypingAsksTheDelegateWithRangeAndReplacement) {
  tap(centerInWindow(*field));
  ASSERT_TRUE(field->isFirstResponder());
  EXPECT_TRUE(field->isEditing());
  Keyboard::shared().insertText("ab");
  Keyboard::shared().insertText("\xC3\xA9");  // é, two bytes
  EXPECT_EQ(field->text(), "ab\xC3\xA9");
  // The backspace removes the whole two-byte character, logged as range 2+2, leaving "ab".
  Keyboard::shared().deleteBackward();
  EXPECT_EQ(field->text(), "ab");

  delegate.allowChange = false;
  Keyboard::shared().insertText("x");
  // The refused "x" never lands, so this backspace asks to delete the 'b' at 1+1, and that is
  // refused too.
  Keyboard::shared().deleteBackward();
  EXPECT_EQ(field->text(), "ab") << "a refused change keeps the text";

  // Ranges are byte offsets: "ab" fills 0 to 2, é is inserted at 2 and deleted as 2+2.
  EXPECT_EQ(delegate.log, (std::vector<std::string>{"begin 1", "change 1 0+0 'ab'", "change 1 2+0 '\xC3\xA9'",
                                                    "change 1 2+2 ''", "change 1 2+0 'x'", "change 1 1+1 ''"}));
}

TEST_F(TextFieldTest, ReturnAndClearAskTheDelegate) {
  int endedOnExit = 0;
  field->addTarget(ControlEvent::EditingDidEndOnExit, [&] { ++endedOnExit; });
  field->setText("hello");
  field->setClearButtonMode(TextFieldViewMode::WhileEditing);
  EXPECT_FALSE(field->isClearButtonShown());
  field->becomeFirstResponder();
  EXPECT_TRUE(field->isClearButtonShown());

  // The delegate gives no answer here, so this press fires the exit event once.
  Keyboard::shared().returnKey();
  delegate.allowReturn = false;
  Keyboard::shared().returnKey();
  EXPECT_EQ(endedOnExit, 1);
  EXPECT_TRUE(field->isEditing()) << "the return key alone does not end editing";

  // Passing nullptr converts the clear button's rect to window coordinates, which is what tap
  // expects.
  tap(field->convertRectToView(field->clearButtonRect(), nullptr).center());
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(delegate.log, (std::vector<std::string>{"begin 1", "return 1", "return 1", "clear"}));
}

TEST_F(TextFieldTest, KeyboardFramesFollowDeviceAndAccessory) {
  struct Case {
    const char* device;
    bool landscape;
    double keys;
  };
  // Key heights in points for each device and orientation. The 44-point toolbar sits on top, so a
  // portrait phone gets h = 216 + 44 = 260.
  const Case cases[] = {{"phone", false, 216}, {"phone", true, 162}, {"ipad", false, 264}, {"ipad", true, 352}};
  for (const Case& c : cases) {
    useDevice(c.device);
    if (c.landscape) Device::current().rotateLeft();
    reports.clear();
    auto f = TextField::create({10, 10, 100, 30});
    auto bar = Toolbar::create({0, 400, 100, 44});
    f->setInputAccessoryView(bar);
    auto screenRoot = View::create(window().bounds());
    window().setRootView(screenRoot);
    screenRoot->addSubview(f);
    const Rect screen = Device::current().screenBounds();
    const double h = c.keys + 44;

    ASSERT_TRUE(f->becomeFirstResponder()) << c.device;
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, Notification::keyboardWillShow);
    // The show animation starts with the whole keyboard just below the screen and ends raised by
    // h.
    EXPECT_EQ(reports[0].begin, Rect(0, screen.height(), screen.width(), h)) << c.device << c.landscape;
    EXPECT_EQ(reports[0].end, Rect(0, screen.height() - h, screen.width(), h)) << c.device << c.landscape;
    EXPECT_EQ(Keyboard::shared().keysFrame(), Rect(0, screen.height() - c.keys, screen.width(), c.keys));
    EXPECT_EQ(bar->window(), &window()) << "the accessory rides on top of the keys";
    EXPECT_EQ(bar->frame(), Rect(0, screen.height() - h, screen.width(), 44));

    ASSERT_TRUE(f->resignFirstResponder());
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].name, Notification::keyboardWillHide);
    // Hiding runs the same frames in reverse.
    EXPECT_EQ(reports[1].begin, reports[0].end);
    EXPECT_EQ(reports[1].end, reports[0].begin);
    // Waits just past the hide animation, since the accessory is only removed once it finishes.
    wait(Keyboard::kAnimationDuration + 0.01);
    EXPECT_EQ(bar->superview(), nullptr);
    EXPECT_FALSE(Keyboard::shared().isVisible());
  }
}

// The text pad's way of typing: a hidden field brings up the keyboard with an
// input bar, and the keyboard-will-show observer moves the typing into the bar's
// own field. The keyboard stays up through the hand-over.
TEST_F(TextFieldTest, HandOverToTheAccessorysFieldKeepsTheKeyboardUp) {
  auto bar = Toolbar::create({0, 400, 375, 44});
  auto input = TextField::create({0, 0, 275, 30});
  input->setTag(2);
  input->setDelegate(&delegate);
  bar->setItems({BarButtonItem::withCustomView(input)});
  field->setInputAccessoryView(bar);
  // Runs inside the field's own will-show, so the keyboard moves to the bar's field before it ever
  // appears.
  NotificationCenter::defaultCenter().addObserver(this, Notification::keyboardWillShow,
                                                  [&](const Notification&) { input->becomeFirstResponder(); });

  field->becomeFirstResponder();
  EXPECT_TRUE(input->isFirstResponder());
  EXPECT_EQ(Keyboard::shared().textField(), input.get());
  ASSERT_EQ(reports.size(), 1u) << "one keyboard-will-show, no hide in between";
  Keyboard::shared().insertText("Hi");
  EXPECT_EQ(input->text(), "Hi");
  EXPECT_EQ(field->text(), "");

  input->resignFirstResponder();
  field->resignFirstResponder();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1].name, Notification::keyboardWillHide);
  // The first field ends editing before the bar's field begins, yet no hide is reported in
  // between.
  EXPECT_EQ(delegate.log, (std::vector<std::string>{"begin 1", "end 1", "begin 2", "change 2 0+0 'Hi'", "end 2"}));
}

TEST_F(TextFieldTest, RightViewShowsByItsModeAtTheRightEnd) {
  auto reload = View::create({170, 2, 25, 25});
  field->setRightView(reload);
  field->setRightViewMode(TextFieldViewMode::UnlessEditing);
  root->layoutIfNeeded();
  EXPECT_EQ(reload->superview(), field.get());
  // The right view is pinned to the right end and centered vertically. The field is 200 wide and
  // 30 tall, so x = 200 - 25 = 175 and y = (30 - 25) / 2 = 2.5, and the text rect stops at 175.
  EXPECT_EQ(reload->frame(), Rect(175, 2.5, 25, 25));
  EXPECT_EQ(field->textRect().maxX(), 175);
  // While editing the mode leaves it out of the field, at once.
  field->becomeFirstResponder();
  EXPECT_EQ(reload->superview(), nullptr);
  // The view's own hidden flag is the app's: the mode never changes it.
  reload->setHidden(true);
  // Ending editing puts the view back under UnlessEditing, while the app's hidden flag stays true
  // through the next layout.
  field->escapeKey();
  EXPECT_FALSE(field->isEditing());
  EXPECT_EQ(reload->superview(), field.get());
  root->layoutIfNeeded();
  EXPECT_TRUE(reload->isHidden());
}

}  // namespace
}  // namespace lv::test
