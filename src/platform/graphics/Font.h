#pragma once
// A font: a PostScript name and a size in points of the drawing context. A cheap
// value to copy; copies share one immutable Pango font description. A name the
// fonts do not know falls back to the system's default face, never to nothing.
//
//   Font georgia = Font::named("Georgia", 48);
//   double h = georgia.ascent() + georgia.descent();

#include <memory>
#include <string>

namespace lv {

class Font {
 public:
  // The system font at 17 points.
  Font();

  // The font of that PostScript name. A size that is zero, negative or not a
  // number means 12 points, as the platform's font call takes it.
  static Font named(const std::string& postScriptName, double size);
  // The interface font of the system, regular and bold.
  static Font systemFont(double size);
  static Font boldSystemFont(double size);

  const std::string& name() const { return name_; }
  double size() const { return size_; }
  bool isBold() const { return bold_; }
  Font withSize(double size) const;

  // Measures of the face used for text in this font, in points: distance from the
  // baseline up to the top of the line, down to its bottom, and the extra gap the
  // font asks for between lines.
  double ascent() const;
  double descent() const;
  double leading() const;
  double lineHeight() const { return ascent() + descent() + leading(); }

  // What the font configuration chose for this font, for checks and diagnostics.
  struct Face {
    std::string family;
    std::string postScriptName;
    std::string file;
    int weight = 0;  // fontconfig's scale: 80 regular, 100 medium, 200 bold
    bool italic = false;
  };
  Face face() const;

  // Fonts are equal when name, size and weight are.
  bool operator==(const Font& o) const { return name_ == o.name_ && size_ == o.size_ && bold_ == o.bold_; }

 private:
  Font(std::string family, double size, bool bold);
  struct Metrics {
    double ascent = 0, descent = 0, leading = 0;
  };
  Metrics metrics() const;

  std::string name_;
  double size_ = 0;
  bool bold_ = false;
  friend class GraphicsBackend;
  struct Description;  // what text layout uses (absolute size in points): backend/GraphicsBackend.h
  std::shared_ptr<const Description> description_;
};

}  // namespace lv
