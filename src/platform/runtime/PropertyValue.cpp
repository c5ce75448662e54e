/*
 * Renders a PropertyValue as one line of text and compares two values. description() switches on
 * kind() and recurses into arrays and dictionaries, so nested values print inside their
 * containers. Every real goes through realText, and every string and dictionary key goes through
 * quoted, so those two helpers decide the text of each leaf.
 */
#include "platform/runtime/PropertyValue.h"

#include <charconv>
#include <cstdio>

namespace lv {

namespace {

// With no format given, std::to_chars writes the shortest text that reads back as the same double.
// For example, 3.0 gives "3", which then gets ".0", while "1e+20", "inf" and "nan" already hold
// one of e, n or i and stay as written.
std::string realText(double d) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
  if (ec != std::errc()) return "nan";
  std::string text(buffer, end);
  // Keep reals recognisable as reals: 3 reads as an integer, 3.0 does not.
  if (text.find_first_of(".eni") == std::string::npos) text += ".0";
  return text;
}

// Escapes quotes, backslashes, newlines and tabs with a backslash, and other bytes below 0x20 as
// \xNN, so byte 0x07 becomes \x07. Reading as unsigned char lets bytes from 0x80 up, as in UTF-8
// text, pass through unchanged.
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02x", c);
          out += hex;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace

std::string PropertyValue::description() const {
  switch (kind()) {
    case Kind::none:
      return "nothing";
    case Kind::boolean:
      return *boolean() ? "true" : "false";
    case Kind::integer:
      return std::to_string(*integer());
    case Kind::real:
      return realText(*real());
    case Kind::string:
      return quoted(*string());
    // Each byte becomes two lower-case hex digits, so {0x0a, 0xff} prints as <0aff>. The buffer
    // holds the two digits and the terminator.
    case Kind::data: {
      std::string out = "<";
      char hex[4];
      for (uint8_t byte : *data()) {
        std::snprintf(hex, sizeof hex, "%02x", byte);
        out += hex;
      }
      return out + ">";
    }
    case Kind::color: {
      const Color& c = *color();
      return "Color(" + realText(c.red) + ", " + realText(c.green) + ", " + realText(c.blue) + ", " +
             realText(c.alpha) + ")";
    }
    case Kind::array: {
      std::string out = "[";
      bool first = true;
      for (const auto& item : *array()) {
        if (!first) out += ", ";
        first = false;
        out += item.description();
      }
      return out + "]";
    }
    // std::map iterates in key order, so keys print sorted whatever the order they were inserted
    // in.
    case Kind::dictionary: {
      std::string out = "{";
      bool first = true;
      for (const auto& [key, item] : *dictionary()) {
        if (!first) out += ", ";
        first = false;
        out += quoted(key) + ": " + item.description();
      }
      return out + "}";
    }
  }
  return {};
}

// Variant equality compares the kind first, so integer 1 and real 1.0 differ. Arrays and
// dictionaries compare element by element.
bool PropertyValue::operator==(const PropertyValue& other) const { return v_ == other.v_; }

}  // namespace lv
