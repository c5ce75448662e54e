/*
 * Holds what one screen's bar shows and calls the single change handler after each setter, so the
 * bar showing the item can update; only setTitle skips the call when the new value equals the old.
 */
#include "platform/ui/NavigationItem.h"

#include "platform/ui/View.h"

namespace lv {

void NavigationItem::changed() const {
  if (onChange_) onChange_();
}

void NavigationItem::setTitle(const std::string& title) {
  if (title == title_) return;
  title_ = title;
  changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
  titleView_ = std::move(view);
  changed();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool) {
  left_ = std::move(item);
  changed();
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
  // Null entries are dropped, so every stored right item is non-null and rightBarButtonItem's
  // front() is a real item.
  std::erase(items, nullptr);
  right_ = std::move(items);
  changed();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated) {
  std::vector<std::shared_ptr<BarButtonItem>> items;
  if (item) items.push_back(std::move(item));
  setRightBarButtonItems(std::move(items), animated);
}

void NavigationItem::setHidesBackButton(bool hides) {
  hidesBackButton_ = hides;
  changed();
}

}  // namespace lv
