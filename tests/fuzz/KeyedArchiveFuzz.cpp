#include "FuzzEntries.h"
#include "platform/runtime/KeyedArchiver.h"
#include "platform/runtime/KeyedUnarchiver.h"

namespace lv::fuzz {

namespace {

// `value` archived, decoded (allowing every class) and archived again gives the
// same bytes (bytes, not values, so a NaN that was read compares as itself).
std::string roundTrip(const PropertyValue& value, const char* what) {
  auto archived = KeyedArchiver::archivedData(value);
  if (!archived) return std::string("a decoded ") + what + " cannot be archived again";
  auto back = KeyedUnarchiver::unarchivedAnything(*archived);
  auto again = back ? KeyedArchiver::archivedData(*back) : std::nullopt;
  if (!again || *again != *archived)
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
