/*
 * Draws and measures a button from per-state maps of titles, title colours, images and background
 * images, each keyed by the state's numeric value. Every read goes through lookup, which falls
 * back from the exact state to selected and then to normal, so setting only the normal values is
 * enough. Setters store the value and ask for a redraw. The title and named-image setters also
 * keep a label the button derived for itself, replacing it only while no other label was set.
 * Drawing layers the background, an optional glow, the image and the title, and dims content
 * according to whether the exact state has its own value.
 */
#include "platform/ui/Button.h"

#include <cmath>

#include "platform/graphics/Artwork.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/ControlStyle.h"

namespace lv {

namespace {
constexpr double kImageTitleGap = 4;
// ControlState values are flags, so a combined state such as Selected|Highlighted gets a key of
// its own.
unsigned key(ControlState s) { return static_cast<unsigned>(s); }
}  // namespace

Button::Button(ButtonType type, const Rect& frame) : Control(frame), type_(type), font_(Font::systemFont(15)) {}

template <class T>
const T* Button::lookup(const std::map<unsigned, T>& values, ControlState state) const {
  // Example: for Selected|Highlighted with only Selected and Normal titles, the exact key misses
  // and the Selected entry is returned. With neither of those, the Normal one is returned; with no
  // entries at all, null.
  if (auto it = values.find(key(state)); it != values.end()) return &it->second;
  if (hasFlag(state, ControlState::Selected)) {
    if (auto it = values.find(key(ControlState::Selected)); it != values.end()) return &it->second;
  }
  if (auto it = values.find(key(ControlState::Normal)); it != values.end()) return &it->second;
  return nullptr;
}

void Button::setTitle(const std::string& title, ControlState state) {
  titles_[key(state)] = title;
  // Only a normal title becomes the label, and only while the label is empty or still the derived
  // one. Retitling Edit to Done therefore updates the label, but a label set by the app stays.
  if (state == ControlState::Normal && (accessibilityLabel().empty() || accessibilityLabel() == derivedLabel_)) {
    derivedLabel_ = title;
    setAccessibilityLabel(title);
  }
  setNeedsDisplay();
}

std::string Button::titleForState(ControlState state) const {
  const std::string* t = lookup(titles_, state);
  return t ? *t : std::string();
}

void Button::setTitleColor(const Color& color, ControlState state) {
  titleColors_[key(state)] = color;
  setNeedsDisplay();
}

Color Button::defaultTitleColor(ControlState state) const {
  if (type_ == ButtonType::System) {
    // System buttons turn grey when disabled; custom buttons keep their colour here and are dimmed
    // in draw instead.
    if (hasFlag(state, ControlState::Disabled)) return ControlStyle::systemGrey();
    return tintColor();
  }
  return ControlStyle::primaryText();
}

Color Button::titleColorForState(ControlState state) const {
  const Color* c = lookup(titleColors_, state);
  return c ? *c : defaultTitleColor(state);
}

void Button::setImage(const Image& image, ControlState state, ImageRenderingMode mode) {
  images_[key(state)] = {image, mode};
  setNeedsDisplay();
}

Image Button::imageForState(ControlState state) const {
  const ImageEntry* e = lookup(images_, state);
  return e ? e->image : Image();
}

void Button::setImageNamed(const std::string& name, ControlState state, ImageRenderingMode mode) {
  setImage(Artwork::named(name), state, mode);
  const bool labelFree = accessibilityLabel().empty() ||
                         (accessibilityLabel() == derivedLabel_ && titleForState(ControlState::Normal).empty());
  if (state == ControlState::Normal && labelFree) {
    derivedLabel_ = Artwork::baseName(name);
    setAccessibilityLabel(derivedLabel_);
  }
}

void Button::setBackgroundImage(const Image& image, ControlState state) {
  backgrounds_[key(state)] = image;
  setNeedsDisplay();
}

Image Button::backgroundImageForState(ControlState state) const {
  const Image* i = lookup(backgrounds_, state);
  return i ? *i : Image();
}

bool Button::isTemplate(const ImageEntry& entry) const {
  // Automatic falls through to the button type: template on system buttons, original on custom
  // ones.
  switch (entry.mode) {
    case ImageRenderingMode::AlwaysTemplate:
      return true;
    case ImageRenderingMode::AlwaysOriginal:
      return false;
    case ImageRenderingMode::Automatic:
      break;
  }
  return type_ == ButtonType::System;
}

bool Button::currentImageIsTemplate() const {
  const ImageEntry* e = lookup(images_, state());
  // A state with no image, not even a normal one, gives false.
  return e && isTemplate(*e);
}

void Button::setTitleFont(const Font& font) {
  font_ = font;
  setNeedsDisplay();
}

void Button::setShowsTouchWhenHighlighted(bool on) {
  showsTouch_ = on;
  setNeedsDisplay();
}

Size Button::sizeThatFits() const {
  const Image image = currentImage();
  const std::string title = currentTitle();
  Size content;
  // Example: a 20x20 image and a title measuring 31.2x17.9 give 20 + 32 + 4 = 56 wide and max(20,
  // 18) = 20 high.
  if (image) content = image.size();
  if (!title.empty()) {
    const Size t = measureText(title, font_, std::numeric_limits<double>::infinity(), 1);
    content.width += std::ceil(t.width) + (image ? kImageTitleGap : 0);
    content.height = std::max(content.height, std::ceil(t.height));
  }
  // The background sets the size only when there is neither an image nor a title; with no
  // background either, the result is a zero size.
  if (!image && title.empty()) {
    const Image background = backgroundImageForState(state());
    if (background) return background.size();
  }
  return content;
}

void Button::sizeToFit() {
  const Rect f = frame();
  setFrame({f.origin, sizeThatFits()});
}

void Button::draw(GraphicsContext& gc, const Rect&) {
  const Rect b = bounds();
  const ControlState s = state();
  const bool disabled = !isEnabled();
  const bool pressed = isHighlighted();
  const Color tint = tintColor();

  if (const Image background = backgroundImageForState(s)) gc.drawImage(background, b);

  if (showsTouch_ && pressed) {
    // A soft white glow centred on the content, as the tool bar's buttons show.
    const double r = std::min(b.width(), b.height()) * 0.5;
    GraphicsStateGuard guard(gc);
    gc.clipToPath(Path::oval({b.midX() - r, b.midY() - r, 2 * r, 2 * r}));
    gc.drawRadialGradient(b.center(), r, {{0, Color::white(1.0, 0.55)}, {1, Color::white(1.0, 0.0)}});
  }

  const ImageEntry* entry = lookup(images_, s);
  const Image image = entry ? entry->image : Image();
  const std::string title = titleForState(s);
  Size titleSize;
  if (!title.empty()) titleSize = measureText(title, font_, std::numeric_limits<double>::infinity(), 1);

  // Lay the image and the title side by side, centred; the title gets what the
  // image leaves.
  const double gap = image && !title.empty() ? kImageTitleGap : 0;
  Size imageSize = image ? image.size() : Size();
  // The image gets only the width the title and the gap leave; with no title it may use the whole
  // width.
  const double roomForImage = title.empty() ? b.width() : std::max(0.0, b.width() - titleSize.width - gap);
  const Rect imageRect = image ? ControlStyle::fittedImageRect(imageSize, {b.x(), b.y(), roomForImage, b.height()})
                               : Rect(b.center(), Size());
  imageSize = imageRect.size;
  // The title is then narrowed to the width the fitted image and the gap leave.
  const double titleWidth = std::min(titleSize.width, std::max(0.0, b.width() - imageSize.width - gap));
  const double total = imageSize.width + gap + titleWidth;
  // Example: bounds at x 0 and 100 wide, a 20-wide image, a 40-wide title and the gap give a total
  // of 64, so the image starts at 18 and the title at 42.
  double x = b.midX() - total * 0.5;

  if (image) {
    const Rect r(x, b.midY() - imageSize.height * 0.5, imageSize.width, imageSize.height);
    const bool asTemplate = isTemplate(*entry);
    // A state with an image of its own shows it as it is; otherwise the normal
    // image is dimmed to show the state.
    const bool ownImage = images_.count(key(s)) != 0;
    if (pressed && adjustsHighlighted_ && !ownImage)
      ControlStyle::drawImageHighlighted(gc, image, r, asTemplate, tint);
    else if (disabled && adjustsDisabled_ && !ownImage)
      ControlStyle::drawImage(gc, image, r, asTemplate, tint, ControlStyle::kDisabledAlpha);
    else
      ControlStyle::drawImage(gc, image, r, asTemplate, tint);
    x += imageSize.width + gap;
  }
  // titleWidth is zero when the image takes all the width, and the title is then skipped.
  if (!title.empty() && titleWidth > 0) {
    Color color = titleColorForState(s);
    const bool ownColor = titleColors_.count(key(s)) != 0;
    // Without a colour for the exact state, a pressed title halves its alpha, and a disabled
    // custom button halves it again: alpha 1 becomes 0.5, or 0.25 when both apply.
    if (pressed && !ownColor) color = color.withAlpha(color.alpha * 0.5);
    if (disabled && !ownColor && type_ == ButtonType::Custom) color = color.withAlpha(color.alpha * 0.5);
    const Rect r(x, b.y(), titleWidth, b.height());
    drawText(gc, title, font_, color, r, TextAlignment::Center, 1);
  }
}

}  // namespace lv
