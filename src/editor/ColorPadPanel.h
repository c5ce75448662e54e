#pragma once
// What the editor asks of the colour and width pad: its sliding panel of widths
// and colours can be shown or hidden while the pad stays open over the tool.

namespace lv {

class ColorPadPanel {
 public:
  virtual ~ColorPadPanel() = default;
  virtual void colorSelectionPadShow(bool show) = 0;
  virtual bool isColorPadVisible() const = 0;
};

}  // namespace lv
