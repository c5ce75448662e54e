#include "tools/text/TextFontImage.h"

#include <map>
#include <tuple>

#include "platform/graphics/Font.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/TextLine.h"

namespace lv {

namespace {
constexpr double kSampleSize = 22;
constexpr double kCornerRadius = 8;
}  // namespace

Image TextFontImage::imageForFont(const std::string& font, bool selected) {
  using Key = std::tuple<std::string, bool, double>;
  static std::map<Key, Image> cache;  // main thread only, like every view
  const double scale = ImageContext::screenScale();
  const Key key{font, selected, scale};
  if (auto found = cache.find(key); found != cache.end()) return found->second;

  const Size size(kSide, kSide);
  ImageContext ctx(size, scale);
  GraphicsContext& gc = ctx.context();
  Color ink = Color::whiteColor();
  if (selected) {
    gc.setFillColor(Color::whiteColor());
    gc.fillPath(Path::roundedRect(Rect(0.5, 0.5, kSide - 1, kSide - 1), kCornerRadius));
    ink = Color::fromBytes(28, 28, 28);
  }
  const TextLine line(kSample, Font::named(font, kSampleSize), ink);
  const Rect inkBox = line.inkBounds();
  // The glyphs' ink, not the line's box, goes in the middle: faces differ a lot
  // in how much room they leave above and below.
  line.draw(gc, {(kSide - inkBox.width()) / 2 - inkBox.x(), (kSide - inkBox.height()) / 2 - inkBox.y()});
  Image image = ctx.takeImage();
  cache.emplace(key, image);
  return image;
}

}  // namespace lv
