#pragma once
// The small box that names a control the pointer rests on: its accessibility
// label in light text on a rounded dark box, as the desktop's own tooltips
// look. It takes no touches, so it never stands between a click and the control
// under it.
//
//   auto tip = Tooltip::create("Crop");
//   tip->placeAtPointer(pointer, window.bounds());
//   window.addSubview(tip);

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace lv {

class Label;

class Tooltip : public View {
 public:
  explicit Tooltip(const std::string& text);

  static std::shared_ptr<Tooltip> create(const std::string& text) { return std::make_shared<Tooltip>(text); }
  std::string kindName() const override { return "Tooltip"; }

  const std::string& text() const;

  // Puts the box below the pointer, centred on it across, kept inside `screen`;
  // above the pointer when there is no room below.
  void placeAtPointer(Point pointer, const Rect& screen);
  // Where placeAtPointer puts a box of `size`.
  static Rect placement(Size size, Point pointer, const Rect& screen);

  // The look: text size, padding, corner radius (points), and the gap between the
  // pointer and the box, which leaves room for the pointer's own arrow.
  static constexpr double kTextSize = 13;
  static constexpr double kPaddingX = 10;
  static constexpr double kPaddingY = 6;
  static constexpr double kCornerRadius = 6;
  static constexpr double kBelowPointer = 20;
  static constexpr double kAbovePointer = 6;
  static constexpr double kScreenMargin = 4;
  static Color boxColor() { return Color::white(0.0, 0.8); }
  static Color textColor() { return Color::whiteColor(); }

 private:
  std::shared_ptr<Label> label_;
};

}  // namespace lv
