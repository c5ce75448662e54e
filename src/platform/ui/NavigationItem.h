#pragma once
// What a navigation bar shows for one screen: a title or a title view in the
// middle, an item on the left and a list of items on the right, the first of
// which sits at the right edge. Each view controller owns one; the bar showing it
// is told of every change.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.h"

namespace lv {

class View;

class NavigationItem {
 public:
  NavigationItem() = default;
  NavigationItem(const NavigationItem&) = delete;
  NavigationItem& operator=(const NavigationItem&) = delete;

  const std::string& title() const { return title_; }
  void setTitle(const std::string& title);
  // Shown instead of the title when set; keeps its size.
  View* titleView() const { return titleView_.get(); }
  const std::shared_ptr<View>& titleViewShared() const { return titleView_; }
  void setTitleView(std::shared_ptr<View> view);

  BarButtonItem* leftBarButtonItem() const { return left_.get(); }
  const std::shared_ptr<BarButtonItem>& leftBarButtonItemShared() const { return left_; }
  void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
  // The first item sits at the right edge, the next to its left, and so on.
  const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return right_; }
  void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
  BarButtonItem* rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front().get(); }
  void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);

  // Whether a bar showing this item above another offers no back button.
  bool hidesBackButton() const { return hidesBackButton_; }
  void setHidesBackButton(bool hides);

  // The bar that shows this item listens here (one listener at a time).
  void setChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

 private:
  void changed() const;

  std::string title_;
  std::shared_ptr<View> titleView_;
  std::shared_ptr<BarButtonItem> left_;
  std::vector<std::shared_ptr<BarButtonItem>> right_;
  bool hidesBackButton_ = false;
  std::function<void()> onChange_;
};

}  // namespace lv
