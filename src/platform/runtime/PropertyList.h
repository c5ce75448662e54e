#pragma once
// Property lists on disk and in archives, through libplist: a PropertyValue to
// XML or binary property-list bytes and back. Colours and "nothing" have no
// property-list form; the keyed archiver turns colours into dictionaries first.

#include <cstddef>
#include <cstdint>

#include "platform/core/Result.h"
#include "platform/runtime/PropertyValue.h"

namespace lv {

class PropertyList {
 public:
  enum class Format { xml, binary };

  // Fails when the value holds a colour or nothing anywhere.
  static Result<Data> serialize(const PropertyValue& value, Format format);
  // Reads either format. Fails on bytes that are not a property list, and on
  // lists over PropertyListBudget's limits (nesting, expanded size), before the
  // library builds anything. Dates read as reals (seconds
  // since 2001), archive uids as integers.
  static Result<PropertyValue> parse(const uint8_t* bytes, size_t length);
  static Result<PropertyValue> parse(const Data& bytes) { return parse(bytes.data(), bytes.size()); }
};

}  // namespace lv
