#pragma once
// An on/off switch: a rounded track with a round thumb (two subviews, so that
// the slide uses the animation engine). A tap flips it and sends
// ValueChanged; setting the value in code sends nothing. Its size is fixed at
// 51 × 31 points, whatever frame it is given.

#include "platform/ui/Control.h"

namespace lv {

class Switch : public Control {
 public:
  static constexpr Size kSize{51, 31};

  Switch();
  explicit Switch(const Rect& frame);

  static std::shared_ptr<Switch> create(const Rect& frame = {}) { return std::make_shared<Switch>(frame); }
  std::string kindName() const override { return "Switch"; }

  bool isOn() const { return on_; }
  // The thumb slides over 0.25 seconds when animated.
  void setOn(bool on, bool animated = false);

  // The track's colour when on (green by default).
  Color onTintColor() const { return onTint_; }
  void setOnTintColor(const Color& color);

  void setFrame(const Rect& frame) override;

 protected:
  void touchUpInside() override;
  void stateDidChange() override;

 private:
  // Puts the track's colour and the thumb where the value says.
  void applyValue();

  bool on_ = false;
  Color onTint_;
  std::shared_ptr<View> track_;
  std::shared_ptr<View> thumb_;
};

}  // namespace lv
