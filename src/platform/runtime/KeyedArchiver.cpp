/*
 * Encodes a property value recursively into tagged dictionaries, each node naming its class under
 * "$class", then wraps the root with the archiver name and version and serializes it as a binary
 * property list. archiveClassName gives the names this encoder writes and the unarchiver matches,
 * so renaming a case would stop stored archives from being read. A none anywhere in the tree makes
 * the whole archive nothing.
 */
#include "platform/runtime/KeyedArchiver.h"

#include "platform/runtime/PropertyList.h"

namespace lv {

// KeyedUnarchiver's classOf compares stored tags against these same strings.
std::string_view archiveClassName(ArchiveClass c) {
  switch (c) {
    case ArchiveClass::string:
      return "String";
    case ArchiveClass::number:
      return "Number";
    case ArchiveClass::data:
      return "Data";
    case ArchiveClass::color:
      return "Color";
    case ArchiveClass::array:
      return "Array";
    case ArchiveClass::dictionary:
      return "Dictionary";
  }
  return "";
}

namespace {

using Dict = PropertyValue::Dictionary;

// Writes the tag into the given fields; the fields built in this file never hold a "$class" key of
// their own.
PropertyValue tagged(ArchiveClass c, Dict fields) {
  fields["$class"] = std::string(archiveClassName(c));
  return fields;
}

// Returns nothing for a none value or for any container that holds one, so a partial archive is
// never produced.
std::optional<PropertyValue> encode(const PropertyValue& value) {
  using Kind = PropertyValue::Kind;
  switch (value.kind()) {
    case Kind::none:
      return std::nullopt;
    case Kind::boolean:
    // Booleans, integers and reals share the Number class; the stored value keeps its own kind, so
    // decoding gives back that kind.
    case Kind::integer:
    case Kind::real:
      return tagged(ArchiveClass::number, {{"value", value}});
    case Kind::string:
      return tagged(ArchiveClass::string, {{"value", value}});
    case Kind::data:
      return tagged(ArchiveClass::data, {{"value", value}});
    case Kind::color: {
      const Color& c = *value.color();
      // Stored as four separate components, which the unarchiver reads back by the same four
      // names.
      return tagged(ArchiveClass::color, {{"red", c.red}, {"green", c.green}, {"blue", c.blue}, {"alpha", c.alpha}});
    }
    case Kind::array: {
      PropertyValue::Array items;
      items.reserve(value.array()->size());
      for (const auto& item : *value.array()) {
        auto encoded = encode(item);
        if (!encoded) return std::nullopt;
        items.push_back(std::move(*encoded));
      }
      return tagged(ArchiveClass::array, {{"items", std::move(items)}});
    }
    case Kind::dictionary: {
      Dict entries;
      // Keys stay as they are and only values are wrapped, so a user key named "$class" sits
      // inside "entries" and cannot be taken for the tag.
      for (const auto& [key, item] : *value.dictionary()) {
        auto encoded = encode(item);
        if (!encoded) return std::nullopt;
        entries.emplace(key, std::move(*encoded));
      }
      return tagged(ArchiveClass::dictionary, {{"entries", std::move(entries)}});
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Data> KeyedArchiver::archivedData(const PropertyValue& rootObject) {
  auto root = encode(rootObject);
  if (!root) return std::nullopt;
  PropertyValue archive = Dict{{"$archiver", archiverName}, {"$version", version}, {"$root", std::move(*root)}};
  auto bytes = PropertyList::serialize(archive, PropertyList::Format::binary);
  // A failed serialization also yields nothing.
  if (!bytes) return std::nullopt;
  return std::move(bytes.value());
}

}  // namespace lv
