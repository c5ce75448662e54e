#pragma once
// The label of a text on the picture: one line in one font, size and colour,
// centred in its bounds, its baseline a little below the middle. It is the
// content of every sticker; the text pad sets its text, font and colour and
// sizes it to the measured text. The sticker shows it enlarged and turned
// through the label's own transform; the label always draws in its own bounds,
// and whatever falls outside them is not shown.
//
// Setting the text, font or size takes effect at the next redraw (the owner asks
// for one); setting a colour redraws at once.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace lv {

class CustomLabel : public View {
 public:
  // Announced around a change of "fillColor", "borderColor" or "angle".
  enum class Change { willChange, didChange };
  using ChangeObserver = std::function<void(const std::string& key, Change change)>;

  explicit CustomLabel(const Rect& frame = {});
  static std::shared_ptr<CustomLabel> create(const Rect& frame = {}) { return std::make_shared<CustomLabel>(frame); }
  std::string kindName() const override { return "CustomLabel"; }

  // No text (nothing is drawn) until one is set; an empty text draws nothing
  // visible either.
  const std::optional<std::string>& text() const { return text_; }
  void setText(std::optional<std::string> text) { text_ = std::move(text); }
  // The font's PostScript name ("Georgia").
  const std::string& font() const { return font_; }
  void setFont(const std::string& font) { font_ = font; }
  double fontSize() const { return fontSize_; }
  void setFontSize(double size) { fontSize_ = size; }

  // The glyphs' colour.
  Color fillColor() const { return fillColor_; }
  void setFillColor(const Color& color);
  // A second colour that is kept and announced but never drawn. It hides the
  // view's layer border colour, which a label does not use.
  Color borderColor() const { return borderColor_; }
  void setBorderColor(const Color& color);

  double angle() const { return angle_; }
  // Turns the label about its centre (a positive angle turns clockwise).
  void setAngle(double angle);
  // The transform: translate by t, then scale by s, then rotate by a; a point p
  // relative to the centre shows at rotate(a)(s × (p + t)).
  void setTransformUsingScaleAngleTranslate(double scale, double angle, Point translate);

  void addChangeObserver(ChangeObserver observer) { observers_.push_back(std::move(observer)); }

  // Where the text's baseline starts, in the flipped space (y up from the bottom
  // edge) the label draws in, for a line of `width`, `ascent` and `descent`.
  static Point textPosition(Size bounds, double width, double ascent, double descent);

 protected:
  // Takes the text as it is now for drawing (the redraw).
  void draw(GraphicsContext& gc, const Rect& dirty) override;
  // Paints the glyphs at every render, so they stay sharp however much the
  // sticker enlarges the label.
  void renderContent(GraphicsContext& gc, const Rect& bounds) override;

 private:
  void announce(const std::string& key, Change change) const;

  std::optional<std::string> text_;
  std::string font_;
  double fontSize_ = 0;
  Color fillColor_ = Color::black();
  Color borderColor_ = Color::black();
  double angle_ = 0;
  std::vector<ChangeObserver> observers_;

  // What the last redraw took: drawn until the next one.
  struct Drawn {
    std::string text;
    std::string font;
    double fontSize = 0;
    Color color;
  };
  std::optional<Drawn> drawn_;
};

}  // namespace lv
