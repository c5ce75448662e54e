#pragma once
// Turns a value (colour, string, number, data, array, dictionary, nested freely)
// into archive bytes that the preference store keeps as data: this is how the
// drawing colour and the device settings dictionary are stored.
//
// The archive is a binary property list:
//   {"$archiver": "lorvane.KeyedArchiver", "$version": 1, "$root": object}
// where every object is a dictionary naming its class:
//   {"$class": "String",     "value": string}
//   {"$class": "Number",     "value": boolean | integer | real}
//   {"$class": "Data",       "value": data}
//   {"$class": "Color",      "red": real, "green": real, "blue": real, "alpha": real}
//   {"$class": "Array",      "items": [object, ...]}
//   {"$class": "Dictionary", "entries": {key: object, ...}}
// Naming the class on every object is what lets the unarchiver refuse a colour
// where a dictionary was asked for, and keeps a stored dictionary that happens to
// hold a "$class" key from being mistaken for anything else.

#include <optional>
#include <string_view>

#include "platform/runtime/PropertyValue.h"

namespace lv {

enum class ArchiveClass { string, number, data, color, array, dictionary };

// The name written under "$class".
std::string_view archiveClassName(ArchiveClass c);

class KeyedArchiver {
 public:
  // The archive of `rootObject`, or nothing when there is nothing to archive (the
  // value, or something inside it, is nothing).
  static std::optional<Data> archivedData(const PropertyValue& rootObject);

  static constexpr const char* archiverName = "lorvane.KeyedArchiver";
  static constexpr int version = 1;
};

}  // namespace lv
