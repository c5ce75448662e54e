#pragma once
// An item of a navigation bar or a tool bar: a titled or pictured button, a view
// of the app's own, or space between items. The bar shows the item through
// barView(): the custom view itself, or a button the item makes and keeps in step
// (title, image, enabled, tint). The action receives the item.
//
//   auto done = BarButtonItem::withTitle("Done", BarButtonItemStyle::Done, [this](BarButtonItem&) { onClickDone(); });

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/graphics/Image.h"

namespace lv {

class Button;
class View;

enum class BarButtonItemStyle { Plain = 0, Done = 2 };

// The look of a navigation bar or a tool bar: the default opaque dark grey, or
// black (2: black and slightly see-through).
enum class BarStyle { Default = 0, Black = 1, BlackTranslucent = 2 };

class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
 public:
  enum class Kind { Title, Image, CustomView, FlexibleSpace, FixedSpace };
  using Action = std::function<void(BarButtonItem& item)>;

  static std::shared_ptr<BarButtonItem> withTitle(const std::string& title, BarButtonItemStyle style, Action action);
  // The image is drawn as a template in the bar's tint colour.
  static std::shared_ptr<BarButtonItem> withImage(const Image& image, BarButtonItemStyle style, Action action);
  // The artwork of that name; its base name is the accessibility label.
  static std::shared_ptr<BarButtonItem> withImageNamed(const std::string& name, BarButtonItemStyle style,
                                                       Action action);
  static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
  static std::shared_ptr<BarButtonItem> flexibleSpace();
  static std::shared_ptr<BarButtonItem> fixedSpace(double width);

  BarButtonItem(Kind kind, BarButtonItemStyle style);
  ~BarButtonItem();
  BarButtonItem(const BarButtonItem&) = delete;
  BarButtonItem& operator=(const BarButtonItem&) = delete;

  Kind kind() const { return kind_; }
  BarButtonItemStyle style() const { return style_; }
  bool isSpace() const { return kind_ == Kind::FlexibleSpace || kind_ == Kind::FixedSpace; }

  const std::string& title() const { return title_; }
  void setTitle(const std::string& title);
  const Image& image() const { return image_; }
  void setImage(const Image& image);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // The item's own tint; the bar's tint when unset.
  const Color* tintColor() const { return hasTint_ ? &tint_ : nullptr; }
  void setTintColor(const Color& color);
  // Width of a fixed space; for buttons, a width to use instead of the natural one
  // (0: natural).
  double width() const { return width_; }
  void setWidth(double width) { width_ = width; }
  int tag() const { return tag_; }
  void setTag(int tag) {
    tag_ = tag;
    updateButton();
  }
  const std::string& accessibilityLabel() const { return accessibilityLabel_; }
  void setAccessibilityLabel(const std::string& label);

  void setAction(Action action) { action_ = std::move(action); }
  // Runs the action (what a tap on the item's button does).
  void trigger();

  View* customView() const { return customView_.get(); }
  // The view a bar shows for the item now (nullptr before a bar showed it).
  View* view() const;
  // The view a bar shows for this item: the custom view, or the item's button
  // (made on first use); null for spaces.
  std::shared_ptr<View> barView(const Color& barTint);

 private:
  void updateButton();

  Kind kind_;
  BarButtonItemStyle style_;
  std::string title_;
  Image image_;
  bool enabled_ = true;
  bool hasTint_ = false;
  Color tint_;
  Color barTint_;
  double width_ = 0;
  int tag_ = 0;
  std::string accessibilityLabel_;
  Action action_;
  std::shared_ptr<View> customView_;
  std::shared_ptr<Button> button_;
};

}  // namespace lv
