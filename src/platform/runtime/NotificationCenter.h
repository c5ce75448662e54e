#pragma once
// Named notifications from the platform to whoever listens: the device's turns,
// the keyboard coming and going. Observers are registered under an owner token
// (usually `this`) and a name; the owner removes them before it goes away.
//
//   NotificationCenter::defaultCenter().addObserver(this, Notification::keyboardWillShow,
//       [this](const Notification& n) { keyboardWillShow(n); });
//   ...
//   NotificationCenter::defaultCenter().removeObserver(this);
//
// Observers run on the posting thread, in the order they were added. An observer
// removed while a notification is being delivered (by an earlier observer or by
// itself) is not called afterwards; one added meanwhile waits for the next post.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/Notification.h"

namespace lv {

class NotificationCenter {
 public:
  using Callback = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  void addObserver(const void* owner, std::string name, Callback callback);
  // Every observer of the owner, whatever the name.
  void removeObserver(const void* owner);
  // The owner's observers of one name.
  void removeObserver(const void* owner, const std::string& name);

  void post(const Notification& notification);
  void post(std::string name, const void* object = nullptr, std::map<std::string, std::any> userInfo = {});

  // How many observers are registered for `name` (all names when empty).
  size_t observerCount(const std::string& name = {}) const;

 private:
  struct Observer {
    uint64_t id;
    const void* owner;
    std::string name;
    std::shared_ptr<Callback> callback;  // shared so that removal mid-call is safe
  };
  bool isRegistered(uint64_t id) const;

  mutable std::mutex mutex_;
  std::vector<Observer> observers_;
  uint64_t nextId_ = 1;
};

}  // namespace lv
