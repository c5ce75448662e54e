#pragma once
// A value of the preference store or of a keyed archive: nothing, a boolean, an
// integer, a real number, a string, data (bytes), a colour, or an array or a
// dictionary (string keys) of such values, nested freely.
//
// The preference store keeps every kind except colours, which it takes only
// archived (as data, see KeyedArchiver).

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/Color.h"

namespace lv {

using Data = std::vector<uint8_t>;

class PropertyValue {
 public:
  using Array = std::vector<PropertyValue>;
  using Dictionary = std::map<std::string, PropertyValue>;

  enum class Kind { none, boolean, integer, real, string, data, color, array, dictionary };

  PropertyValue() = default;
  PropertyValue(bool b) : v_(b) {}  // NOLINT(google-explicit-constructor)
  template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
  PropertyValue(I i) : v_(static_cast<int64_t>(i)) {}     // NOLINT(google-explicit-constructor)
  PropertyValue(double d) : v_(d) {}                      // NOLINT(google-explicit-constructor)
  PropertyValue(float f) : v_(static_cast<double>(f)) {}  // NOLINT(google-explicit-constructor)
  PropertyValue(std::string s) : v_(std::move(s)) {}      // NOLINT(google-explicit-constructor)
  PropertyValue(const char* s) : v_(std::string(s)) {}    // NOLINT(google-explicit-constructor)
  PropertyValue(Data d) : v_(std::move(d)) {}             // NOLINT(google-explicit-constructor)
  PropertyValue(Color c) : v_(c) {}                       // NOLINT(google-explicit-constructor)
  PropertyValue(Array a) : v_(std::move(a)) {}            // NOLINT(google-explicit-constructor)
  PropertyValue(Dictionary d) : v_(std::move(d)) {}       // NOLINT(google-explicit-constructor)

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isNone() const { return kind() == Kind::none; }

  // The value when it is of that kind, else nullptr.
  const bool* boolean() const { return std::get_if<bool>(&v_); }
  const int64_t* integer() const { return std::get_if<int64_t>(&v_); }
  const double* real() const { return std::get_if<double>(&v_); }
  const std::string* string() const { return std::get_if<std::string>(&v_); }
  const Data* data() const { return std::get_if<Data>(&v_); }
  const Color* color() const { return std::get_if<Color>(&v_); }
  const Array* array() const { return std::get_if<Array>(&v_); }
  Array* array() { return std::get_if<Array>(&v_); }
  const Dictionary* dictionary() const { return std::get_if<Dictionary>(&v_); }
  Dictionary* dictionary() { return std::get_if<Dictionary>(&v_); }

  // True for booleans, integers and reals.
  bool isNumber() const { return kind() == Kind::boolean || kind() == Kind::integer || kind() == Kind::real; }

  // A readable one-line form: strings quoted, data in hex, arrays in [ ],
  // dictionaries in { } with sorted keys, reals in their shortest exact form.
  std::string description() const;

  bool operator==(const PropertyValue& other) const;

 private:
  // The order of the alternatives is the order of Kind.
  std::variant<std::monostate, bool, int64_t, double, std::string, Data, Color, Array, Dictionary> v_;
};

}  // namespace lv
