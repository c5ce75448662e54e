/*
 * Holds a list of observers, each with a unique id, owner token, name and shared callback, guarded
 * by one mutex. post copies the matching ids and callbacks under the lock, then calls them with
 * the lock released, so callbacks may add or remove observers. Before each call it checks that the
 * id is still registered, so an observer removed mid-delivery is skipped, and one added
 * mid-delivery was never in the copy. Removal moves observers out of the list so that they are
 * destroyed after the lock is released.
 */
#include "platform/runtime/NotificationCenter.h"

#include <algorithm>

namespace lv {

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

// An empty callback is ignored. Ids count up from 1 and are never reused, so a removed observer's
// id cannot match a later one.
void NotificationCenter::addObserver(const void* owner, std::string name, Callback callback) {
  if (!callback) return;
  std::lock_guard lock(mutex_);
  observers_.push_back({nextId_++, owner, std::move(name), std::make_shared<Callback>(std::move(callback))});
}

void NotificationCenter::removeObserver(const void* owner) {
  // Locals are destroyed in reverse order, so the lock_guard unlocks before this vector and its
  // callbacks go.
  std::vector<Observer> removed;  // callbacks are destroyed outside the lock
  std::lock_guard lock(mutex_);
  // The stable partition keeps the remaining observers in the order they were added, which post
  // relies on for its delivery order.
  auto split = std::stable_partition(observers_.begin(), observers_.end(),
                                     [owner](const Observer& o) { return o.owner != owner; });
  removed.assign(std::make_move_iterator(split), std::make_move_iterator(observers_.end()));
  observers_.erase(split, observers_.end());
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
  std::vector<Observer> removed;
  std::lock_guard lock(mutex_);
  auto split = std::stable_partition(observers_.begin(), observers_.end(),
                                     [&](const Observer& o) { return o.owner != owner || o.name != name; });
  removed.assign(std::make_move_iterator(split), std::make_move_iterator(observers_.end()));
  observers_.erase(split, observers_.end());
}

// A linear scan under the lock; post calls it once per target, just before that target runs.
bool NotificationCenter::isRegistered(uint64_t id) const {
  std::lock_guard lock(mutex_);
  return std::any_of(observers_.begin(), observers_.end(), [id](const Observer& o) { return o.id == id; });
}

void NotificationCenter::post(const Notification& notification) {
  std::vector<std::pair<uint64_t, std::shared_ptr<Callback>>> targets;
  {
    std::lock_guard lock(mutex_);
    for (const Observer& o : observers_) {
      // Copying the shared_ptr keeps the callback alive even if its observer is removed while an
      // earlier one runs.
      if (o.name == notification.name) targets.emplace_back(o.id, o.callback);
    }
  }
  for (auto& [id, callback] : targets) {
    if (isRegistered(id)) (*callback)(notification);
  }
}

void NotificationCenter::post(std::string name, const void* object, std::map<std::string, std::any> userInfo) {
  post(Notification{std::move(name), object, std::move(userInfo)});
}

size_t NotificationCenter::observerCount(const std::string& name) const {
  std::lock_guard lock(mutex_);
  // An empty name counts every observer.
  if (name.empty()) return observers_.size();
  return std::count_if(observers_.begin(), observers_.end(), [&](const Observer& o) { return o.name == name; });
}

}  // namespace lv
