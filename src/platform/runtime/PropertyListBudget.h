#pragma once
// Limits on what property-list bytes from a file may make us build, checked
// before the property-list library sees them: stored files are input, and the
// library builds its trees recursively (a file nested some hundred thousand
// deep overflows the stack) and copies every object each time it is
// referenced (a few hundred bytes of binary list whose arrays share their
// items twenty levels deep expand to hundreds of megabytes).
//
// XML is checked by counting element depth while tokenising; a binary list by
// walking its object table from the root without recursion, counting every
// reference as the node it becomes. No list of ours comes near either budget.

#include <cstdint>
#include <span>

#include "platform/core/Result.h"

namespace lv {

class PropertyListBudget {
 public:
  // The deepest nesting of arrays and dictionaries read (the top value is at 0).
  static constexpr int kMaxDepth = 100;
  // The most values (keys included) one list may expand to.
  static constexpr uint64_t kMaxNodes = 200'000;

  // Fails, with a reason, when the bytes would go over a budget, or when a
  // binary list's tables point outside the bytes. Bytes that are neither form
  // pass: the library refuses them itself.
  static Status check(std::span<const uint8_t> bytes);
};

}  // namespace lv
