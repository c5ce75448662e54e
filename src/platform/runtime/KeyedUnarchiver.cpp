/*
 * Parses archive bytes as a property list, checks the archiver name and version at the top, then
 * decodes the root recursively, checking each object's "$class" against what the caller allows.
 * The root must be of an allowed class. Nested objects may be of any class except a colour, which
 * is accepted inside only when colour is also an allowed root class. Any malformed node makes the
 * whole result nothing. unarchivedColor, unarchivedDictionary and unarchivedAnything differ only
 * in the allowed list they pass to unarchivedObject.
 */
#include "platform/runtime/KeyedUnarchiver.h"

#include <algorithm>
#include <vector>

#include "platform/runtime/PropertyList.h"

namespace lv {

namespace {

using Dict = PropertyValue::Dictionary;

// roots lists the classes accepted at the root; nestedColors is set by unarchivedObject from
// whether colour is among them.
struct Allowed {
  std::vector<ArchiveClass> roots;
  bool nestedColors = false;
  bool allowsRoot(ArchiveClass c) const { return std::find(roots.begin(), roots.end(), c) != roots.end(); }
};

// Nothing when the tag is missing, is not a string, or matches none of the six names.
std::optional<ArchiveClass> classOf(const Dict& object) {
  auto found = object.find("$class");
  if (found == object.end() || !found->second.string()) return std::nullopt;
  for (ArchiveClass c : {ArchiveClass::string, ArchiveClass::number, ArchiveClass::data, ArchiveClass::color,
                         ArchiveClass::array, ArchiveClass::dictionary}) {
    if (*found->second.string() == archiveClassName(c)) return c;
  }
  return std::nullopt;
}

// The pointer points into `object` and is valid only while that dictionary lives.
const PropertyValue* field(const Dict& object, const char* name) {
  auto found = object.find(name);
  return found == object.end() ? nullptr : &found->second;
}

// Decodes one object; `root` says whether the allowed list applies to it as the
// root object or whether it sits inside an allowed collection.
std::optional<PropertyValue> decode(const PropertyValue& encoded, const Allowed& allowed, bool root) {
  const Dict* object = encoded.dictionary();
  if (!object) return std::nullopt;
  auto cls = classOf(*object);
  if (!cls) return std::nullopt;
  // At the root the allowed list decides; below it only colours are restricted. For example,
  // unarchivedDictionary on a dictionary whose "entries" hold a Color object fails at that entry,
  // because nestedColors is false.
  if (root ? !allowed.allowsRoot(*cls) : (*cls == ArchiveClass::color && !allowed.nestedColors)) {
    return std::nullopt;
  }
  switch (*cls) {
    case ArchiveClass::string: {
      const PropertyValue* v = field(*object, "value");
      if (!v || !v->string()) return std::nullopt;
      return *v;
    }
    case ArchiveClass::number: {
      const PropertyValue* v = field(*object, "value");
      if (!v || !v->isNumber()) return std::nullopt;
      return *v;
    }
    case ArchiveClass::data: {
      const PropertyValue* v = field(*object, "value");
      if (!v || !v->data()) return std::nullopt;
      return *v;
    }
    case ArchiveClass::color: {
      double components[4];
      const char* names[4] = {"red", "green", "blue", "alpha"};
      for (int i = 0; i < 4; ++i) {
        const PropertyValue* v = field(*object, names[i]);
        if (!v) return std::nullopt;
        // A component may be stored as a real or an integer, the integer widened to double; a
        // missing component or any other kind rejects the whole colour.
        if (v->real()) {
          components[i] = *v->real();
        } else if (v->integer()) {
          components[i] = static_cast<double>(*v->integer());
        } else {
          return std::nullopt;
        }
      }
      return PropertyValue(Color(components[0], components[1], components[2], components[3]));
    }
    case ArchiveClass::array: {
      const PropertyValue* v = field(*object, "items");
      if (!v || !v->array()) return std::nullopt;
      PropertyValue::Array items;
      items.reserve(v->array()->size());
      for (const auto& item : *v->array()) {
        // Nested items are decoded with root false, so the allowed list no longer applies to them,
        // only the colour rule.
        auto decoded = decode(item, allowed, false);
        if (!decoded) return std::nullopt;
        items.push_back(std::move(*decoded));
      }
      return PropertyValue(std::move(items));
    }
    case ArchiveClass::dictionary: {
      const PropertyValue* v = field(*object, "entries");
      if (!v || !v->dictionary()) return std::nullopt;
      Dict entries;
      for (const auto& [key, item] : *v->dictionary()) {
        auto decoded = decode(item, allowed, false);
        // One bad entry rejects the whole dictionary rather than dropping that entry.
        if (!decoded) return std::nullopt;
        entries.emplace(key, std::move(*decoded));
      }
      return PropertyValue(std::move(entries));
    }
  }
  return std::nullopt;
}

// The property-list parse and the top-level checks all fail soft, returning nothing rather than
// throwing.
std::optional<PropertyValue> unarchive(const Data& data, const Allowed& allowed) {
  auto archive = PropertyList::parse(data);
  if (!archive) return std::nullopt;
  const Dict* top = archive->dictionary();
  if (!top) return std::nullopt;
  const PropertyValue* archiver = field(*top, "$archiver");
  const PropertyValue* version = field(*top, "$version");
  const PropertyValue* root = field(*top, "$root");
  if (!archiver || !archiver->string() || *archiver->string() != KeyedArchiver::archiverName) return std::nullopt;
  // An archive whose version is newer than the one this archiver writes is refused; equal or lower
  // integer versions are read.
  if (!version || !version->integer() || *version->integer() > KeyedArchiver::version) return std::nullopt;
  if (!root) return std::nullopt;
  return decode(*root, allowed, true);
}

}  // namespace

std::optional<PropertyValue> KeyedUnarchiver::unarchivedObject(const Data& data,
                                                               std::initializer_list<ArchiveClass> allowed) {
  // Allowing colour at the root also lets colours appear inside collections.
  Allowed rule{std::vector<ArchiveClass>(allowed), false};
  rule.nestedColors = rule.allowsRoot(ArchiveClass::color);
  return unarchive(data, rule);
}

std::optional<Color> KeyedUnarchiver::unarchivedColor(const Data& data) {
  auto value = unarchivedObject(data, {ArchiveClass::color});
  if (!value || !value->color()) return std::nullopt;
  return *value->color();
}

std::optional<PropertyValue::Dictionary> KeyedUnarchiver::unarchivedDictionary(const Data& data) {
  auto value = unarchivedObject(data, {ArchiveClass::dictionary});
  if (!value || !value->dictionary()) return std::nullopt;
  // Moves the dictionary out of the local result, which is discarded afterwards.
  return std::move(*value->dictionary());
}

// Allows all six classes at the root, colour included, so nested colours are accepted as well.
std::optional<PropertyValue> KeyedUnarchiver::unarchivedAnything(const Data& data) {
  return unarchivedObject(data, {ArchiveClass::string, ArchiveClass::number, ArchiveClass::data, ArchiveClass::color,
                                 ArchiveClass::array, ArchiveClass::dictionary});
}

}  // namespace lv
