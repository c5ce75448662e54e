#pragma once
// A picture the user drags with one finger, its centre kept within whole-point
// bounds, and removes with a double tap: the marker of the number tool.
//
//   auto marker = DraggableIV::create(Artwork::named("7.png"), centre, this, true);
//   marker->setMinX(17);
//   numView->addSubview(marker);
//
// Dragging keeps the distance between the finger and the centre it had when the
// touch began, so the marker does not jump under the finger. A double tap (when
// asked for at creation) plays the delete animation, shrinking, swelling and
// settling, and then asks the delegate to take the marker away.
//
// The delegate is not owned; its owner clears it (setDel(nullptr)) before it goes.

#include <cstdint>
#include <limits>
#include <memory>

#include "platform/ui/ImageView.h"
#include "tools/image/DraggableDelegate.h"

namespace lv {

class GestureRecognizer;

class DraggableIV : public ImageView {
 public:
  // Each step of the delete animation, and the scales it passes through.
  static constexpr double kDeleteStepSeconds = 0.2;
  static constexpr double kDeleteShrinkScale = 0.11;
  static constexpr double kDeleteSwellScale = 1.8;

  // initWithImage:andCenter:fromDelegate:GestureRequired: — a marker showing
  // `image`, centred at `center`, reporting to `del`, with a double-tap
  // recogniser that deletes it when `gestureRequired`.
  static std::shared_ptr<DraggableIV> create(const Image& image, Point center, DraggableDelegate* del,
                                             bool gestureRequired);
  // The same defaults with no delegate and no double-tap recogniser (a marker
  // made from a stored layout).
  explicit DraggableIV(const Rect& frame = {});

  std::string kindName() const override { return "DraggableIV"; }

  // ---- Properties ----
  DraggableDelegate* del() const { return del_; }
  void setDel(DraggableDelegate* del) { del_ = del; }
  // When not 0, a released marker glides back to origCenter in this time.
  float snapTime() const { return snapTime_; }
  void setSnapTime(float seconds) { snapTime_ = seconds; }
  Point origCenter() const { return origCenter_; }
  void setOrigCenter(Point center) { origCenter_ = center; }
  // Marker centre minus the touch point, taken when a touch begins.
  Point touchOffset() const { return touchOffset_; }
  bool lockXMovement() const { return lockXMovement_; }
  void setLockXMovement(bool lock) { lockXMovement_ = lock; }
  bool lockYMovement() const { return lockYMovement_; }
  void setLockYMovement(bool lock) { lockYMovement_ = lock; }
  // Bounds of the centre, in whole points of the parent view; unbounded by default.
  int64_t minX() const { return minX_; }
  void setMinX(int64_t v) { minX_ = v; }
  int64_t maxX() const { return maxX_; }
  void setMaxX(int64_t v) { maxX_ = v; }
  int64_t minY() const { return minY_; }
  void setMinY(int64_t v) { minY_ = v; }
  int64_t maxY() const { return maxY_; }
  void setMaxY(int64_t v) { maxY_ = v; }

  // ---- Operations ----
  // The double tap's action: the delete animation, then draggableDeleteAction.
  void doubleTapAction(GestureRecognizer& recognizer);
  // Glides the centre back to origCenter in `duration` seconds, at even speed.
  void snapToOrigin(float duration);

  void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
  void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
  void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
  // A touch a recogniser took over (the second tap of a double tap) leaves the
  // marker where it is.
  void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

 private:
  // Moves the centre to follow a touch at `p` (parent coordinates), within the
  // bounds and the locks.
  void followTouchAt(Point p);
  Point touchPoint(const TouchSet& touches) const;

  DraggableDelegate* del_ = nullptr;
  float snapTime_ = 0;
  Point origCenter_;
  Point touchOffset_;
  bool lockXMovement_ = false;
  bool lockYMovement_ = false;
  int64_t minX_ = std::numeric_limits<int64_t>::min();
  int64_t maxX_ = std::numeric_limits<int64_t>::max();
  int64_t minY_ = std::numeric_limits<int64_t>::min();
  int64_t maxY_ = std::numeric_limits<int64_t>::max();
};

}  // namespace lv
