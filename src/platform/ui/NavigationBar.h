#pragma once
// The bar at the top of a navigation controller's screen: the top item's title
// (or title view) in the middle, its left item (or a back button) at the left
// edge and its right items from the right edge inwards. The bar's background also
// covers the status bar above it. Its look comes from the app-wide standard
// appearance (the dark bar: 28/255 grey, white title, white buttons) unless set
// on the bar itself.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

namespace lv {

class Button;
class Label;

struct NavigationBarAppearance {
  Color backgroundColor;
  Color titleColor;
  Font titleFont;
  Color tintColor;  // the bar's buttons
};

class NavigationBar : public View {
 public:
  // The look new bars take.
  static const NavigationBarAppearance& standardAppearance();
  static void setStandardAppearance(const NavigationBarAppearance& appearance);

  explicit NavigationBar(const Rect& frame = {});
  ~NavigationBar() override;

  static std::shared_ptr<NavigationBar> create(const Rect& frame = {}) {
    return std::make_shared<NavigationBar>(frame);
  }
  std::string kindName() const override { return "NavigationBar"; }

  // ---- Look ----
  BarStyle barStyle() const { return barStyle_; }
  void setBarStyle(BarStyle style);
  Color barTintColor() const { return appearance_.backgroundColor; }
  void setBarTintColor(const Color& color);
  Color titleColor() const { return appearance_.titleColor; }
  void setTitleColor(const Color& color);
  const Font& titleFont() const { return appearance_.titleFont; }
  void setTitleFont(const Font& font);
  Color tintColor() const { return appearance_.tintColor; }
  void setTintColor(const Color& color);
  void setAppearance(const NavigationBarAppearance& appearance);

  // ---- Content ----
  // Shows `item`; with a back action, a back button titled `backTitle` stands in
  // for a missing left item.
  void setItem(NavigationItem* item, std::function<void()> backAction = {}, const std::string& backTitle = {});
  NavigationItem* topItem() const { return item_; }
  // Lets go of the item before it goes, without showing anything new: for a
  // navigation controller being destroyed, whose bar must not lay itself out.
  void detachItem();

  // What the bar shows now (for hosts, scripts and tests).
  Label* titleLabel() const { return titleLabel_.get(); }
  Button* backButton() const { return backShown_ ? backButton_.get() : nullptr; }
  View* leftItemView() const;
  // In the order of the item's list: the first is the rightmost.
  std::vector<View*> rightItemViews() const;

  void setFrame(const Rect& frame) override;

 protected:
  void layoutSubviews() override;

 private:
  void rebuild();
  void applyLook();
  void placeBackground();

  NavigationBarAppearance appearance_;
  BarStyle barStyle_ = BarStyle::Default;
  NavigationItem* item_ = nullptr;
  std::function<void()> backAction_;
  bool backShown_ = false;
  std::shared_ptr<View> background_;
  std::shared_ptr<View> hairline_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<Button> backButton_;
  std::shared_ptr<View> titleView_;
  std::shared_ptr<View> leftView_;
  // Right items and their views, in the item's order; a null view is a space.
  std::vector<std::pair<std::shared_ptr<BarButtonItem>, std::shared_ptr<View>>> right_;
};

}  // namespace lv
