#pragma once
// The root of a screen: a view the size of the screen that holds the root view,
// turns the host's finger positions into touches, hit-tests them, hands them to
// gesture recognisers and views, and keeps the first responder (the view that
// takes typing).
//
// Hosts report touches in window points:
//   window->touchDown(0, {100, 200});
//   window->touchMove(0, {120, 200});
//   window->touchUp(0);
// Each call is one event; `sendTouches` delivers several changes in one event (two
// fingers going down together). Timestamps come from the main run loop's clock.
//
// Hosts with a pointer also say where it hovers (pointerMoved, pointerLeft), for
// the tooltips that name the control it rests on; a touch going down, a key and
// the wheel hide them (hideTooltip).

#include <map>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace lv {

class Tooltip;
class TooltipController;

class Window : public View {
 public:
  explicit Window(const Rect& frame);
  ~Window() override;

  static std::shared_ptr<Window> create(const Rect& frame) { return std::make_shared<Window>(frame); }
  std::string kindName() const override { return "Window"; }

  // The view that fills the window (a screen's content). Replaces the previous one.
  void setRootView(std::shared_ptr<View> view);
  View* rootView() const { return rootView_.get(); }

  // ---- Touch input from the host ----
  struct TouchChange {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Point point;  // ignored for Ended and Cancelled (the last point is kept)
    TouchKind kind = TouchKind::Finger;
  };
  void touchDown(int id, Point point, TouchKind kind = TouchKind::Finger);
  void touchMove(int id, Point point);
  void touchUp(int id);
  void touchCancel(int id);
  void sendTouches(const std::vector<TouchChange>& changes);
  // Cancels every touch on the screen (the app went away, the device turned).
  void cancelAllTouches();
  int activeTouchCount() const { return static_cast<int>(touches_.size()); }

  // Maximum time and distance between the lifting of one touch and the next going
  // down for the new one to count as a further tap.
  static constexpr double kMultiTapInterval = 0.35;
  static constexpr double kMultiTapDistance = 45.0;

  // ---- Pointer (hosts with a mouse or touchpad) ----
  // Where the pointer hovers, in window points, with no button held; and that it
  // left the screen.
  void pointerMoved(Point point);
  void pointerLeft();
  // A key was typed or the wheel turned: a tooltip showing goes away.
  void hideTooltip();
  // The tooltip showing, or nullptr.
  Tooltip* tooltip() const;

  // ---- First responder ----
  View* firstResponder() const { return firstResponder_.lock().get(); }

  // ---- Drawing ----
  // Lays out what is pending and renders the window into `gc` (window points at
  // the context's origin).
  void render(GraphicsContext& gc);
  // The window rendered at `scale` (the screen's scale when 0).
  Image snapshot(double scale = 0);
  // The drawing step of a display cycle: lays out what is pending and runs the
  // draw hooks of the shown views that asked for a redraw, compositing nothing.
  // Moves between two cycles thus meet one redraw, as on the phone.
  void displayIfNeeded();

  // Cancels the delivery of `touches` to their views (a recogniser took them).
  void cancelTouchesInViews(const std::vector<std::shared_ptr<Touch>>& touches);

 private:
  friend class View;
  void setFirstResponder(View* view);
  static void displaySubtreeIfNeeded(View& view);
  void deliver(const std::vector<std::shared_ptr<Touch>>& changed, double now);
  std::vector<std::shared_ptr<GestureRecognizer>> recognizersFor(View* hit) const;

  std::shared_ptr<View> rootView_;
  std::map<int, std::shared_ptr<Touch>> touches_;
  std::weak_ptr<View> firstResponder_;
  // For tap counts: where and when the last touch lifted, and its count.
  double lastTapTime_ = -1;
  Point lastTapPoint_;
  int lastTapCount_ = 0;
  const TouchEvent* currentEvent_ = nullptr;
  std::unique_ptr<TooltipController> tooltips_;
};

}  // namespace lv
