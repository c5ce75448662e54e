#pragma once
// The popover style of presentation. On a pad the presented view shows in a
// rounded panel next to its source (a rectangle in a source view, or a bar button
// item), with an arrow pointing at it; a tap outside the panel dismisses it. On a
// phone the controller is presented full screen.
//
// The panel takes the presented controller's preferred content size (320 × 480
// when it has none), shrunk to the room there is. The arrow direction is the first
// permitted one, in the order up, down, left, right, for which the panel fits;
// failing that, the one with the most room.

#include <optional>

#include "platform/ui/PresentationController.h"

namespace lv {

class BarButtonItem;
class PopoverPresentationController;

// Which way the arrow may point (flags): up means the panel lies below the source.
enum class PopoverArrowDirection : unsigned { Up = 1, Down = 2, Left = 4, Right = 8, Any = 15 };
constexpr PopoverArrowDirection operator|(PopoverArrowDirection a, PopoverArrowDirection b) {
  return static_cast<PopoverArrowDirection>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// Optional operations, by the convention written at TextFieldDelegate.
class PopoverPresentationControllerDelegate {
 public:
  virtual ~PopoverPresentationControllerDelegate() = default;
  // Asked before a tap outside dismisses the popover.
  virtual std::optional<bool> popoverPresentationControllerShouldDismissPopover(
      PopoverPresentationController& popover) {
    (void)popover;
    return std::nullopt;
  }
  // After a tap outside dismissed the popover (not after a dismissal in code).
  virtual void popoverPresentationControllerDidDismissPopover(PopoverPresentationController& popover) { (void)popover; }
  // The screen changed size: the delegate may move the anchor (a rectangle in a
  // view) before the popover is laid out again.
  virtual void popoverPresentationControllerWillRepositionPopoverToRectInView(PopoverPresentationController& popover,
                                                                              Rect& rect, View*& view) {
    (void)popover;
    (void)rect;
    (void)view;
  }
};

class PopoverPresentationController : public PresentationController {
 public:
  static constexpr double kArrowHeight = 13;
  static constexpr double kArrowWidth = 26;
  static constexpr double kCornerRadius = 13;
  static constexpr double kScreenMargin = 10;
  static constexpr Size kDefaultContentSize{320, 480};

  explicit PopoverPresentationController(ViewController& presented);

  // Not owned.
  PopoverPresentationControllerDelegate* delegate() const { return delegate_; }
  void setDelegate(PopoverPresentationControllerDelegate* delegate) { delegate_ = delegate; }

  View* sourceView() const { return sourceView_.lock().get(); }
  void setSourceView(View* view);
  Rect sourceRect() const { return sourceRect_; }
  void setSourceRect(const Rect& rect);
  // Anchors at the item's view in its bar.
  void setBarButtonItem(BarButtonItem* item);

  PopoverArrowDirection permittedArrowDirections() const { return permitted_; }
  void setPermittedArrowDirections(PopoverArrowDirection directions);
  // The direction chosen by the latest layout.
  PopoverArrowDirection arrowDirection() const { return arrow_; }
  // Where the panel (arrow excluded) lies, in window coordinates.
  Rect popoverFrame() const { return panel_; }

  ModalPresentationStyle adaptivePresentationStyle() const override;
  void containerViewDidResize() override;

  // A tap outside the panel: asks the delegate, dismisses, reports.
  void dismissFromOutsideTap();

 protected:
  void layoutPresentedView(View& container, View& presentedView) override;
  std::shared_ptr<View> makeContainer(const Rect& bounds) override;

 private:
  void relayout();
  Size contentSize() const;

  PopoverPresentationControllerDelegate* delegate_ = nullptr;
  std::weak_ptr<View> sourceView_;
  Rect sourceRect_;
  PopoverArrowDirection permitted_ = PopoverArrowDirection::Any;
  PopoverArrowDirection arrow_ = PopoverArrowDirection::Up;
  Rect panel_;
  std::shared_ptr<View> background_;
};

}  // namespace lv
