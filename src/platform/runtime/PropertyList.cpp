#include "platform/runtime/PropertyList.h"

#include <plist/plist.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/runtime/GLibHandles.h"
#include "platform/runtime/OwnedHandle.h"
#include "platform/runtime/PropertyListBudget.h"

namespace lv {

namespace {

using Node = UniqueHandle<void, plist_free>;

struct MallocFree {
  void operator()(char* p) const { std::free(p); }
};

constexpr int kMaxDepth = PropertyListBudget::kMaxDepth;

uint64_t bigEndian(const uint8_t* p, size_t size) {
  uint64_t v = 0;
  for (size_t i = 0; i < size; ++i) v = (v << 8) | p[i];
  return v;
}

// Whether a binary property list holds a UTF-16 string with a NUL character:
// libplist stops the process (a failed assertion) when it hands out a
// dictionary key read from one, so such a list is refused before it is read.
// Every UTF-16 string object is looked at (a key is one). ASCII strings and XML
// are read up to a NUL, which does no harm.
bool holdsUtf16Nul(const uint8_t* bytes, size_t length) {
  static constexpr char kBinaryMagic[] = "bplist00";
  constexpr size_t kTrailer = 32;
  if (length < 8 + kTrailer || std::memcmp(bytes, kBinaryMagic, 8) != 0) return false;
  const uint8_t* trailer = bytes + length - kTrailer;
  const size_t offsetSize = trailer[6];
  const uint64_t objects = bigEndian(trailer + 8, 8);
  const uint64_t table = bigEndian(trailer + 24, 8);
  const size_t end = length - kTrailer;
  if (offsetSize < 1 || offsetSize > 8 || table > end || objects > (end - table) / offsetSize) return false;
  for (uint64_t i = 0; i < objects; ++i) {
    const uint64_t at = bigEndian(bytes + table + i * offsetSize, offsetSize);
    if (at >= end) continue;
    if ((bytes[at] >> 4) != 6) continue;  // a UTF-16 string: 0x6N, N characters
    uint64_t count = bytes[at] & 0xF;
    uint64_t start = at + 1;
    if (count == 0xF) {
      // The length follows as an integer object: 0x1N and 2^N bytes.
      if (start >= end || (bytes[start] >> 4) != 1 || (bytes[start] & 0xF) > 3) continue;
      const size_t size = size_t{1} << (bytes[start] & 0xF);
      if (start + 1 + size > end) continue;
      count = bigEndian(bytes + start + 1, size);
      start += 1 + size;
    }
    if (start > end || count > (end - start) / 2) continue;
    for (uint64_t k = 0; k < count; ++k)
      if (bytes[start + 2 * k] == 0 && bytes[start + 2 * k + 1] == 0) return true;
  }
  return false;
}

// `text` as valid UTF-8: invalid bytes become U+FFFD. libplist drops them when
// it writes a text in UTF-16, and a text of nothing else becomes an empty UTF-16
// string that libplist then refuses to read: the whole list would be lost.
std::string validUtf8(const std::string& text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
  const GCharPtr valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
  return valid ? std::string(valid.get()) : std::string();
}

// Builds a libplist node; an empty Node with `reason` set on failure. Nothing
// deeper than a stored list may be read back is written.
Node toNode(const PropertyValue& value, std::string& reason, int depth = 0) {
  using Kind = PropertyValue::Kind;
  if (depth > kMaxDepth) {
    reason = "the value is nested too deeply to be stored";
    return nullptr;
  }
  switch (value.kind()) {
    case Kind::none:
      reason = "nothing cannot be stored in a property list";
      return nullptr;
    case Kind::color:
      reason = "a colour must be archived before it is stored";
      return nullptr;
    case Kind::boolean:
      return Node(plist_new_bool(*value.boolean() ? 1 : 0));
    case Kind::integer:
      // libplist keeps integers as 64 bits and writes negative ones signed.
      return Node(plist_new_uint(static_cast<uint64_t>(*value.integer())));
    case Kind::real:
      return Node(plist_new_real(*value.real()));
    case Kind::string:
      return Node(plist_new_string(validUtf8(*value.string()).c_str()));
    case Kind::data: {
      const Data& d = *value.data();
      return Node(plist_new_data(reinterpret_cast<const char*>(d.data()), d.size()));
    }
    case Kind::array: {
      Node array(plist_new_array());
      for (const auto& item : *value.array()) {
        Node child = toNode(item, reason, depth + 1);
        if (!child) return nullptr;
        plist_array_append_item(array.get(), child.release());
      }
      return array;
    }
    case Kind::dictionary: {
      Node dict(plist_new_dict());
      for (const auto& [key, item] : *value.dictionary()) {
        Node child = toNode(item, reason, depth + 1);
        if (!child) return nullptr;
        plist_dict_set_item(dict.get(), validUtf8(key).c_str(), child.release());
      }
      return dict;
    }
  }
  reason = "unknown value";
  return nullptr;
}

Result<PropertyValue> fromNode(plist_t node, int depth) {
  if (depth > kMaxDepth) return Error{"property list nested too deeply"};
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return PropertyValue(b != 0);
    }
    case PLIST_UINT: {
      uint64_t u = 0;
      plist_get_uint_val(node, &u);
      return PropertyValue(static_cast<int64_t>(u));
    }
    case PLIST_UID: {
      uint64_t u = 0;
      plist_get_uid_val(node, &u);
      return PropertyValue(static_cast<int64_t>(u));
    }
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(node, &d);
      return PropertyValue(d);
    }
    case PLIST_DATE: {
      int32_t sec = 0, usec = 0;
      plist_get_date_val(node, &sec, &usec);
      return PropertyValue(sec + usec / 1e6);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
      uint64_t length = 0;
      const char* text = plist_get_string_ptr(node, &length);
      return PropertyValue(std::string(text ? text : "", text ? length : 0));
    }
    case PLIST_DATA: {
      uint64_t length = 0;
      const char* bytes = plist_get_data_ptr(node, &length);
      const auto* begin = reinterpret_cast<const uint8_t*>(bytes);
      return PropertyValue(bytes ? Data(begin, begin + length) : Data());
    }
    case PLIST_ARRAY: {
      PropertyValue::Array array;
      uint32_t count = plist_array_get_size(node);
      array.reserve(count);
      for (uint32_t i = 0; i < count; ++i) {
        array.push_back(LV_TRY(fromNode(plist_array_get_item(node, i), depth + 1)));
      }
      return PropertyValue(std::move(array));
    }
    case PLIST_DICT: {
      PropertyValue::Dictionary dict;
      plist_dict_iter iter = nullptr;
      plist_dict_new_iter(node, &iter);
      std::unique_ptr<void, void (*)(void*)> iterGuard(iter, std::free);
      for (;;) {
        char* rawKey = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, iter, &rawKey, &item);
        std::unique_ptr<char, MallocFree> key(rawKey);
        if (!item) break;
        dict[key ? key.get() : ""] = LV_TRY(fromNode(item, depth + 1));
      }
      return PropertyValue(std::move(dict));
    }
    default:
      return Error{"property list holds a value of unknown type"};
  }
}

}  // namespace

Result<Data> PropertyList::serialize(const PropertyValue& value, Format format) {
  std::string reason;
  Node root = toNode(value, reason);
  if (!root) return Error{reason};
  char* raw = nullptr;
  uint32_t length = 0;
  if (format == Format::xml) {
    plist_to_xml(root.get(), &raw, &length);
  } else {
    plist_to_bin(root.get(), &raw, &length);
  }
  std::unique_ptr<char, MallocFree> bytes(raw);
  if (!raw || length == 0) return Error{"the property list could not be written"};
  return Data(reinterpret_cast<uint8_t*>(raw), reinterpret_cast<uint8_t*>(raw) + length);
}

Result<PropertyValue> PropertyList::parse(const uint8_t* bytes, size_t length) {
  if (!bytes || length == 0) return Error{"empty property list"};
  if (length > std::numeric_limits<uint32_t>::max()) return Error{"property list too large"};
  // The library recurses and expands shared objects while it builds: bytes that
  // would go over our budgets never reach it.
  LV_TRY(PropertyListBudget::check({bytes, length}));
  if (holdsUtf16Nul(bytes, length)) return Error{"property list holds a text with a NUL character"};
  plist_t raw = nullptr;
  plist_from_memory(reinterpret_cast<const char*>(bytes), static_cast<uint32_t>(length), &raw);
  Node root(raw);
  if (!root) return Error{"not a property list"};
  return fromNode(root.get(), 0);
}

}  // namespace lv
