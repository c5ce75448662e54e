#pragma once
// A push button: an image, a background image and a title, each settable per
// state (normal, highlighted, selected, disabled, and their combinations). A
// state without its own value shows the normal one, as on the platform.
//
// Drawing: the background image fills the bounds; the image (at its own size,
// shrunk to fit) and the title sit side by side, centred. A template image is
// drawn in the tint colour. While pressed, a button without a highlighted image
// darkens its image; a disabled one fades it. `showsTouchWhenHighlighted` adds a
// soft glow behind the content while pressed, as the tool bar's buttons do.
//
// The script runner finds buttons by accessibility label: a titled button takes
// its normal title as its label unless it was given another; an image-only
// button should be given one, and `setImageNamed` takes the artwork's name when
// it has none yet.

#include <map>
#include <string>

#include "platform/graphics/Font.h"
#include "platform/ui/Control.h"

namespace lv {

enum class ButtonType {
  // Draws exactly what it is given: images as they are, white titles.
  Custom = 0,
  // Titles and images in the tint colour.
  System = 1,
};

// How a button's image is drawn: as the picture it is, or as a template whose
// coverage takes the tint colour. Automatic: template for system buttons.
enum class ImageRenderingMode { Automatic = 0, AlwaysOriginal = 1, AlwaysTemplate = 2 };

class Button : public Control {
 public:
  explicit Button(ButtonType type = ButtonType::Custom, const Rect& frame = {});

  static std::shared_ptr<Button> create(ButtonType type = ButtonType::Custom, const Rect& frame = {}) {
    return std::make_shared<Button>(type, frame);
  }

  std::string kindName() const override { return "Button"; }
  ButtonType buttonType() const { return type_; }

  // ---- Content per state ----
  void setTitle(const std::string& title, ControlState state = ControlState::Normal);
  std::string titleForState(ControlState state) const;
  void setTitleColor(const Color& color, ControlState state = ControlState::Normal);
  Color titleColorForState(ControlState state) const;
  void setImage(const Image& image, ControlState state = ControlState::Normal,
                ImageRenderingMode mode = ImageRenderingMode::Automatic);
  Image imageForState(ControlState state) const;
  // The artwork of that name (Artwork::named); also the accessibility label when
  // the button has none.
  void setImageNamed(const std::string& name, ControlState state = ControlState::Normal,
                     ImageRenderingMode mode = ImageRenderingMode::Automatic);
  void setBackgroundImage(const Image& image, ControlState state = ControlState::Normal);
  Image backgroundImageForState(ControlState state) const;

  // What the current state shows.
  std::string currentTitle() const { return titleForState(state()); }
  Image currentImage() const { return imageForState(state()); }
  bool currentImageIsTemplate() const;

  // The title's font (the system font at 15 points by default).
  const Font& titleFont() const { return font_; }
  void setTitleFont(const Font& font);

  bool showsTouchWhenHighlighted() const { return showsTouch_; }
  void setShowsTouchWhenHighlighted(bool on);
  // Whether a pressed or disabled button dims its image when the state has no
  // image of its own (on by default, as on the platform).
  bool adjustsImageWhenHighlighted() const { return adjustsHighlighted_; }
  void setAdjustsImageWhenHighlighted(bool on) { adjustsHighlighted_ = on; }
  bool adjustsImageWhenDisabled() const { return adjustsDisabled_; }
  void setAdjustsImageWhenDisabled(bool on) { adjustsDisabled_ = on; }

  // The size that just holds the content of the current state: image and title
  // side by side.
  Size sizeThatFits() const;
  void sizeToFit();

 protected:
  void draw(GraphicsContext& gc, const Rect& dirty) override;

 private:
  struct ImageEntry {
    Image image;
    ImageRenderingMode mode = ImageRenderingMode::Automatic;
  };
  // The value for the state, else for its state with the highlight dropped when
  // selected (selected and highlighted shows selected), else the normal one.
  template <class T>
  const T* lookup(const std::map<unsigned, T>& values, ControlState state) const;
  bool isTemplate(const ImageEntry& entry) const;
  Color defaultTitleColor(ControlState state) const;

  ButtonType type_;
  std::map<unsigned, std::string> titles_;
  std::map<unsigned, Color> titleColors_;
  std::map<unsigned, ImageEntry> images_;
  std::map<unsigned, Image> backgrounds_;
  Font font_;
  bool showsTouch_ = false;
  bool adjustsHighlighted_ = true;
  bool adjustsDisabled_ = true;
  // The label the button gave itself (from a title or an artwork name), which a
  // later title or image may replace; a label set from outside stays.
  std::string derivedLabel_;
};

}  // namespace lv
