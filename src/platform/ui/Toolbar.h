#pragma once
// A bar of items laid out left to right: buttons and custom views keep their
// widths, fixed spaces take theirs, and flexible spaces share what is left. Items
// are 8 points from the bar's ends and from each other. The bar is 44 points
// high, dark grey by default (black with a see-through bar style).

#include <memory>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/View.h"

namespace lv {

class Toolbar : public View {
 public:
  explicit Toolbar(const Rect& frame = {});

  static std::shared_ptr<Toolbar> create(const Rect& frame = {}) { return std::make_shared<Toolbar>(frame); }
  std::string kindName() const override { return "Toolbar"; }

  const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);

  BarStyle barStyle() const { return barStyle_; }
  void setBarStyle(BarStyle style);
  // The bar's colour; set, it wins over the bar style.
  void setBarTintColor(const Color& color);
  Color barColor() const;
  // The colour of the items' titles and images (white by default).
  Color tintColor() const { return tint_; }
  void setTintColor(const Color& color);

  // The views of the items, in item order (nullptr for spaces).
  std::vector<View*> itemViews() const;

 protected:
  void draw(GraphicsContext& gc, const Rect& dirty) override;
  void layoutSubviews() override;

 private:
  void rebuild();

  std::vector<std::shared_ptr<BarButtonItem>> items_;
  std::vector<std::shared_ptr<View>> views_;
  BarStyle barStyle_ = BarStyle::Default;
  bool hasBarTint_ = false;
  Color barTint_;
  Color tint_;
};

}  // namespace lv
