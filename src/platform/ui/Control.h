#pragma once
// The base of views that turn touches into actions: buttons, switches, text
// fields. A control has a state (enabled, selected, highlighted), tracks a touch
// that went down on it and sends target–action events:
//
//   button->addTarget(ControlEvent::TouchUpInside, [this](Control& sender) { onClickApply(sender); });
//
// Tracking follows the platform: the control shows the highlighted state while
// the finger is inside its bounds, sends TouchUpInside only when the finger lifts
// inside, and TouchCancel when a gesture recogniser takes the touch. A disabled
// control takes no touches (they fall through to the view behind it). A single tap
// on a control is the control's own: single-tap recognisers of its ancestors do
// not recognise it.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui/View.h"

namespace lv {

// Flags; a control is in exactly one combination of them.
enum class ControlState : unsigned { Normal = 0, Highlighted = 1u << 0, Disabled = 1u << 1, Selected = 1u << 2 };
constexpr ControlState operator|(ControlState a, ControlState b) {
  return static_cast<ControlState>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasFlag(ControlState state, ControlState flag) {
  return (static_cast<unsigned>(state) & static_cast<unsigned>(flag)) != 0;
}

enum class ControlEvent : unsigned {
  TouchDown = 1u << 0,
  TouchDragInside = 1u << 2,
  TouchDragOutside = 1u << 3,
  TouchDragEnter = 1u << 4,
  TouchDragExit = 1u << 5,
  TouchUpInside = 1u << 6,
  TouchUpOutside = 1u << 7,
  TouchCancel = 1u << 8,
  ValueChanged = 1u << 12,
  EditingDidBegin = 1u << 16,
  EditingChanged = 1u << 17,
  EditingDidEnd = 1u << 18,
  EditingDidEndOnExit = 1u << 19,
};
constexpr ControlEvent operator|(ControlEvent a, ControlEvent b) {
  return static_cast<ControlEvent>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasFlag(ControlEvent events, ControlEvent flag) {
  return (static_cast<unsigned>(events) & static_cast<unsigned>(flag)) != 0;
}

class Control : public View {
 public:
  // Actions receive the control that sent them. They capture their owner without
  // owning it (the owner usually owns the control).
  using Action = std::function<void(Control& sender)>;

  Control();
  explicit Control(const Rect& frame);

  std::string kindName() const override { return "Control"; }

  // Adds an action for the events; actions run in the order they were added.
  void addTarget(ControlEvent events, Action action);
  void addTarget(ControlEvent events, std::function<void()> action);
  // Forgets every action of the given events.
  void removeTargets(ControlEvent events);
  bool hasActions(ControlEvent events) const;
  // Runs the actions of the events now.
  void sendActionsForControlEvents(ControlEvent events);

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled);
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted);
  ControlState state() const;
  bool isTracking() const { return tracking_; }
  bool isTouchInside() const { return touchInside_; }

  // The colour template images and accents are drawn in.
  Color tintColor() const { return tint_; }
  void setTintColor(const Color& color);

  View* hitTest(Point point, const TouchEvent* event) override;

  void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
  void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
  void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
  void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

 protected:
  // Called when enabled, selected, highlighted or the tint changed (the default
  // redraws).
  virtual void stateDidChange() { setNeedsDisplay(); }
  // Called after the tracked touch lifted inside, before TouchUpInside is sent
  // (a switch flips here).
  virtual void touchUpInside() {}
  void boundsSizeDidChange(Size oldSize) override;

 private:
  struct Target {
    ControlEvent events;
    Action action;
  };
  // Makes the single-tap recognisers of ancestors that watch `touch` give up.
  void keepTapFromAncestors(const Touch& touch);

  std::vector<Target> targets_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
  bool touchInside_ = false;
  const Touch* trackedTouch_ = nullptr;
  Color tint_;
};

}  // namespace lv
