#pragma once
// Reads archives made by KeyedArchiver, accepting only the classes the caller
// allows: the root object must be of an allowed class; inside an allowed array or
// dictionary the plain property-list classes (string, number, data, array,
// dictionary) are always accepted, a colour only when colours are allowed.
// Anything else, and any bytes that are not a well-formed archive, decode to
// nothing: never a crash, never a value of a class the caller did not ask for.

#include <initializer_list>
#include <optional>

#include "platform/runtime/KeyedArchiver.h"

namespace lv {

class KeyedUnarchiver {
 public:
  static std::optional<PropertyValue> unarchivedObject(const Data& data, std::initializer_list<ArchiveClass> allowed);

  // Allowing only the colour class.
  static std::optional<Color> unarchivedColor(const Data& data);
  // Allowing only the dictionary class.
  static std::optional<PropertyValue::Dictionary> unarchivedDictionary(const Data& data);

  // The root object whatever its class (for showing stored preferences), or
  // nothing when the bytes are not one of our archives.
  static std::optional<PropertyValue> unarchivedAnything(const Data& data);
};

}  // namespace lv
