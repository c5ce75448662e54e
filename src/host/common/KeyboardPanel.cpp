/*
 * Keeps one keyboard move, a begin frame, an end frame, a start time and a duration, set by the
 * show and hide notifications, and works out the panel's frame for any run loop time by easing
 * between the two frames. keysFrame takes the bottom keysHeight_ points of that frame, and draw
 * paints fixed keys there. The observers capture `this`, so the destructor must remove them, and
 * the class cannot be copied. Nothing shows until the first notification sets known_; after that,
 * isShown depends on the direction of the last move and on whether the keyboard is still visible.
 */
#include "host/common/KeyboardPanel.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/graphics/Font.h"
#include "platform/graphics/Path.h"
#include "platform/graphics/TextLayout.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/NotificationCenter.h"
#include "platform/runtime/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Keyboard.h"

namespace lv {

namespace {

const Color kPanelColor(0.82, 0.83, 0.85, 1);
const Color kKeyColor(1, 1, 1, 1);
const Color kFunctionKeyColor(0.67, 0.69, 0.73, 1);
const Color kShadowColor(0.53, 0.54, 0.56, 1);
const Color kLabelColor(0, 0, 0, 1);

// k 0 gives a and k 1 gives b; for example lerp(200, 400, 0.5) is 300.
double lerp(double a, double b, double k) { return a + (b - a) * k; }

void drawKey(GraphicsContext& gc, const Rect& r, const std::string& label, bool function, double fontSize) {
  // The corner radius is 15% of the key's height, capped at 5; for example, a 30-point key gets
  // 4.5.
  const double radius = std::min(5.0, r.height() * 0.15);
  gc.setFillColor(kShadowColor);
  // The shadow is the key's own shape one point lower, so after the key is filled over it, only a
  // one-point rim shows at the bottom.
  gc.fillPath(Path::roundedRect(r.offset(0, 1), radius));
  gc.setFillColor(function ? kFunctionKeyColor : kKeyColor);
  gc.fillPath(Path::roundedRect(r, radius));
  drawText(gc, label, Font::systemFont(fontSize), kLabelColor, r, TextAlignment::Center, 1);
}

}  // namespace

KeyboardPanel::KeyboardPanel() {
  NotificationCenter& center = NotificationCenter::defaultCenter();
  // Both lambdas hold `this`; they stay valid only because the destructor removes every observer
  // registered for this panel.
  center.addObserver(this, Notification::keyboardWillShow,
                     [this](const Notification& n) { keyboardWillMove(n, true); });
  center.addObserver(this, Notification::keyboardWillHide,
                     [this](const Notification& n) { keyboardWillMove(n, false); });
}

KeyboardPanel::~KeyboardPanel() { NotificationCenter::defaultCenter().removeObserver(this); }

void KeyboardPanel::keyboardWillMove(const Notification& notification, bool showing) {
  const auto begin = notification.rect(Notification::keyboardFrameBegin);
  const auto end = notification.rect(Notification::keyboardFrameEnd);
  // A notification without both frames is ignored, and the move already under way goes on
  // unchanged.
  if (!begin || !end) return;
  const double* duration = notification.get<double>(Notification::keyboardAnimationDuration);
  // A panel still moving starts its new move from where it is shown now.
  const double now = RunLoop::main().now();
  // A move that reverses part-way starts from the frame drawn at this moment rather than from the
  // notification's begin frame, so the panel does not jump.
  begin_ = known_ && isMoving() ? frameAt(now) : *begin;
  end_ = *end;
  start_ = now;
  // A missing or negative duration becomes 0, and frameAt then gives the end frame at once.
  duration_ = duration ? std::max(0.0, *duration) : 0.0;
  showing_ = showing;
  known_ = true;
  const Device& device = Device::current();
  // The key area is capped at the end frame's height. Its size comes from the idiom and
  // orientation at the moment of the notification.
  keysHeight_ = std::min(end_.height(),
                         Keyboard::keysHeight(device.userInterfaceIdiom(), isLandscape(device.interfaceOrientation())));
}

Rect KeyboardPanel::frameAt(double time) const {
  // Progress is the time since the start divided by the duration, then eased. For example, with a
  // 0.25 s duration, 0.125 s in, the raw progress is 0.5. With no duration, k is 1 and the end
  // frame is used.
  const double k = duration_ > 0 ? Animation::curveValue(AnimationCurve::EaseInOut, (time - start_) / duration_) : 1.0;
  return Rect(lerp(begin_.x(), end_.x(), k), lerp(begin_.y(), end_.y(), k), lerp(begin_.width(), end_.width(), k),
              lerp(begin_.height(), end_.height(), k));
}

// This needs a positive duration: an instant move is never moving, so hosts stop redrawing at
// once.
bool KeyboardPanel::isMoving() const { return known_ && duration_ > 0 && RunLoop::main().now() < start_ + duration_; }

bool KeyboardPanel::isShown() const {
  // A keyboard forgotten without a word (a reset) is not drawn either.
  // While showing, the keyboard must still be up; while going away, the panel
  // is drawn for as long as it slides.
  return known_ && (showing_ ? Keyboard::shared().isVisible() : isMoving());
}

Rect KeyboardPanel::frame() const {
  if (!isShown()) return {};
  return frameAt(RunLoop::main().now());
}

Rect KeyboardPanel::keysFrame() const {
  if (!isShown()) return {};
  // The keys take the bottom of the frame; for example, a 300-point frame with keysHeight_ 216
  // leaves the top 84 points for the input bar.
  const Rect f = frameAt(RunLoop::main().now());
  // The input bar rides on top; the keys fill the bottom of the keyboard.
  return Rect(f.x(), f.maxY() - keysHeight_, f.width(), keysHeight_);
}

void KeyboardPanel::draw(GraphicsContext& gc) const {
  const Rect keys = keysFrame();
  // keysFrame is empty while the panel is not shown, so nothing is drawn then.
  if (keys.isEmpty()) return;
  drawKeys(gc, keys);
}

void KeyboardPanel::drawKeys(GraphicsContext& gc, const Rect& frame) {
  // The guard restores the clip and fill colour set below once the function returns.
  GraphicsStateGuard guard(gc);
  gc.clipToRect(frame);
  gc.setFillColor(kPanelColor);
  gc.fillRect(frame);

  // Four rows of keys: ten letters set the key width; the rows below are indented
  // as a phone keyboard's are.
  const double side = 3, gap = 6, top = 8, bottom = 4;
  // For example, a 390-point width gives (390 - 6 - 54) / 10 = 33 points per key.
  const double keyWidth = (frame.width() - 2 * side - 9 * gap) / 10;
  // For example, a 216-point frame gives rows of 51 points, keys of 39 points and a font of 19.5.
  const double rowHeight = (frame.height() - top - bottom) / 4;
  const double keyHeight = std::max(1.0, rowHeight - 12);
  const double fontSize = std::clamp(keyHeight * 0.5, 8.0, 28.0);
  auto rowY = [&](int row) { return frame.y() + top + row * rowHeight; };

  static const std::array<std::string, 3> kRows = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  // The second row is indented by half a key pitch; the third row by one and a half pitches, which
  // leaves room for the wide function key at its left end.
  const double indents[] = {0, (keyWidth + gap) / 2, (keyWidth + gap) * 1.5};
  for (int row = 0; row < 3; ++row) {
    double x = frame.x() + side + indents[row];
    for (char c : kRows[static_cast<size_t>(row)]) {
      drawKey(gc, Rect(x, rowY(row), keyWidth, keyHeight), std::string(1, c), false, fontSize);
      x += keyWidth + gap;
    }
  }
  // The two function keys at the ends of the third row are 1.3 keys wide.
  const double wide = keyWidth * 1.3;
  drawKey(gc, Rect(frame.x() + side, rowY(2), wide, keyHeight), "\u21E7", true, fontSize);
  drawKey(gc, Rect(frame.maxX() - side - wide, rowY(2), wide, keyHeight), "\u232B", true, fontSize);

  const double small = fontSize * 0.8;
  // On the bottom row, the left and right keys are each two and a half keys plus a gap wide. The
  // space key fills what lies between them, with one gap on each side.
  const double numbersWidth = keyWidth * 2.5 + gap;
  const double returnWidth = keyWidth * 2.5 + gap;
  const double y = rowY(3);
  drawKey(gc, Rect(frame.x() + side, y, numbersWidth, keyHeight), "123", true, small);
  const double spaceX = frame.x() + side + numbersWidth + gap;
  const double returnX = frame.maxX() - side - returnWidth;
  drawKey(gc, Rect(spaceX, y, returnX - gap - spaceX, keyHeight), "space", false, small);
  drawKey(gc, Rect(returnX, y, returnWidth, keyHeight), "return", true, small);
}

}  // namespace lv
