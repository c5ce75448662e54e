#pragma once
// A named notification with its sender and a small dictionary of user
// information, and the names and keys the platform posts.

#include <any>
#include <map>
#include <optional>
#include <string>

#include "platform/geometry/Geometry.h"

namespace lv {

struct Notification {
  std::string name;
  // The object the notification is about (the device for orientation changes);
  // never dereferenced by the centre.
  const void* object = nullptr;
  std::map<std::string, std::any> userInfo;

  // The user information under `key` as a T, or nullptr when absent or of
  // another type.
  template <class T>
  const T* get(const std::string& key) const {
    auto found = userInfo.find(key);
    return found == userInfo.end() ? nullptr : std::any_cast<T>(&found->second);
  }
  std::optional<Rect> rect(const std::string& key) const {
    const Rect* r = get<Rect>(key);
    return r ? std::optional<Rect>(*r) : std::nullopt;
  }

  // The device turned (posted by `Device` after its screen and orientations have
  // been updated); object: the current device.
  static constexpr const char* deviceOrientationDidChange = "DeviceOrientationDidChange";
  // The on-screen keyboard is about to come up, or to change while up. User
  // information: `keyboardFrameBegin` and `keyboardFrameEnd` (lv::Rect, screen
  // coordinates, the input bar included) and `keyboardAnimationDuration` (double,
  // seconds).
  static constexpr const char* keyboardWillShow = "KeyboardWillShow";
  // The keyboard is about to go away; same user information.
  static constexpr const char* keyboardWillHide = "KeyboardWillHide";

  static constexpr const char* keyboardFrameBegin = "KeyboardFrameBegin";
  static constexpr const char* keyboardFrameEnd = "KeyboardFrameEnd";
  static constexpr const char* keyboardAnimationDuration = "KeyboardAnimationDuration";
};

}  // namespace lv
