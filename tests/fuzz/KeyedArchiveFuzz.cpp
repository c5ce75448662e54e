#include <optional>

#include "FuzzEntries.h"
#include "platform/runtime/KeyedArchiver.h"
#include "platform/runtime/KeyedUnarchiver.h"

namespace lv::fuzz {

namespace {

// `value` archived and decoded (allowing every class) again and again settles
// after the first time: the second and third archives are the same bytes. (The
// first may differ: a text that is not valid UTF-8 loses its invalid bytes when
// written, and bytes, not values, are compared, so a NaN read compares as itself.)
std::string roundTrip(const PropertyValue& value, const char* what) {
  std::optional<Data> archives[3];
  PropertyValue current = value;
  for (auto& archive : archives) {
    archive = KeyedArchiver::archivedData(current);
    if (!archive) return std::string("a decoded ") + what + " cannot be archived again";
    auto back = KeyedUnarchiver::unarchivedAnything(*archive);
    if (!back) return std::string("a decoded ") + what + " archived again does not decode";
    current = std::move(*back);
  }
  if (*archives[1] != *archives[2])
    return std::string("a decoded ") + what + " does not decode the same once archived again";
  return {};
}

}  // namespace

std::string keyedArchive(const uint8_t* data, size_t size) {
  const Data bytes(data, data + size);
  if (auto color = KeyedUnarchiver::unarchivedColor(bytes)) {
    if (auto problem = roundTrip(PropertyValue(*color), "colour"); !problem.empty()) return problem;
  }
  if (auto dictionary = KeyedUnarchiver::unarchivedDictionary(bytes)) {
    if (auto problem = roundTrip(PropertyValue(*dictionary), "dictionary"); !problem.empty()) return problem;
  }
  (void)KeyedUnarchiver::unarchivedObject(bytes, {ArchiveClass::array, ArchiveClass::string});
  (void)KeyedUnarchiver::unarchivedObject(bytes, {ArchiveClass::number, ArchiveClass::data});
  if (auto anything = KeyedUnarchiver::unarchivedAnything(bytes)) {
    if (auto problem = roundTrip(*anything, "value"); !problem.empty()) return problem;
  }
  return {};
}

}  // namespace lv::fuzz
