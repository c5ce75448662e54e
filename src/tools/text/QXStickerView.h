#pragma once
// A sticker: the movable frame that carries one text label on the picture. The
// label is shown enlarged by the sticker's scale and centred with a 16-point
// margin; the whole sticker turns by its angle about its centre. A handle at the
// bottom-right corner scales and turns it (dragged directly, or driven by the
// owner for touches that reach the owner instead), a handle at the top-left
// corner deletes it, and a thin rounded border marks its extent. A drag moves it
// unless its keyboardUp flag is set (while a text is typed).
//
// Stacking, bottom to top: label, border, scale handle, delete handle.
//
//   auto sticker = QXStickerView::create(Rect(150, 150, w + 32, h + 32));
//   sticker->setStickerViewDelegate(pad);
//   sticker->setContentView(label);

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "tools/text/CustomLabel.h"
#include "tools/text/HBGripViewBorderView.h"
#include "tools/text/QXStickerViewDelegate.h"

namespace lv {

class GestureRecognizer;
class PanGestureRecognizer;

class QXStickerView : public View {
 public:
  // The label's margin on every side, the border's inset and the handles' side.
  static constexpr double kMargin = 16;
  static constexpr double kBorderInset = 13;
  static constexpr double kControlSide = 32;
  // The smallest scale the handle's own drag and the owner's resize allow.
  static constexpr double kSmallestDragScale = 0.5;
  static constexpr double kSmallestOwnerScale = 0.2;

  // Use create(): the set-up needs the finished object.
  explicit QXStickerView(const Rect& frame);
  ~QXStickerView() override;
  static std::shared_ptr<QXStickerView> create(const Rect& frame);
  std::string kindName() const override { return "QXStickerView"; }

  // Makes the border and the two handles; scale 1, angle 0.
  void setupDefaultAttributes();

  // ---- The label ----
  // Replaces the label: fitted into the margins, following the sticker's size,
  // below the border and the handles.
  void setContentView(std::shared_ptr<CustomLabel> label);
  CustomLabel* contentView() const { return contentView_.get(); }
  // Asks the label to redraw.
  void updateContentViewFrame();

  // ---- Layout ----
  // Sets the frame, then lays out the label, the border and the scale handle.
  void setFrame(const Rect& frame) override;
  // Shows the label at `scale` (the frame grows or shrinks about the centre,
  // the angle stays).
  void setScale(double scale);

  // ---- Handles and dragging ----
  // Hides (true) or shows (false) both handles; the border stays as it is.
  void hideControls(bool hide);
  // hideControls with the value, and keyboardUp set to it.
  void updateIfKeyboardUp(bool keyboardUp);
  // Shows both handles and the border.
  void showEditingHandles();
  // Moves the centre by `point` − touchStart (superview coordinates).
  void translateUsingTouchLocation(Point point);

  // ---- Scale and rotation ----
  // The scale handle's pan: the sticker follows the finger around its centre
  // (never below kSmallestDragScale); at the end the label's font size grows by
  // the scale gained.
  void resizeTranslate(PanGestureRecognizer& recognizer);
  // The same, driven by the owner with the finger's offset since the start
  // (never below kSmallestOwnerScale). The points of begin and end are not used.
  void resizeTranslateBegin(Point point);
  void resizeTranslateMove(Point offset);
  void resizeTranslateEnd(Point point);

  // ---- Taps ----
  // A tap on the sticker: stickerViewDidTap.
  void singleTapOnView(GestureRecognizer& recognizer);
  // A tap on the delete handle: stickerViewDidClose, and the sticker leaves the
  // picture when the delegate handled it.
  void singleTap(GestureRecognizer& recognizer);

  void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
  void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
  void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
  void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

  // ---- Properties ----
  QXStickerViewDelegate* stickerViewDelegate() const { return delegate_; }
  // Not owned: the owner clears it before it goes away.
  void setStickerViewDelegate(QXStickerViewDelegate* delegate) { delegate_ = delegate; }
  HBGripViewBorderView* borderView() const { return borderView_.get(); }
  ImageView* resizingControl() const { return resizingControl_.get(); }
  ImageView* deleteControl() const { return deleteControl_.get(); }
  bool keyboardUp() const { return keyboardUp_; }
  void setKeyboardUp(bool up) { keyboardUp_ = up; }
  // The scale and the angle; set_scale and set_arg store the value only.
  double _scale() const { return scale_; }
  void set_scale(double scale) { scale_ = scale; }
  double _arg() const { return arg_; }
  void set_arg(double arg) { arg_ = arg; }
  double previousScale() const { return previousScale_; }
  void setPreviousScale(double scale) { previousScale_ = scale; }
  Point touchStart() const { return touchStart_; }
  void setTouchStart(Point point) { touchStart_ = point; }
  Point _initialPoint() const { return initialPoint_; }
  void set_initialPoint(Point point) { initialPoint_ = point; }
  double _initialArg() const { return initialArg_; }
  void set_initialArg(double arg) { initialArg_ = arg; }
  double _initialScale() const { return initialScale_; }
  void set_initialScale(double scale) { initialScale_ = scale; }

  // Shared by every sticker: the handle's distance from the centre and its
  // direction when the latest resize on any sticker began.
  static double gestureStartDistance();
  static double gestureStartAngle();

 private:
  void beginResize();
  void moveResize(Point offset, double smallestScale);
  void endResize();

  QXStickerViewDelegate* delegate_ = nullptr;
  std::shared_ptr<HBGripViewBorderView> borderView_;
  std::shared_ptr<CustomLabel> contentView_;
  std::shared_ptr<ImageView> resizingControl_;
  std::shared_ptr<ImageView> deleteControl_;
  bool keyboardUp_ = false;
  double scale_ = 1.0;
  double arg_ = 0;
  double previousScale_ = 1.0;
  Point touchStart_;
  Point initialPoint_;
  double initialArg_ = 0;
  double initialScale_ = 0;
};

}  // namespace lv
